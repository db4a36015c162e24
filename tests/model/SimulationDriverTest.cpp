#include "core/FenlowDoc.h"
#include "core/ModelContext.h"
#include "core/RandomVariate.h"
#include "core/RunProgress.h"
#include "forest/Tree.h"
#include "stream/Log.h"
#include "stream/Reach.h"

#include "TestSupport.h"
#include "WoodTestSupport.h"

#include <cmath>
#include <filesystem>
#include <regex>
#include <tuple>

namespace qb {
namespace {

class SimulationDriverTest : public test::ModelTest {
protected:
    SimulationDriverTest() { scratch.CopyExampleSpecies(); }
    test::ScratchDirectory scratch;
};

struct YearRecorder : RunProgress {
    std::vector<std::tuple<int, int, int, int>> calls;
    void OnYear(int iteration, int iterations, int year, int years) override {
        calls.emplace_back(iteration, iterations, year, years);
    }
};

TEST_F(SimulationDriverTest, NewDocumentHoldsTheDefaults) {
    CFenlowDoc doc;
    EXPECT_EQ(CurrentDocument(), &doc);
    EXPECT_EQ(doc.m_Iterations, 1);
    EXPECT_EQ(doc.m_Years, 400);
    EXPECT_EQ(doc.m_PrintInterval, 10);
    EXPECT_EQ(doc.m_PrintRow, 0);
    EXPECT_FALSE(doc.m_IsPrintYear);
    EXPECT_EQ(doc.m_PrintRowCount, 0);
    EXPECT_EQ(doc.m_UseForestModel, 0);
    EXPECT_EQ(doc.m_FallOn, 1);
    EXPECT_EQ(doc.m_DecompositionOn, 1);
    EXPECT_EQ(doc.m_MovementOn, 1);
    EXPECT_EQ(doc.m_BreakageOn, 1);
    EXPECT_FLOAT_EQ(doc.m_TgiMean, 1500.0f);
    EXPECT_FLOAT_EQ(doc.m_TgiSd, 75.0f);
    EXPECT_FLOAT_EQ(doc.m_Flow, 5.0f);
    EXPECT_EQ(doc.m_FlowFileName, "default.flo");
    EXPECT_EQ(doc.m_FlowType, 2);
    EXPECT_EQ(doc.m_LengthClassCountsOn, 1);
    EXPECT_EQ(doc.m_MovementSummaryOn, 1);
    EXPECT_EQ(doc.m_BreakageSummaryOn, 1);
    EXPECT_EQ(doc.m_SingleRunDone, 0);
    EXPECT_FALSE(doc.m_LengthClassTable);
    EXPECT_FALSE(doc.m_BreakageSummary);
    EXPECT_FALSE(doc.m_MovementSummary);

    const std::vector<std::pair<std::string, int>> variables = {
        {"NuChLog", 1}, {"NuToLog", 1}, {"ChanVol", 1}, {"Tot_Vol", 1},
        {"DrChCnt", 0}, {"DrToCnt", 0}, {"DrChVol", 0}, {"DrToVol", 0}};
    ASSERT_EQ(doc.m_ResultVariables.size(), variables.size());
    for (std::size_t i = 0; i < variables.size(); ++i) {
        EXPECT_EQ(doc.m_ResultVariables[i].m_Id, static_cast<int>(i));
        EXPECT_EQ(doc.m_ResultVariables[i].m_Name, variables[i].first);
        EXPECT_EQ(doc.m_ResultVariables[i].m_On, variables[i].second);
    }

    EXPECT_FLOAT_EQ(BasinWide().MinTopDiameter, 10.0f);
    EXPECT_FLOAT_EQ(BasinWide().MinLogLength, 1.0f);
    EXPECT_EQ(BasinWide().GeographicRegion, 0);
}

TEST_F(SimulationDriverTest, DestroyedDocumentIsNoLongerCurrent) {
    { CFenlowDoc doc; }
    EXPECT_EQ(CurrentDocument(), nullptr);
}

TEST_F(SimulationDriverTest, SingleRunWalksEveryYearAndLogsItsElapsedTime) {
    CFenlowDoc doc;
    YearRecorder years;
    doc.SetProgress(&years);
    runLog.AddLine("left over from before");

    EXPECT_TRUE(doc.RunSingle(25));
    EXPECT_EQ(doc.m_SingleRunDone, 1);
    EXPECT_EQ(doc.m_Years, 25);
    EXPECT_EQ(doc.m_PrintRowCount, 4);
    ASSERT_EQ(years.calls.size(), 26u);
    for (int y = 0; y <= 25; ++y) EXPECT_EQ(years.calls[y], std::make_tuple(0, 1, y, 25));

    // The loop emptied the log; the run's end added the elapsed time and
    // turned the refresh back on.
    ASSERT_EQ(runLog.lines.size(), 1u);
    EXPECT_TRUE(std::regex_match(runLog.lines[0],
                                 std::regex("Elapsed Time for single iteration: [0-5][0-9], [0-5][0-9]")))
        << runLog.lines[0];
    EXPECT_TRUE(runLog.refreshOn);
    EXPECT_EQ(runLog.refreshCount, 2);  // once as the loop starts, once at the end
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(SimulationDriverTest, MonteCarloRunRunsEveryIteration) {
    CFenlowDoc doc;
    YearRecorder years;
    doc.SetProgress(&years);
    EXPECT_TRUE(doc.RunMonteCarlo(3, 4));
    EXPECT_EQ(doc.m_Iterations, 3);
    EXPECT_EQ(doc.m_PrintRowCount, 2);
    ASSERT_EQ(years.calls.size(), 15u);
    EXPECT_EQ(years.calls.front(), std::make_tuple(0, 3, 0, 4));
    EXPECT_EQ(years.calls.back(), std::make_tuple(2, 3, 4, 4));
    ASSERT_EQ(runLog.lines.size(), 1u);
    EXPECT_TRUE(std::regex_match(
        runLog.lines[0],
        std::regex("Elapsed Time, in hours, minutes and seconds, of Monte Carlo run: "
                   "[0-2][0-9], [0-5][0-9], [0-5][0-9] for 3 iterations, 4 years per iteration\\.")))
        << runLog.lines[0];
    EXPECT_EQ(doc.m_SingleRunDone, 0);
}

TEST_F(SimulationDriverTest, MonteCarloRunOfZeroIterationsRunsNoLoop) {
    CFenlowDoc doc;
    doc.m_Reaches.push_back(std::make_unique<Reach>());
    YearRecorder years;
    doc.SetProgress(&years);
    EXPECT_TRUE(doc.RunMonteCarlo(0, 10));
    EXPECT_TRUE(years.calls.empty());
    EXPECT_EQ(doc.m_Iterations, 0);
    ASSERT_EQ(runLog.lines.size(), 2u);
    EXPECT_EQ(runLog.lines[0],
              "Monte Carlo run of 0 iterations: no iterations were run and no result files were written.");
    EXPECT_NE(runLog.lines[1].find(" for 0 iterations, 10 years per iteration."), std::string::npos);
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(SimulationDriverTest, SummaryTablesFollowTheirSwitchesAtRunStart) {
    std::filesystem::create_directories("results/stream");
    std::filesystem::create_directories("results/forest");
    CFenlowDoc doc;
    doc.m_Reaches.push_back(std::make_unique<Reach>());
    doc.m_Reaches.push_back(std::make_unique<Reach>());
    doc.m_PrintInterval = 10;
    ASSERT_TRUE(doc.RunSingle(25));
    ASSERT_TRUE(doc.m_LengthClassTable && doc.m_BreakageSummary && doc.m_MovementSummary);
    EXPECT_EQ(doc.m_LengthClassTable->size(), 2u);
    EXPECT_EQ((*doc.m_LengthClassTable)[1].size(), 4u);
    EXPECT_EQ((*doc.m_BreakageSummary)[0].size(), 4u);
    for (double cell : (*doc.m_LengthClassTable)[1][3]) EXPECT_EQ(cell, 0.0);

    doc.m_BreakageSummaryOn = 0;
    doc.m_LengthClassCountsOn = 0;
    ASSERT_TRUE(doc.RunMonteCarlo(2, 5));
    EXPECT_FALSE(doc.m_BreakageSummary) << "a table switched off is freed and absent";
    EXPECT_FALSE(doc.m_LengthClassTable);
    ASSERT_TRUE(doc.m_MovementSummary);
    EXPECT_EQ((*doc.m_MovementSummary)[0].size(), 2u);

    ASSERT_TRUE(doc.RunSingle(3));  // freeing an absent table again is harmless
    EXPECT_FALSE(doc.m_BreakageSummary);
}

TEST_F(SimulationDriverTest, ResetIterationCopiesTheInitialTreesAndTheLogsInPlay) {
    CFenlowDoc doc;
    for (int i = 0; i < 3; ++i) doc.m_InitialTrees.push_back(std::make_unique<Tree>());
    for (int i = 0; i < 4; ++i) doc.m_InitialLogs.push_back(std::make_unique<Log>());
    doc.m_InitialLogs[1]->m_InPlay = false;
    doc.m_RunLogs.push_back(std::make_unique<Log>());  // from an earlier iteration

    doc.ResetIteration();

    ASSERT_EQ(doc.m_RunTrees.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(doc.m_RunTrees[i]->m_TreeId, doc.m_InitialTrees[i]->m_TreeId) << "copies keep the id";
        EXPECT_NE(doc.m_RunTrees[i].get(), doc.m_InitialTrees[i].get());
    }
    ASSERT_EQ(doc.m_RunLogs.size(), 3u) << "the initial log out of play is not copied";
    const std::uint32_t lastInitialId = doc.m_InitialLogs.back()->m_LogId;
    for (const auto& log : doc.m_RunLogs) EXPECT_GT(log->m_LogId, lastInitialId) << "a copy has a fresh id";
}

TEST_F(SimulationDriverTest, PrintYearsDropLogsOutOfPlayAndFallenTrees) {
    CFenlowDoc doc;
    for (int i = 0; i < 5; ++i) {
        doc.m_RunLogs.push_back(std::make_unique<Log>());
        doc.m_RunLogs.back()->m_Position = static_cast<float>(i);
        doc.m_RunTrees.push_back(std::make_unique<Tree>());
    }
    doc.m_RunLogs[0]->m_InPlay = false;
    doc.m_RunLogs[3]->m_InPlay = false;
    doc.m_RunTrees[1]->m_Standing = false;
    const int keptTreeIds[] = {doc.m_RunTrees[0]->m_TreeId, doc.m_RunTrees[2]->m_TreeId,
                               doc.m_RunTrees[3]->m_TreeId, doc.m_RunTrees[4]->m_TreeId};
    const std::uint32_t oldLogIds[] = {doc.m_RunLogs[1]->m_LogId, doc.m_RunLogs[2]->m_LogId,
                                       doc.m_RunLogs[4]->m_LogId};

    doc.m_FallOn = doc.m_BreakageOn = doc.m_MovementOn = doc.m_DecompositionOn = 0;
    doc.AnnualLoop(0);  // year 0 is the print year of a zero-year run

    ASSERT_EQ(doc.m_RunLogs.size(), 3u);
    const float keptPositions[] = {1.0f, 2.0f, 4.0f};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(doc.m_RunLogs[i]->m_Position, keptPositions[i]) << "order kept";
        EXPECT_NE(doc.m_RunLogs[i]->m_LogId, oldLogIds[i]) << "kept logs are copies";
    }
    ASSERT_EQ(doc.m_RunTrees.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(doc.m_RunTrees[i]->m_TreeId, keptTreeIds[i]);
    EXPECT_TRUE(doc.m_IsPrintYear);
    EXPECT_EQ(doc.m_PrintRow, 0);
}

TEST_F(SimulationDriverTest, BetweenPrintYearsInactiveEntriesStay) {
    CFenlowDoc doc;
    doc.m_PrintInterval = 10;
    doc.m_RunLogs.push_back(std::make_unique<Log>());
    doc.m_RunLogs.back()->m_InPlay = false;
    struct StopAtYear : RunProgress {
        CFenlowDoc* doc = nullptr;
        std::size_t logsAtYear5 = 0;
        void OnYear(int, int, int year, int) override {
            if (year == 5) logsAtYear5 = doc->m_RunLogs.size();
        }
    } probe;
    probe.doc = &doc;
    doc.SetProgress(&probe);
    doc.AnnualLoop(20);
    EXPECT_EQ(probe.logsAtYear5, 1u) << "not removed before the first print year";
    EXPECT_TRUE(doc.m_RunLogs.empty()) << "removed by the print year's compaction";
}

// The normal variates share one spare deviate, so the order in which a run
// draws its fall angles (iteration reset) and its generated flows (flow set-up)
// decides both: a single run resets first, a Monte Carlo run sets up its flows
// first. The draws are replayed on a private set of variates; with these seeds
// and two years the two orders give the tree different angles.
TEST_F(SimulationDriverTest, RunsDrawFallAnglesAndFlowsInTheirOwnOrder) {
    std::filesystem::create_directories("results/stream");
    std::filesystem::create_directories("results/forest");
    constexpr int kYears = 1;
    struct Draws {
        float angle = 0.0f;
        std::vector<float> flows;
    };
    auto replay = [](bool flowsFirst) {
        VariateShared shared;
        Normal fallAngle(shared, 180.0, 10.0, 4);
        LogNormal flowDraw(shared, 2.33, 16.0, 5);
        Draws draws;
        auto flows = [&] {
            for (int year = 0; year <= kYears; ++year) {
                double value = flowDraw.Draw();
                while (value < 1.0 || value > 100.0) value = flowDraw.Draw();
                draws.flows.push_back(static_cast<float>(value));
            }
        };
        if (flowsFirst) flows();
        draws.angle = static_cast<float>(fallAngle.Draw());
        if (!flowsFirst) flows();
        return draws;
    };
    ASSERT_NE(replay(false).angle, replay(true).angle) << "the case must tell the orders apart";

    for (const bool monteCarlo : {false, true}) {
        SCOPED_TRACE(monteCarlo ? "Monte Carlo" : "single");
        ScopedModelContext fresh;
        CFenlowDoc doc;
        doc.m_FlowType = 0;  // generated flows
        doc.m_FallOn = doc.m_BreakageOn = doc.m_MovementOn = doc.m_DecompositionOn = 0;
        doc.m_LengthClassCountsOn = doc.m_MovementSummaryOn = doc.m_BreakageSummaryOn = 0;
        doc.m_Reaches.push_back(std::make_unique<Reach>());
        Reach& reach = *doc.m_Reaches.back();
        reach.m_LeftForest.m_FallRegime = 1;  // directional: a FallAngleNormal draw
        auto tree = std::make_unique<Tree>();
        tree->m_pForest = &reach.m_LeftForest;
        tree->m_DistToBank = 3.0f;
        tree->m_DistDownStream = 4.0f;
        doc.m_InitialTrees.push_back(std::move(tree));

        ASSERT_TRUE(monteCarlo ? doc.RunMonteCarlo(1, kYears) : doc.RunSingle(kYears));

        const Draws expected = replay(monteCarlo);
        EXPECT_EQ(doc.m_FlowByYear, expected.flows);
        ASSERT_EQ(doc.m_RunTrees.size(), 1u);
        EXPECT_EQ(doc.m_RunTrees[0]->m_TreeFallAngle, expected.angle);
    }
}

// With every process off a year still takes its flow from the series and
// refreshes every reach's jam density.
TEST_F(SimulationDriverTest, WithEveryProcessOffYearsStillTakeTheirFlowAndJamDensity) {
    CFenlowDoc doc;
    doc.m_FallOn = doc.m_BreakageOn = doc.m_MovementOn = doc.m_DecompositionOn = 0;
    doc.m_FlowType = 1;  // a flow series, as read from a flow file
    doc.m_FlowByYear = {11.0f, 12.0f, 13.0f, 14.0f};
    doc.m_Reaches.push_back(std::make_unique<Reach>());
    doc.m_Reaches.back()->m_Length = 100.0f;
    doc.m_Reaches.back()->m_JamDensity = -1.0f;
    struct FlowAtYear : RunProgress {
        CFenlowDoc* doc = nullptr;
        std::vector<float> flows;
        void OnYear(int, int, int, int) override { flows.push_back(doc->m_Flow); }
    } probe;
    probe.doc = &doc;
    doc.SetProgress(&probe);
    doc.AnnualLoop(3);
    // Each year starts with the flow the year before selected.
    EXPECT_EQ(probe.flows, (std::vector<float>{5.0f, 11.0f, 12.0f, 13.0f}));
    EXPECT_EQ(doc.m_Flow, 14.0f);
    EXPECT_EQ(doc.m_Reaches.back()->m_JamDensity, 0.0f) << "no logs: refreshed to 0";
}

// Logs that never become too short to keep (a minimum length of 0) break
// into ever more pieces; the run stops with a message once they outgrow the
// limit instead of filling the memory, and writes no result file.
TEST_F(SimulationDriverTest, RunOfEverMoreLogsStopsAtTheLimit) {
    std::filesystem::create_directories("results/stream");
    std::filesystem::create_directories("results/forest");
    BasinWide().MinLogLength = 0.0f;
    BasinWide().MinTopDiameter = 0.0f;
    for (const bool monteCarlo : {false, true}) {
        SCOPED_TRACE(monteCarlo ? "Monte Carlo run" : "single run");
        sink.messages.clear();
        CFenlowDoc doc;
        Section& section = test::AddSection(doc, nullptr, 1);
        Reach& reach = test::AddReach(doc, section, 100.0f, 5.0f);
        reach.m_Name = "Old Growth";
        for (int i = 0; i < 20; ++i) {
            auto log = test::MakeLog(&reach, 12.0f, 20.0f, 40.0f);
            log->m_pSpecies = doc.m_SpeciesList[0].get();
            log->m_YrRecruited = -300;  // old wood: it breaks often
            log->m_Position = 4.0f * static_cast<float>(i);
            doc.m_InitialLogs.push_back(std::move(log));
        }
        doc.m_MovementOn = 0;
        doc.m_MaxLogsInPlay = 2000;

        const bool done = monteCarlo ? doc.RunMonteCarlo(2, 400) : doc.RunSingle(400);
        EXPECT_FALSE(done);
        EXPECT_TRUE(doc.m_RunStopped);
        ASSERT_EQ(sink.messages.size(), 1u);
        EXPECT_EQ(sink.messages[0].caption, "Run Stopped");
        EXPECT_NE(sink.messages[0].text.find("logs are in play, more than the 2000 a run can hold"),
                  std::string::npos)
            << sink.messages[0].text;
        EXPECT_FALSE(std::filesystem::exists("results/stream/Old Growth.out"));

        // The same wood with a minimum length stays within bounds and runs.
        BasinWide().MinLogLength = 1.0f;
        EXPECT_TRUE(doc.RunSingle(100));
        EXPECT_FALSE(doc.m_RunStopped);
        EXPECT_TRUE(std::filesystem::exists("results/stream/Old Growth.out"));
        std::filesystem::remove("results/stream/Old Growth.out");
        BasinWide().MinLogLength = 0.0f;
    }
}

}  // namespace
}  // namespace qb
