#include "reports/ForestStatistics.h"

#include "core/FenlowDoc.h"
#include "forest/RiparianForest.h"
#include "forest/SimulatedForests.h"
#include "stream/Reach.h"

namespace qb {

namespace {

// Gives every bank forest of the document, simulated or not, the selection.
void SelectForestReports(CFenlowDoc& doc, const ForestReportSwitches& switches, int iterations) {
    for (const auto& reach : doc.m_Reaches)
        for (RiparianForest* forest : {&reach->m_LeftForest, &reach->m_RightForest}) {
            forest->m_pStats->m_Reports = switches;
            forest->m_pStats->m_Iterations = iterations;
        }
}

}  // namespace

void SelectSingleRunForestReports(CFenlowDoc& doc) { SelectForestReports(doc, SingleRunForestReportSwitches(), 1); }

void SelectMonteCarloForestReports(CFenlowDoc& doc, int iterations) {
    SelectForestReports(doc, MonteCarloForestReportSwitches(), iterations);
}

void RecordForestStatistics(CFenlowDoc& doc, int year, int row) {
    ForEachSimulatedForest(doc, [year, row](RiparianForest& forest) { forest.m_pStats->Record(year, row); });
}

void AccumulateForestIteration(CFenlowDoc& doc) {
    ForEachSimulatedForest(doc, [](RiparianForest& forest) { forest.m_pStats->EndIteration(); });
}

void FinishForestStatistics(CFenlowDoc& doc) {
    ForEachSimulatedForest(doc, [](RiparianForest& forest) { forest.m_pStats->FinishStatistics(); });
}

}  // namespace qb
