#include "core/FenlowDoc.h"

#include "core/ModelContext.h"
#include "forest/Species.h"
#include "forest/SpeciesFile.h"
#include "forest/Tree.h"
#include "reports/TMatrix.h"
#include "stream/Log.h"
#include "stream/Reach.h"

namespace qb {

CFenlowDoc::CFenlowDoc() {
    Context().currentDocument = this;
    LoadSpeciesFiles(*this);
    m_ResultVariables = MakeResultVariables();
}

CFenlowDoc::~CFenlowDoc() {
    // Owners go before what they refer to: the run lists, the initial-forest
    // templates and the summaries, then the inputs, the reaches and species,
    // the result tables, and the network last.
    m_RunLogs.clear();
    m_RunTrees.clear();
    EmptyInitialForestTrees();
    FreeSummaryTables();
    m_InitialLogs.clear();
    m_InitialTrees.clear();
    m_Reaches.clear();
    m_SpeciesList.clear();
    m_RunResults.clear();
    m_MonteCarloResults.clear();
    m_InitialForests.clear();
    m_SectionTree = SectionTree();
    if (Context().currentDocument == this) Context().currentDocument = nullptr;
}

void CFenlowDoc::EmptyInitialForestTrees() {
    for (InitialForestEntry& entry : m_InitialForests) {
        for (Tree* tree : entry.trees) delete tree;
        entry.trees.Clear();
    }
}

void CFenlowDoc::FreeSummaryTables() {
    m_LengthClassTable.reset();
    m_BreakageSummary.reset();
    m_MovementSummary.reset();
    m_LengthClassStatistics.reset();
    m_BreakageStatistics.reset();
    m_MovementStatistics.reset();
}

void CFenlowDoc::CreateSummaryTables() {
    const std::size_t reaches = m_Reaches.size();
    const std::size_t rows = m_PrintRowCount > 0 ? static_cast<std::size_t>(m_PrintRowCount) : 0;
    if (m_LengthClassCountsOn == 1) {
        m_LengthClassTable = std::make_unique<LengthClassTable>(MakeSummaryTable<kLengthClassRowSize>(reaches, rows));
        m_LengthClassStatistics =
            std::make_unique<LengthClassStatistics>(MakeSummaryStatistics<kLengthClassPairs>(reaches, rows));
    }
    if (m_BreakageSummaryOn == 1) {
        m_BreakageSummary = std::make_unique<LogSummaryTable>(MakeSummaryTable<kLogSummaryRowSize>(reaches, rows));
        m_BreakageStatistics = std::make_unique<LogSummaryStatistics>(MakeSummaryStatistics<1>(reaches, rows));
    }
    if (m_MovementSummaryOn == 1) {
        m_MovementSummary = std::make_unique<LogSummaryTable>(MakeSummaryTable<kLogSummaryRowSize>(reaches, rows));
        m_MovementStatistics = std::make_unique<LogSummaryStatistics>(MakeSummaryStatistics<1>(reaches, rows));
    }
}

}  // namespace qb
