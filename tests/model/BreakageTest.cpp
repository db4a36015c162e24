/*
 * Tests how logs break in the stream, from the chance of a break through the cut and the sharing
 * of the lengths outside the channel to the yearly step over a whole document. Where chance plays
 * a part, a twin generator repeats the model's draws, so the expected values depend on the number
 * and order of draws as well as on the formulas. Single logs are copied into a base and a top
 * piece that the split then changes in place. The last test runs BreakLogs for three years and
 * checks the pieces, the summary and the wood balance together.
 */
#include "stream/Breakage.h"

#include "core/FenlowDoc.h"
#include "core/ModelContext.h"
#include "core/SummaryTable.h"
#include "forest/Species.h"
#include "stream/Log.h"
#include "stream/Reach.h"
#include "stream/WoodBudget.h"

#include "TestSupport.h"
#include "WoodTestSupport.h"

#include <cmath>

namespace qb {
namespace {

// Logs made here share one species and one reach owned by the fixture, so a test can change the
// break constants after making a log and the log will use the new ones.
class BreakageTest : public test::ModelTest {
protected:
    BreakageTest() {
        scratch.CopyExampleSpecies();
        doc = std::make_unique<CFenlowDoc>();
        // With these constants the yearly chance in percent is 2 * (age - top diameter / 10), and
        // never below 0.
        species.LogBreakA = 2.0f;
        species.LogBreakB = 10.0f;
        Section& section = test::AddSection(*doc, nullptr, 1);
        // The width of 10 m is what log lengths are divided by in the ratio checks below.
        reach = &test::AddReach(*doc, section, 200.0f, 10.0f);
    }
    // A log of this test's species, recruited in `recruited`.
    std::unique_ptr<Log> MakeLog(float length, float top, float base, float baseOut = 0.0f, float topOut = 0.0f,
                                 int recruited = 0) {
        auto log = test::MakeLog(reach, length, top, base, baseOut, topOut);
        log->m_pSpecies = &species;
        // A negative year stands for a log that was already there at the start: recruited in -5,
        // it is 12 years old in year 7.
        log->m_YrRecruited = recruited;
        return log;
    }

