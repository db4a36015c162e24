#include "stream/WoodBudget.h"

#include "core/FenlowDoc.h"
#include "core/ModelContext.h"
#include "core/RunProgress.h"
#include "forest/Species.h"
#include "io/BasinFile.h"
#include "stream/FlowRegime.h"
#include "stream/Log.h"
#include "stream/Reach.h"

#include "TestSupport.h"

#include <fmt/format.h>

#include <filesystem>

namespace qb {
namespace {

// Checks the wood budget and the log fields at the start of every year of
// every iteration, before that year's steps.
class BalanceProbe : public RunProgress {
public:
    void OnYear(int iteration, int /*iterations*/, int year, int /*years*/) override {
        ++checks;
        for (const std::string& problem : {CheckWoodBalance(*doc), FindNonFiniteLogField(*doc)})
            if (!problem.empty() && failures.size() < 5)
                failures.push_back(fmt::format("iteration {}, year {}: {}", iteration, year, problem));
    }

    const CFenlowDoc* doc = nullptr;
    int checks = 0;
    std::vector<std::string> failures;
};

// The example basin, copied to a scratch directory and opened there.
class WoodBudgetTest : public test::ModelTest {
protected:
    WoodBudgetTest() {
#ifdef QUILLBROOK_EXAMPLES
        const std::filesystem::path basin = std::filesystem::path(QUILLBROOK_EXAMPLES) / "cedar-fork";
        for (const auto& entry : std::filesystem::directory_iterator(basin))
            std::filesystem::copy_file(entry.path(), scratch.path() / entry.path().filename());
#endif
        std::filesystem::create_directories(scratch.path() / "results" / "stream");
        std::filesystem::create_directories(scratch.path() / "results" / "forest");
        doc = std::make_unique<CFenlowDoc>();
        opened = OpenBasinFile(*doc, "quillbrook.bsn");
        sink.messages.clear();
        probe.doc = doc.get();
        doc->SetProgress(&probe);
    }
    ~WoodBudgetTest() override { doc->SetProgress(nullptr); }

    // The budget of the iteration that ran last, checked at its end as well.
    void ExpectBalancedAtTheEnd() {
        EXPECT_EQ(CheckWoodBalance(*doc), "");
        EXPECT_EQ(FindNonFiniteLogField(*doc), "");
        EXPECT_EQ(probe.failures, std::vector<std::string>{});
    }

    test::ScratchDirectory scratch;
    std::unique_ptr<CFenlowDoc> doc;
    bool opened = false;
    BalanceProbe probe;
};

TEST_F(WoodBudgetTest, SingleRunOfTheExampleBasinKeepsItsWood) {
    ASSERT_TRUE(opened);
    ASSERT_FALSE(doc->m_InitialLogs.empty());
    ASSERT_FALSE(doc->m_InitialTrees.empty());
    doc->m_FlowType = kFileFlow;
    doc->m_FlowFileName = "cedar-fork.flo";
    doc->RunSingle(300);
    EXPECT_EQ(probe.checks, 301);
    ExpectBalancedAtTheEnd();

    // Every way in and out of play was taken, so each tally was checked.
    const WoodBudget& b = doc->m_WoodBudget;
    EXPECT_GT(b.m_Initial, 0.0);
    EXPECT_GT(b.m_Recruited, 0.0);
    EXPECT_GT(b.m_PiecesIn, 0.0);
    EXPECT_GT(b.m_BrokenOut, 0.0);
    EXPECT_GT(b.m_Decayed, 0.0);
    EXPECT_GT(b.m_Trimmed, 0.0);
    EXPECT_GT(b.m_Discarded, 0.0);
    EXPECT_GT(b.m_OutOfChannel, 0.0);
    EXPECT_GT(b.m_Exported, 0.0);
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(WoodBudgetTest, MonteCarloRunWithGeneratedFlowsKeepsItsWood) {
    ASSERT_TRUE(opened);
    doc->m_FlowType = kGeneratedFlow;
    doc->RunMonteCarlo(4, 120);
    EXPECT_EQ(probe.checks, 4 * 121);
    ExpectBalancedAtTheEnd();
    EXPECT_GT(doc->m_WoodBudget.m_Exported, 0.0);
    EXPECT_TRUE(std::filesystem::exists(scratch.path() / "default.flo"));
}

TEST_F(WoodBudgetTest, DegenerateReachesKeepTheWoodFinite) {
    // Reaches of no width and no length, a mover's K of 0, and a decay on
    // the banks fast enough to leave no diameter for some logs.
    ASSERT_TRUE(opened);
    ASSERT_GE(doc->m_Reaches.size(), 5u);
    doc->m_Reaches[0]->m_Width = 0.0f;
    doc->m_Reaches[1]->m_Length = 0.0f;
    doc->m_Reaches[2]->m_MoversK = 0.0f;
    doc->m_Reaches[3]->m_Width = 0.0f;
    doc->m_Reaches[3]->m_Length = 0.0f;
    for (const auto& species : doc->m_SpeciesList) species->TerDecompRate = 4.0f;
    doc->m_Flow = 100.0f;
    doc->RunMonteCarlo(2, 60);
    ExpectBalancedAtTheEnd();
    for (const auto& reach : doc->m_Reaches) EXPECT_TRUE(std::isfinite(reach->m_JamDensity)) << reach->m_Name;
}

}  // namespace
}  // namespace qb
