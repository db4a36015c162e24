#include "stream/Movement.h"

#include "core/FenlowDoc.h"
#include "core/ModelContext.h"
#include "core/SummaryTable.h"
#include "stream/Log.h"
#include "stream/Reach.h"
#include "stream/Section.h"
#include "stream/WoodBudget.h"

#include "TestSupport.h"
#include "WoodTestSupport.h"

#include <cmath>

namespace qb {
namespace {

// A flow at which every log tested moves (the chance rounds to 100 %).
constexpr float kFlood = 1000.0f;

// Root section 1 holds reach C, the outlet; section 2 upstream of it holds
// reaches A and B. Every reach is 100 m long and 10 m wide, mover's K 0.1.
class MovementTest : public test::ModelTest {
protected:
    MovementTest() {
        scratch.CopyExampleSpecies();
        doc = std::make_unique<CFenlowDoc>();
        Section& root = test::AddSection(*doc, nullptr, 1);
        Section& upstream = test::AddSection(*doc, &root, 2);
        a = &test::AddReach(*doc, upstream, 100.0f, 10.0f);
        b = &test::AddReach(*doc, upstream, 100.0f, 10.0f);
        c = &test::AddReach(*doc, root, 100.0f, 10.0f);
        for (Reach* reach : {a, b, c}) reach->m_JamDensity = 0.0f;
        doc->m_Flow = kFlood;
    }
    Log& AddLog(Reach* reach, float position, float length = 6.0f, float baseOut = 0.5f, float topOut = 1.0f) {
        doc->m_RunLogs.push_back(test::MakeLog(reach, length, 20.0f, 26.0f, baseOut, topOut));
        doc->m_RunLogs.back()->m_Position = position;
        return *doc->m_RunLogs.back();
    }
    // Sets the width of `reach` so that the next travel draw (the twin's
    // second draw from here: the first is the movement test) carries a log
    // `distance` m; returns the distance as the model computes it.
    double ArrangeTravel(Reach& reach, double distance) {
        percent.Draw();
        const double u = percent.Draw();
        const double perWidth = -std::log(0.01 * (u + 0.000001)) / reach.m_MoversK;
        reach.m_Width = static_cast<float>(distance / perWidth);
        return static_cast<float>(perWidth * reach.m_Width);
    }