    test::ScratchDirectory scratch;
    std::unique_ptr<CFenlowDoc> doc;
    Species species;
    Reach* reach = nullptr;
};

// The chance is A * (age - top / B), held at 0 from below but not at 100 from above. First case: 2
// * (5 - 10 / 10) = 8. Last case: 3 * (41 - 20 / 20) = 120, which simply means a sure break.
TEST_F(BreakageTest, ChanceRisesWithAgeAboveTheTopDiameterAllowance) {
    struct {
        const char* what;
        float a, b, top;
        int age;
        double chance;
    } const cases[] = {
        {"A = 2, B = 10, 5 years old, 10 cm top", 2, 10, 10, 5, 8.0},
        {"younger than top / B: no chance", 2, 10, 30, 2, 0.0},
        {"exactly top / B years old", 2, 10, 30, 3, 0.0},
        {"A = 0 never breaks", 0, 10, 10, 50, 0.0},
        {"B = 0: no chance rather than not a number", 2, 0, 10, 5, 0.0},
        {"old and thin", 3, 20, 20, 41, 120.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        species.LogBreakA = c.a;
        species.LogBreakB = c.b;
        auto log = MakeLog(12.0f, c.top, c.top + 12.0f);
        // Set by hand because BreakChance uses the stored age; it is BreakTest that works the age
        // out from the year.
        log->m_Age = c.age;
        EXPECT_NEAR(BreakChance(*log), c.chance, 1e-9);
    }
}

TEST_F(BreakageTest, TestRefreshesTheAgeAndBreaksWhenTheDrawIsWithinTheChance) {
    // The twin has to take exactly one draw for each BreakTest call, or all later comparisons
    // would be out of step.
    test::UniformTwin percent = test::PercentTwin();
    auto log = MakeLog(12.0f, 10.0f, 22.0f, 0.0f, 0.0f, -2);  // from a reach log file, 2 years old at year 0
    for (int year = 3; year < 400; ++year) {
        // The age is year + 2 and the allowance 10 / 10 = 1, so year 3 gives 2 * (5 - 1) = 8
        // percent. The chance reaches 100 in year 49, so the loop covers both uncertain and sure
        // breaks.
        const bool expected = percent.Draw() <= 2.0 * (year + 2 - 1.0);
        ASSERT_EQ(BreakTest(*log, year), expected) << year;
        EXPECT_EQ(log->m_Age, year + 2);
    }
    // A top of 40 cm allows 40 / 10 = 4 years, so the chance is 0 up to and including year 4.
    auto young = MakeLog(12.0f, 40.0f, 52.0f);
    for (int year = 0; year <= 4; ++year) {
        EXPECT_FALSE(BreakTest(*young, year)) << "a young log never breaks";
        percent.Draw();
    }
    EXPECT_EQ(Random().PercentDraw.Draw(), percent.Draw()) << "but it still takes its draw";
}

// A log of 16 m is cut 4 m, its square root, from one end. That end is the top, unless only the
// top lies outside the channel; then it is the base.
TEST_F(BreakageTest, YearlySplitCutsTheSquareRootOfTheLength) {
    struct {
        const char* what;
        float baseOut, topOut;
        float basePiece;  // length of the base piece, m
    } const cases[] = {
        {"a 16 m log in the channel: the top piece is 4 m", 0, 0, 12},
        {"only the top end outside: the base piece is 4 m", 0, 3, 4},
        {"both ends outside: the top piece is 4 m", 2, 3, 12},
        {"only the base end outside: the top piece is 4 m", 3, 0, 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto log = MakeLog(16.0f, 14.0f, 30.0f, c.baseOut, c.topOut);  // taper 1 cm/m
        // Both pieces start as full copies of the log; the split then shortens them and sets their
        // diameters.
        Log base(*log), top(*log);
        SplitForBreakage(base, top);
        EXPECT_FLOAT_EQ(base.m_Length, c.basePiece);
        EXPECT_FLOAT_EQ(top.m_Length, 16.0f - c.basePiece);
        EXPECT_FLOAT_EQ(base.m_BaseDia, 30.0f);
        // At 1 cm per metre the diameter at the cut is 30 less the base piece's length: 18 cm for
        // 12 m, 26 cm for 4 m. Both pieces must agree on it.
        EXPECT_FLOAT_EQ(base.m_TopDia, 30.0f - c.basePiece);
        EXPECT_FLOAT_EQ(top.m_BaseDia, 30.0f - c.basePiece);
        EXPECT_FLOAT_EQ(top.m_TopDia, 14.0f);
        EXPECT_FLOAT_EQ(base.m_Taper, 1.0f);
        EXPECT_FLOAT_EQ(base.m_BaseOutLength, c.baseOut);
        EXPECT_FLOAT_EQ(top.m_TopOutLength, c.topOut);
        EXPECT_NEAR(base.m_Volume + top.m_Volume, log->m_Volume, 1e-6) << "the pieces hold the log's wood";
        EXPECT_FLOAT_EQ(base.m_BfwRatio, base.m_Length / 10.0f) << "ratio recomputed";
    }

    // A 3 m log breaks at a uniform share of its length from the top.
    test::UniformTwin unit = test::UnitTwin();
    auto shortLog = MakeLog(3.0f, 20.0f, 23.0f);
    Log base(*shortLog), top(*shortLog);
    SplitForBreakage(base, top);
    // The twin keeps its own state, so drawing after the split still gives the share that the
    // split used.
    const double share = unit.Draw();
    EXPECT_FLOAT_EQ(top.m_Length, static_cast<float>(share * 3.0));
    EXPECT_NEAR(base.m_Length, 3.0 - share * 3.0, 1e-6);
}

// A piece can't have more of itself outside than its own length. When the outside part of an end
// is longer than the piece, both out lengths of that piece become its full length, it leaves play,
// and the rest passes to the other piece: 5 m out with a 4 m base piece gives 4 and 4, and 1 m for
// the top piece.
TEST_F(BreakageTest, PiecesShareTheOutLengths) {
    struct {
        const char* what;
        float baseOut, topOut, basePiece;
        // Expected out lengths, first for the base piece at its base and top ends, then for the
        // top piece in the same order.
        float baseBo, baseTo, topBo, topTo;
        bool baseInPlay, topInPlay;
    } const cases[] = {
        {"nothing outside", 0, 0, 4, 0, 0, 0, 0, true, true},
        {"each piece keeps its own end", 2, 3, 4, 2, 0, 0, 3, true, true},
        {"base end 5 m out, 4 m base piece: wholly outside, 1 m passes on", 5, 0, 4, 4, 4, 1, 0, false, true},
        {"top end 14 m out, 12 m top piece: wholly outside, 2 m passes on", 1, 14, 4, 1, 2, 12, 12, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto log = MakeLog(16.0f, 14.0f, 30.0f, c.baseOut, c.topOut);
        Log base(*log), top(*log);
        // The lengths are set by hand, so the sharing is tested apart from the rule that picks the
        // cut.
        base.m_Length = c.basePiece;
        top.m_Length = 16.0f - c.basePiece;
        ShareOutLengths(base, top);
        EXPECT_FLOAT_EQ(base.m_BaseOutLength, c.baseBo);
        EXPECT_FLOAT_EQ(base.m_TopOutLength, c.baseTo);
        EXPECT_FLOAT_EQ(top.m_BaseOutLength, c.topBo);
        EXPECT_FLOAT_EQ(top.m_TopOutLength, c.topTo);
        EXPECT_EQ(base.m_InPlay, c.baseInPlay);
        EXPECT_EQ(base.m_OutOfChannel, !c.baseInPlay);
        EXPECT_EQ(top.m_InPlay, c.topInPlay);
        EXPECT_EQ(top.m_OutOfChannel, !c.topInPlay);
    }
}

TEST_F(BreakageTest, PiecesTooSmallAreGoneAtOnce) {
    // With a minimum length of 2.5 m, the 2.24 m top piece of a 5 m log is gone.
    BasinWide().MinLogLength = 2.5f;
    // The square root of 5 is 2.24, so the pieces are 2.76 m and 2.24 m, one on each side of the
    // minimum.
    auto log = MakeLog(5.0f, 10.0f, 15.0f);
    Log base(*log), top(*log);
    WoodBudget budget;
    SplitForBreakage(base, top, &budget);
    EXPECT_TRUE(base.m_InPlay);
    EXPECT_FALSE(top.m_InPlay);
    EXPECT_TRUE(top.m_Decomposed);
    // Both pieces are booked in, even the one that is gone at once; its volume is then booked
    // again as discarded, which keeps the budget even.
    EXPECT_NEAR(budget.m_PiecesIn, log->m_Volume, 1e-6);
    EXPECT_NEAR(budget.m_Discarded, top.m_Volume, 1e-9);
    EXPECT_NEAR(top.m_Length, std::sqrt(5.0), 1e-6);
}

TEST_F(BreakageTest, BreakFractionRedrawsOutsideZeroToOne) {
    // Same mean, spread and seed as the model's generator, so the values can be compared exactly.
    test::NormalTwin twin(0.6, 0.1, 21);
    for (int i = 0; i < 200; ++i) {
        double expected = twin.Draw();
        // Counts draws, the first included: no more than four are taken before the fallback
        // applies.
        int tries = 1;
        while ((expected < 0.0 || expected > 1.0) && tries < 4) expected = twin.Draw(), ++tries;
        ASSERT_GE(expected, 0.0);
        ASSERT_LE(expected, 1.0);
        EXPECT_EQ(BreakFraction(), expected);
    }
    // Draws far outside the range: four misses, then 0.6 when the fifth is not negative.
    Random().BreakFractionDraw.SetMean(5.0);
    // A mean of 5 lies (5 - 1) / 0.1 = 40 standard deviations above the range, so a draw within it
    // is out of the question.
    EXPECT_EQ(BreakFraction(), 0.6);
}

TEST_F(BreakageTest, StepBreaksEachLogOnceAndCountsInPrintYearsOnly) {
    // Ten logs sure to break (100 % chance), one without a species, one out of play.
    species.LogBreakA = 100.0f;
    // At age 12 the chance is 100 * (12 - 14 / 1000), far above 100. The pieces stay just as sure
    // to break, which is what makes the count after the first step meaningful.
    species.LogBreakB = 1000.0f;
    for (int i = 0; i < 10; ++i) doc->m_RunLogs.push_back(MakeLog(16.0f, 14.0f, 30.0f, 0.0f, 0.0f, -5));
    doc->m_RunLogs.push_back(MakeLog(16.0f, 14.0f, 30.0f));
    doc->m_RunLogs.back()->m_pSpecies = nullptr;
    doc->m_RunLogs.push_back(MakeLog(16.0f, 14.0f, 30.0f));
    doc->m_RunLogs.back()->m_InPlay = false;
    // Given to one log only, so that the 0 expected of its base piece shows that pieces start with
    // no distance moved.
    doc->m_RunLogs[3]->m_DistMoved = 120.0f;
    // Stays valid while the list grows, because the list holds pointers and the logs themselves do
    // not move.
    const Log* third = doc->m_RunLogs[3].get();
    // The middle index is the last argument of BreakLogs, so the final call fills row 2. Column 2
    // takes the percentage broken and column 1 its square.
    doc->m_BreakageSummary = std::make_unique<LogSummaryTable>(MakeSummaryTable<kLogSummaryRowSize>(1, 3));
    // Must follow the filling of the list, since the balance checked at the end starts from the
    // wood in play here.
    doc->m_WoodBudget.StartIteration(doc->m_RunLogs);

    BreakLogs(*doc, 7, false, 0);
    ASSERT_EQ(doc->m_RunLogs.size(), 12u + 20u) << "pieces are not tested in the year they are made";
    for (std::size_t i = 0; i < 10; ++i) {
        const Log& log = *doc->m_RunLogs[i];
        EXPECT_TRUE(log.m_Broken);
        EXPECT_FALSE(log.m_InPlay);
        EXPECT_EQ(log.m_Age, 12);
    }
    EXPECT_FALSE(doc->m_RunLogs[10]->m_Broken) << "a log without a species never breaks";
    EXPECT_FALSE(doc->m_RunLogs[11]->m_Broken);
    // Pieces are appended in pairs in the order of the broken logs, so those of log 3 stand at 12
    // + 6 = 18 and 19.
    const Log& base = *doc->m_RunLogs[12 + 2 * 3];
    const Log& top = *doc->m_RunLogs[12 + 2 * 3 + 1];
    EXPECT_FLOAT_EQ(base.m_Length, 12.0f) << "base piece first";
    EXPECT_FLOAT_EQ(top.m_Length, 4.0f);
    EXPECT_EQ(base.m_DistMoved, 0.0f);
    EXPECT_NE(base.m_LogId, third->m_LogId);
    EXPECT_EQ(base.m_YrRecruited, -5) << "pieces keep the recruitment year and age";
    EXPECT_EQ(top.m_Age, 12);
    EXPECT_EQ(reach->m_BreakCandidates, 0) << "not a print year";
    EXPECT_EQ((*doc->m_BreakageSummary)[0][1][2], 0.0);

    doc->m_BreakageSummaryOn = 0;
    BreakLogs(*doc, 8, true, 1);
    EXPECT_EQ(reach->m_BreakCandidates, 0) << "summary off";
    EXPECT_EQ((*doc->m_BreakageSummary)[0][1][2], 0.0);

    // Print year with the summary on: every other piece is of a species that
    // never breaks, so half of the candidates break.
    doc->m_BreakageSummaryOn = 1;
    Species sturdy;
    bool alternate = false;
    for (const auto& log : doc->m_RunLogs) {
        // Logs already broken, discarded or without a species are no candidates; counting them
        // here would upset the exact half.
        if (!log->m_InPlay || log->m_pSpecies == nullptr) continue;
        if (alternate) log->m_pSpecies = &sturdy;
        alternate = !alternate;
    }
    ASSERT_FALSE(alternate) << "an even number of candidates";
    BreakLogs(*doc, 9, true, 2);
    EXPECT_EQ(reach->m_BreakCandidates, 0) << "the summary takes the counters and resets them";
    // Half of the candidates broke: 50 percent, and 50 * 50 = 2500 in the column of squares.
    EXPECT_DOUBLE_EQ((*doc->m_BreakageSummary)[0][2][2], 50.0);
    EXPECT_DOUBLE_EQ((*doc->m_BreakageSummary)[0][2][1], 2500.0);
    EXPECT_EQ(CheckWoodBalance(*doc), "") << "broken logs leave play, their pieces enter";
}

}  // namespace
}  // namespace qb
