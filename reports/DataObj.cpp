// The bank forest statistics: set-up for a run, recording, the iteration
// boundaries and the finishing into means and SDs.

#include "reports/DataObj.h"

#include "core/PrintRows.h"
#include "forest/Plot.h"
#include "forest/RiparianForest.h"
#include "reports/ForestZones.h"

namespace qb {

DataObj::DataObj(RiparianForest& forest) : m_Forest(&forest) {}

DataObj::~DataObj() = default;

void DataObj::SetUpRun(int iterations, int years, int printInterval) {
    m_Iterations = iterations;
    m_Years = years;
    m_PrintInterval = printInterval;
    PrepareTables();
}

void DataObj::PrepareTables() {
    if (m_Managed != 0) m_NumZones = kManagedZones;
    m_PrintRows = PrintRowCount(m_Years, m_PrintInterval);
    const int p = m_PrintRows;
    const int z = m_NumZones;
    auto pairs = [p](int on, int groups, int quantities) {
        return on == 1 ? std::make_unique<PairTable>(p, groups, quantities) : nullptr;
    };
    auto classes = [p](int on) { return on == 1 ? std::make_unique<SizeClassTable>(p) : nullptr; };
    m_ShortSummary = pairs(m_Reports.ReportShortSummary, z, kStandQuantities);
    m_LongSummary = pairs(m_Reports.ReportLongSummary, kSpeciesColumns, kStandQuantities);
    m_LiveSizeClasses = classes(m_Reports.ReportLiveSizeClasses);
    m_DeadSizeClasses = classes(m_Reports.ReportDeadSizeClasses);
    m_BasalAreaSizeClasses = classes(m_Reports.ReportBasalAreaSizeClasses);
    m_MeanDbh = pairs(m_Reports.ReportDbhAndMortality, z, kMeanDbhCategories);
    m_Mortality = pairs(m_Reports.ReportDbhAndMortality, z, kMortalityCategories);
    m_IterationOpen = false;
}

void DataObj::Record(int year, int row) {
    if (m_ShortSummary) CollectShortSummary(year, row);
    if (m_LongSummary) CollectLongSummary(year, row);
    if (m_LiveSizeClasses || m_DeadSizeClasses || m_BasalAreaSizeClasses) CollectSizeClasses(year, row);
    if (m_MeanDbh || m_Mortality) CollectDbhAndMortality(year, row);
    m_IterationOpen = true;
}

void DataObj::EndIteration() {
    if (!m_IterationOpen) return;
    m_IterationOpen = false;
    for (PairTable* table : {m_ShortSummary.get(), m_LongSummary.get(), m_MeanDbh.get(), m_Mortality.get()})
        if (table != nullptr) table->EndIteration();
    for (SizeClassTable* table : {m_LiveSizeClasses.get(), m_DeadSizeClasses.get(), m_BasalAreaSizeClasses.get()})
        if (table != nullptr) table->EndIteration();
}

void DataObj::FinishStatistics() {
    EndIteration();
    if (m_ShortSummary) m_ShortSummary->Finish(PairTable::MeanRule::Plain);
    if (m_LongSummary) m_LongSummary->Finish(PairTable::MeanRule::Plain);
    if (m_MeanDbh) m_MeanDbh->Finish(PairTable::MeanRule::NotNegative);
    if (m_Mortality) m_Mortality->Finish(PairTable::MeanRule::ZeroBelowTenThousandth);
    for (SizeClassTable* table : {m_LiveSizeClasses.get(), m_DeadSizeClasses.get(), m_BasalAreaSizeClasses.get()})
        if (table != nullptr) table->Finish();
}

int DataObj::YearOfRow(int row) const {
    const int interval = m_PrintInterval < 1 ? 1 : m_PrintInterval;
    if (row == m_PrintRows - 1 && m_Years % interval != 0) return m_Years;
    return row * interval;
}

double DataObj::PlotArea() const {
    const RiparianForest& forest = *m_Forest;
    if (forest.m_Rows <= 0 || forest.m_PlotsPerRow <= 0) return 0.0;
    return static_cast<double>(forest.m_PlotsPerRow) * forest.m_Rows * kPlotSide * kPlotSide;
}

std::string DataObj::ZoneTitle(int zone) const { return qb::ZoneTitle(zone, m_Managed != 0); }

}  // namespace qb