    test::ScratchDirectory scratch;
    std::unique_ptr<CFenlowDoc> doc;
    test::UniformTwin percent = test::PercentTwin();
    Reach* a = nullptr;
    Reach* b = nullptr;
    Reach* c = nullptr;
};

TEST_F(MovementTest, ProbabilityIsLogisticInJamRatioOutsideShareAndFlow) {
    struct {
        const char* what;
        float jam, ratio, length, out, flow;
        double g;  // exponent worked by hand
    } const cases[] = {
        {"ratio 0.5, jam 5, flow 5", 5, 0.5f, 5, 0, 5, 2.8125 - 0.02 + 2.282725 - 0.48},
        {"jam 9.99 counts below 10", 9.99f, 0.5f, 5, 0, 5, 2.8125 - 0.02 + 2.282725 - 0.48},
        {"jam 10, ratio 1, flow 10", 10, 1, 10, 0, 10, 2.8125 + 0.5 + 6.19755 - 0.96},
        {"jam 19.999 counts as 19, ratio 0.25, flow 20", 19.999f, 0.25f, 2.5f, 0, 20,
         2.8125 + 0.5 + 1.24048125 - 1.92},
        {"jam 25, ratio 2 capped, half outside, flow 1", 25, 2, 20, 10, 1, 2.8125 + 1.0 + 12.822275 + 0.95 - 0.096},
        {"jam 30, ratio 0, out beyond the length, flow 100", 30, 0, 10, 12, 100, 2.8125 + 1.5 + 0.80835 + 1.9 - 9.6},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        a->m_JamDensity = k.jam;
        Log log;
        log.m_pReach = a;
        log.m_Length = k.length;
        log.m_BaseOutLength = k.out / 2;
        log.m_TopOutLength = k.out / 2;
        log.m_BfwRatio = k.ratio;
        const double expected = 100.0 / (1.0 + std::exp(k.g));
        EXPECT_NEAR(MoveProbability(log, k.flow), expected, 1e-6 * expected);
    }
    a->m_JamDensity = 5.0f;
    Log log;
    log.m_pReach = a;
    log.m_Length = 5.0f;
    log.m_BfwRatio = 0.5f;
    EXPECT_NEAR(MoveProbability(log, 5.0f), 0.9999, 5e-5);
}

TEST_F(MovementTest, ALogOfNoLengthHasAFiniteChance) {
    // With a minimum log length of 0 the size rule keeps an untapered log
    // whose top is too thin in play, cut to length 0.
    BasinWide().MinLogLength = 0.0f;
    Log& log = AddLog(a, 10.0f, 5.0f, 0.0f, 0.0f);
    log.m_TopDia = log.m_BaseDia = 8.0f;
    log.m_Taper = 0.0f;
    log.ApplySizeRule();
    ASSERT_TRUE(log.m_InPlay);
    ASSERT_EQ(log.m_Length, 0.0f);
    const double g = 2.8125 - 0.02 + 0.80835 - 0.48;  // nothing outside the channel
    EXPECT_NEAR(MoveProbability(log, 5.0f), 100.0 / (1.0 + std::exp(g)), 1e-9);
}

TEST_F(MovementTest, TravelIsExponentialInChannelWidths) {
    const double u = percent.Draw();
    EXPECT_NEAR(TravelDistance(*a), -std::log(0.01 * (u + 0.000001)) / static_cast<double>(0.1f) * 10.0, 1e-9);
    double sum = 0.0;
    for (int i = 0; i < 20000; ++i) sum += TravelDistance(*a);
    EXPECT_NEAR(sum / 20000, 100.0, 3.0) << "mean width / K";
}

TEST_F(MovementTest, TravelCarriesOnThroughReachesAndSections) {
    struct {
        const char* what;
        char from;
        float position;
        double distance;
        Reach* lands;  // none: exported
        float landsAt;
    } const cases[] = {
        {"past the end of A into B", 'A', 80, 50, nullptr, 30},
        {"from the last reach of a section into the downstream section", 'B', 80, 50, nullptr, 30},
        {"through B in the same year", 'A', 80, 130, nullptr, 10},
        {"within A", 'A', 10, 50, nullptr, 60},
        {"out of the outlet", 'C', 80, 50, nullptr, 0},
    };
    Reach* const landing[] = {b, c, c, a, nullptr};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& k = cases[i];
        SCOPED_TRACE(k.what);
        doc->m_RunLogs.clear();
        doc->m_WoodBudget = WoodBudget();
        for (Reach* reach : {a, b, c}) reach->m_Width = 10.0f;
        Reach* from = k.from == 'A' ? a : k.from == 'B' ? b : c;
        Log& log = AddLog(from, k.position);
        doc->m_WoodBudget.StartIteration(doc->m_RunLogs);
        const double distance = ArrangeTravel(*from, k.distance);

        MoveLogs(*doc, 1);
        EXPECT_FLOAT_EQ(log.m_DistMoved, static_cast<float>(distance));
        EXPECT_FALSE(log.m_LeftReach);
        EXPECT_EQ(log.m_BaseOutLength, 0.0f) << "a moved log lies in the channel";
        EXPECT_EQ(log.m_TopOutLength, 0.0f);
        if (landing[i] == nullptr) {
            EXPECT_FALSE(log.m_InPlay);
            EXPECT_TRUE(log.m_Exported);
            EXPECT_NEAR(doc->m_WoodBudget.m_Exported, log.m_Volume, 1e-9);
        } else {
            EXPECT_TRUE(log.m_InPlay);
            EXPECT_EQ(log.m_pReach, landing[i]);
            EXPECT_NEAR(log.m_Position, k.landsAt, 1e-3);
            const float ratio = log.m_pReach == from ? 0.6f : 6.0f / log.m_pReach->m_Width;
            EXPECT_FLOAT_EQ(log.m_BfwRatio, ratio) << "ratio to the reach it lies in, kept within its reach";
        }
        EXPECT_EQ(CheckWoodBalance(*doc), "");
        // Only the one test and the one travel draw were made.
        ASSERT_EQ(Random().PercentDraw.Draw(), percent.Draw());
    }
}

TEST_F(MovementTest, PrintYearsCountTestedAndMovedLogsWhereTheYearBegan) {
    doc->m_Flow = 100.0f;
    a->m_Length = 1.0f;
    a->m_Width = 25.0f;
    doc->m_MovementSummary = std::make_unique<LogSummaryTable>(MakeSummaryTable<kLogSummaryRowSize>(3, 2));
    Section& upstream = *doc->m_SectionTree.FindById(2)->m_Section;
    // Reach A, 1 m long, holds a short log that is all but sure to move and then
    // passes into B; B holds a short log and three long ones that stay. The
    // draws say which logs move: the test draw, then a travel draw for a mover.
    auto scene = [this] {
        doc->m_RunLogs.clear();
        AddLog(a, 0.5f, 1.0f, 0.0f, 0.0f);
        AddLog(b, 10.0f, 1.0f, 0.0f, 0.0f);
        for (int i = 0; i < 3; ++i) AddLog(b, 20.0f, 50.0f);
        std::vector<bool> moves;
        for (const auto& log : doc->m_RunLogs) {
            moves.push_back(MoveProbability(*log, doc->m_Flow) >= percent.Draw());
            if (moves.back()) percent.Draw();
        }
        return moves;
    };

    std::vector<bool> moves = scene();
    ASSERT_TRUE(moves[0]) << "the draws must move the log of A for this test";
    MoveSectionLogs(*doc, upstream, doc->m_Flow, true);
    EXPECT_EQ(doc->m_RunLogs[0]->m_pReach, b);
    EXPECT_EQ(a->m_MoveCandidates, 1);
    EXPECT_EQ(a->m_MoveCount, 1);
    EXPECT_EQ(b->m_MoveCandidates, 4) << "the log carried into B is not tested there";
    EXPECT_EQ(b->m_MoveCount, moves[1] + moves[2] + moves[3] + moves[4]);
    for (Reach* reach : {a, b}) reach->m_MoveCandidates = reach->m_MoveCount = 0;

    // A print year with the summary on: the percentages go to the print row.
    moves = scene();
    ASSERT_TRUE(moves[0]);
    doc->m_IsPrintYear = true;
    doc->m_PrintRow = 1;
    MoveLogs(*doc, 10);
    const auto& summary = *doc->m_MovementSummary;
    EXPECT_DOUBLE_EQ(summary[0][1][2], 100.0);
    EXPECT_DOUBLE_EQ(summary[1][1][2], 100.0 * (moves[1] + moves[2] + moves[3] + moves[4]) / 4.0);
    EXPECT_DOUBLE_EQ(summary[2][1][2], 0.0) << "no candidates in C";
    EXPECT_EQ(b->m_MoveCandidates, 0) << "the summary takes the counters";

    // Not a print year, or the summary off: nothing is counted.
    for (const bool printYear : {false, true}) {
        scene();
        doc->m_IsPrintYear = printYear;
        doc->m_MovementSummaryOn = printYear ? 0 : 1;
        MoveLogs(*doc, 11);
        for (Reach* reach : {a, b, c}) {
            EXPECT_EQ(reach->m_MoveCandidates, 0);
            EXPECT_EQ(reach->m_MoveCount, 0);
        }
    }
    EXPECT_DOUBLE_EQ(summary[0][1][2], 100.0);
    ASSERT_EQ(Random().PercentDraw.Draw(), percent.Draw()) << "the predicted draws were the draws made";
}

TEST_F(MovementTest, JamDensityCountsChannelSpanningPieces) {
    a->m_Length = 200.0f;
    AddLog(a, 5.0f, 12.0f);                                          // spans the 10 m channel
    AddLog(a, 5.0f, 10.0f);                                          // exactly the width
    AddLog(a, 5.0f, 9.0f);                                           // shorter than the width
    AddLog(a, 5.0f, 16.0f).m_BaseOutLength = 6.0f;                   // 16 - 6 - 1 = 9 m in the channel
    doc->m_RunLogs.back()->m_TopOutLength = 5.5f;                    // 4.5 m in the channel: under half a width
    AddLog(a, 5.0f, 12.0f).m_InPlay = false;
    AddLog(b, 5.0f, 12.0f);
    UpdateJamDensity(*doc, *a);
    EXPECT_FLOAT_EQ(a->m_JamDensity, 2 * 100.0f / 200.0f);

    a->m_Width = 0.0f;
    UpdateJamDensity(*doc, *a);
    EXPECT_FLOAT_EQ(a->m_JamDensity, 4 * 100.0f / 200.0f) << "every piece spans a channel of no width";
    a->m_Length = 0.0f;
    UpdateJamDensity(*doc, *a);
    EXPECT_EQ(a->m_JamDensity, 0.0f) << "a reach of no length holds no jam";
}

// The one pass over the logs that the annual loop makes gives every reach
// the density its own pass gives, whatever the widths (none included), the
// lengths and the logs out of play.
TEST_F(MovementTest, OnePassJamDensitiesEqualEachReachsOwn) {
    const float widths[] = {10.0f, 0.0f, 3.5f};
    const float lengths[] = {200.0f, 100.0f, 0.0f};
    Reach* reaches[] = {a, b, c};
    for (int r = 0; r < 3; ++r) {
        reaches[r]->m_Width = widths[r];
        reaches[r]->m_Length = lengths[r];
    }
    for (int k = 0; k < 90; ++k) {
        Log& log = AddLog(reaches[k % 3], 5.0f, 2.0f + static_cast<float>(k % 13), 0.3f * static_cast<float>(k % 7),
                          0.5f * static_cast<float>(k % 5));
        log.m_InPlay = k % 11 != 0;
    }
    doc->m_RunLogs.back()->m_pReach = nullptr;  // a log in no reach counts nowhere
    UpdateJamDensities(*doc);
    for (Reach* reach : reaches) {
        const float onePass = reach->m_JamDensity;
        UpdateJamDensity(*doc, *reach);
        EXPECT_EQ(onePass, reach->m_JamDensity);
    }
    EXPECT_GT(a->m_JamDensity, 0.0f);
    EXPECT_GT(b->m_JamDensity, 0.0f);
}

TEST_F(MovementTest, MoverKOfZeroMovesNoDistance) {
    a->m_MoversK = 0.0f;
    Log& log = AddLog(a, 40.0f);
    Section& upstream = *doc->m_SectionTree.FindById(2)->m_Section;
    MoveSectionLogs(*doc, upstream, kFlood, true);
    EXPECT_EQ(log.m_pReach, a);
    EXPECT_EQ(log.m_Position, 40.0f) << "it stays where it is";
    EXPECT_EQ(log.m_DistMoved, 0.0f);
    EXPECT_EQ(log.m_BaseOutLength, 0.0f) << "its out lengths are zeroed as for every move";
    EXPECT_EQ(log.m_TopOutLength, 0.0f);
    EXPECT_EQ(a->m_MoveCount, 1) << "and it counts as moved";
    percent.Draw();
    percent.Draw();
    EXPECT_EQ(Random().PercentDraw.Draw(), percent.Draw()) << "both draws were made";
}

TEST_F(MovementTest, ReachesOfNoWidthOrLengthStayFinite) {
    a->m_Width = 0.0f;
    b->m_Length = 0.0f;
    Log& log = AddLog(a, 40.0f);
    UpdateJamDensity(*doc, *a);
    UpdateJamDensity(*doc, *b);
    MoveLogs(*doc, 1);
    EXPECT_EQ(log.m_pReach, a) << "no travel in a channel of no width";
    EXPECT_EQ(log.m_Position, 40.0f);
    EXPECT_TRUE(std::isfinite(a->m_JamDensity));
    EXPECT_EQ(b->m_JamDensity, 0.0f);

    Log& passing = AddLog(a, 99.0f);
    a->m_Width = 10.0f;
    for (int i = 0; i < 4; ++i) percent.Draw();  // the first log's tests and travels of both years
    ArrangeTravel(*a, 5.0);
    MoveLogs(*doc, 2);
    EXPECT_EQ(passing.m_pReach, c) << "a reach of no length is passed through";
    EXPECT_NEAR(passing.m_Position, 4.0f, 1e-3);
    EXPECT_EQ(FindNonFiniteLogField(*doc), "");
}

}  // namespace
}  // namespace qb
