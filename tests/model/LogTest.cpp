#include "stream/Log.h"

#include "core/ModelContext.h"
#include "forest/Species.h"
#include "forest/Tree.h"
#include "stream/Reach.h"

#include "TestSupport.h"

#include <cmath>

namespace qb {
namespace {

class LogTest : public test::ModelTest {
protected:
    Reach reach;
    LogTest() {
        reach.m_Width = 10.0f;
        reach.m_Length = 200.0f;
    }
    Log Make(float length, float top, float base, float baseOut, float topOut) {
        Log log;
        log.m_pReach = &reach;
        log.m_Length = length;
        log.m_TopDia = top;
        log.m_BaseDia = base;
        log.m_BaseOutLength = baseOut;
        log.m_TopOutLength = topOut;
        log.UpdateVolumes();
        return log;
    }
};

TEST_F(LogTest, FrustumVolume) {
    EXPECT_NEAR(FrustumVolume(10.0f, 20.0f, 10.0f), 0.18326, 1e-5);
    Log log = Make(10.0f, 10.0f, 20.0f, 0.0f, 0.0f);
    EXPECT_NEAR(log.m_Volume, 0.18326, 1e-5);
    EXPECT_EQ(log.m_ChannelVolume, log.m_Volume);
    EXPECT_FLOAT_EQ(log.m_Taper, 1.0f) << "taper derived from the ends when unset";
}

struct FitCase {
    const char* what;
    float length, baseOut, topOut;
    float fittedBase, fittedTop;
    bool inPlay;
};

TEST_F(LogTest, FitToChannel) {
    const FitCase cases[] = {
        {"20 m log, 3/0 out: channel part 17 m > width, unchanged", 20, 3, 0, 3, 0, true},
        {"20 m log, 3/8 out: channel part 9 m < width, equal overhangs", 20, 3, 8, 5, 5, true},
        {"6 m log, 1/2 out, shorter than the width: smaller out length dropped", 6, 1, 2, 0, 2, true},
        {"6 m log, 2/2 out: equal, the top-end one dropped", 6, 2, 2, 2, 0, true},
        {"out lengths adding up to the length: out of the channel", 12, 5, 7, 12, 12, false},
        {"nothing out: unchanged", 15, 0, 0, 0, 0, true},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(c.what);
        Log log;
        log.m_pReach = &reach;
        log.m_Length = c.length;
        log.m_TopDia = 12;
        log.m_BaseDia = 30;
        log.m_BaseOutLength = c.baseOut;
        log.m_TopOutLength = c.topOut;
        log.FitToChannel();
        EXPECT_FLOAT_EQ(log.m_BaseOutLength, c.fittedBase);
        EXPECT_FLOAT_EQ(log.m_TopOutLength, c.fittedTop);
        EXPECT_EQ(log.m_InPlay, c.inPlay);
        EXPECT_EQ(log.m_OutOfChannel, !c.inPlay);
    }
}

TEST_F(LogTest, ChannelVolumeOfThePartInTheChannel) {
    Log log = Make(20.0f, 10.0f, 30.0f, 3.0f, 0.0f);  // taper 1 cm/m
    EXPECT_NEAR(log.m_ChannelVolume, FrustumVolume(10.0f, 27.0f, 17.0f), 1e-6);
    EXPECT_LT(log.m_ChannelVolume, log.m_Volume);

    Log out = Make(12.0f, 10.0f, 22.0f, 5.0f, 7.0f);
    EXPECT_FALSE(out.m_InPlay);
    EXPECT_TRUE(out.m_OutOfChannel);
    EXPECT_EQ(out.m_ChannelVolume, 0.0f);
    EXPECT_GT(out.m_Volume, 0.0f);
}

TEST_F(LogTest, SizeRuleTrimsTheThinTopOrRemovesTheLog) {
    Log trimmed = Make(12.0f, 8.0f, 20.0f, 0.0f, 3.0f);  // taper 1 cm/m
    trimmed.ApplySizeRule();
    EXPECT_TRUE(trimmed.m_InPlay);
    EXPECT_FALSE(trimmed.m_Decomposed);
    EXPECT_FLOAT_EQ(trimmed.m_Length, 10.0f);
    EXPECT_FLOAT_EQ(trimmed.m_TopDia, 10.0f);
    EXPECT_FLOAT_EQ(trimmed.m_TopOutLength, 1.0f) << "the 2 m cut comes off the top-end overhang";
    EXPECT_FLOAT_EQ(trimmed.m_BfwRatio, 1.0f);
    EXPECT_NEAR(trimmed.m_Volume, FrustumVolume(10.0f, 20.0f, 10.0f), 1e-6);

    Log gone = Make(12.0f, 8.0f, 10.5f, 0.0f, 0.0f);
    gone.m_Taper = 1.0f;
    gone.ApplySizeRule();
    EXPECT_FALSE(gone.m_InPlay) << "usable 0.5 m is below the minimum length";
    EXPECT_TRUE(gone.m_Decomposed);

    Log ok = Make(15.0f, 12.0f, 30.0f, 0.0f, 0.0f);
    ok.ApplySizeRule();
    EXPECT_TRUE(ok.m_InPlay);
    EXPECT_FLOAT_EQ(ok.m_BfwRatio, 1.5f);

    Log shortLog = Make(0.9f, 12.0f, 13.0f, 0.0f, 0.0f);
    shortLog.ApplySizeRule();
    EXPECT_FALSE(shortLog.m_InPlay);
    EXPECT_TRUE(shortLog.m_Decomposed);
}

// A length within the tolerance of a limit: the length plus ε is summed in
// double. In float 0.99999 + 0.00001 rounds to 1 and each rule below would
// take the other branch.
TEST_F(LogTest, ToleranceIsAddedInDouble) {
    // A reach log just shorter than the 1 m minimum is removed.
    Log reachLog = Make(0.99999f, 12.0f, 13.0f, 0.0f, 0.0f);
    reachLog.ApplySizeRule();
    EXPECT_FALSE(reachLog.m_InPlay);
    EXPECT_TRUE(reachLog.m_Decomposed);

    // A 1 m log whose out lengths add up to 0.99999 m keeps a sliver in the
    // channel: UpdateVolumes gives it a channel volume...
    Log sliver = Make(1.0f, 12.0f, 13.0f, 0.49999f, 0.5f);
    EXPECT_TRUE(sliver.m_InPlay);
    EXPECT_FALSE(sliver.m_OutOfChannel);
    EXPECT_GT(sliver.m_ChannelVolume, 0.0f);
    EXPECT_LT(sliver.m_ChannelVolume, 1e-5f);

    // ...and FitToChannel does not put it out of the channel: being shorter
    // than the width, it drops its smaller (base-end) out length.
    sliver.FitToChannel();
    EXPECT_TRUE(sliver.m_InPlay);
    EXPECT_FALSE(sliver.m_OutOfChannel);
    EXPECT_EQ(sliver.m_BaseOutLength, 0.0f);
    EXPECT_FLOAT_EQ(sliver.m_TopOutLength, 0.5f);

    // A log just longer than the width is not taken for one that fits it:
    // its channel part 0.99999 - 0.5 m is shorter than the 0.99999 m width,
    // so it gets equal overhangs of (1 - 0.99999) / 2.
    reach.m_Width = 0.99999f;
    Log spanning = Make(1.0f, 12.0f, 13.0f, 0.5f, 0.0f);
    spanning.FitToChannel();
    EXPECT_NEAR(spanning.m_BaseOutLength, 0.000005, 1e-7);
    EXPECT_EQ(spanning.m_TopOutLength, spanning.m_BaseOutLength);
}

TEST_F(LogTest, BfwRatioKinds) {
    Log log = Make(15.0f, 12.0f, 30.0f, 0.0f, 0.0f);
    log.m_BfwRatio = 0.7f;
    log.UpdateBfwRatio(1);
    EXPECT_FLOAT_EQ(log.m_BfwRatio, 0.7f) << "a set ratio is kept";
    log.UpdateBfwRatio(2);
    EXPECT_FLOAT_EQ(log.m_BfwRatio, 1.5f);
    log.UpdateBfwRatio(3);
    EXPECT_FLOAT_EQ(log.m_BfwRatio, -1.0f);
    log.m_OutOfChannel = true;
    log.UpdateBfwRatio(1);
    EXPECT_FLOAT_EQ(log.m_BfwRatio, -1.0f);
    EXPECT_FALSE(log.m_InPlay);
}

// Degenerate inputs the dialogs allow: width 0, taper 0, length 0. Nothing
// may divide by zero into a NaN or an infinity.
TEST_F(LogTest, DegenerateLogsStayFinite) {
    auto finite = [](const Log& log) {
        for (float v : {log.m_Length, log.m_TopDia, log.m_BaseDia, log.m_Taper, log.m_Volume,
                        log.m_ChannelVolume, log.m_BfwRatio, log.m_BaseOutLength, log.m_TopOutLength})
            if (!std::isfinite(v)) return false;
        return true;
    };
    reach.m_Width = 0.0f;
    Log wide = Make(5.0f, 12.0f, 14.0f, 0.0f, 0.0f);
    wide.PrepareInitialLog();
    EXPECT_TRUE(finite(wide));
    EXPECT_FLOAT_EQ(wide.m_BfwRatio, kZeroWidthBfwRatio);

    reach.m_Width = 10.0f;
    Log noTaper = Make(5.0f, 8.0f, 8.0f, 0.0f, 0.0f);
    EXPECT_EQ(noTaper.m_Taper, 0.0f);
    noTaper.ApplySizeRule();
    EXPECT_TRUE(finite(noTaper));
    EXPECT_FALSE(noTaper.m_InPlay) << "no part of an untapered thin log reaches the top diameter";

    BasinWide().MinLogLength = 0.0f;
    Log empty = Make(0.0f, 12.0f, 14.0f, 0.0f, 0.0f);
    empty.PrepareInitialLog();
    EXPECT_TRUE(finite(empty));
    EXPECT_EQ(empty.m_Volume, 0.0f);
}

TEST_F(LogTest, MadeFromAFallenTree) {
    Species species;
    species.Acronym = "psme";
    Tree tree;
    tree.m_pReach = &reach;
    tree.m_pSpecies = &species;
    tree.m_DBH = 50.0f;
    tree.m_Taper = 1.5f;
    tree.m_LogHeight = 26.0f;
    tree.m_DistDownStream = 42.0f;
    tree.m_LengthToChannel = 2.0f;
    tree.m_LengthBeyondChannel = 4.0f;

    Log log(tree, 17);
    EXPECT_EQ(log.m_pReach, &reach);
    EXPECT_EQ(log.m_pSpecies, &species);
    EXPECT_EQ(log.m_SpeciesName, "psme");
    EXPECT_FLOAT_EQ(log.m_Length, 26.0f);
    EXPECT_FLOAT_EQ(log.m_TopDia, 10.0f);
    EXPECT_FLOAT_EQ(log.m_BaseDia, 50.0f + 1.37f * 1.5f);

    // The base diameter DBH + 1.37 x taper is formed in double, 1.37 a double
    // as in the tree's own taper: in float it comes out one step higher.
    tree.m_DBH = 21.5f;
    tree.m_Taper = 1.8119192f;
    EXPECT_EQ(Log(tree, 17).m_BaseDia, 23.982328f);
    EXPECT_EQ(log.m_YrRecruited, 17);
    EXPECT_FLOAT_EQ(log.m_Position, 42.0f);
    EXPECT_FLOAT_EQ(log.m_BaseOutLength, 2.0f);
    EXPECT_FLOAT_EQ(log.m_TopOutLength, 4.0f);
    EXPECT_TRUE(log.m_InPlay);
    EXPECT_GT(log.m_ChannelVolume, 0.0f);

    const Log copy(log);
    EXPECT_NE(copy.m_LogId, log.m_LogId) << "a copy takes a new id";
    EXPECT_EQ(copy.m_ChannelVolume, log.m_ChannelVolume);
    EXPECT_EQ(copy.m_SpeciesName, "psme");
}

TEST_F(LogTest, RandomPositionOnlyWhenUnset) {
    Log placed = Make(5.0f, 12.0f, 14.0f, 0.0f, 0.0f);
    placed.m_Position = 12.0f;
    placed.SetRandomPosition();
    EXPECT_FLOAT_EQ(placed.m_Position, 12.0f);

    VariateShared shared;
    Uniform sameStream(shared, 0.0, 1.0, 2);  // UnitDraw's seed and kind
    Log unset = Make(5.0f, 12.0f, 14.0f, 0.0f, 0.0f);
    unset.SetRandomPosition();
    EXPECT_FLOAT_EQ(unset.m_Position, static_cast<float>(sameStream.Draw() * 200.0));
}

}  // namespace
}  // namespace qb
