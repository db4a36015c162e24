/*
 * Checks how dead trees get a fall angle, how a fallen stem is divided between near bank, channel
 * and far bank, and how it then becomes logs. MakeTree supplies a dead stem of chosen geometry,
 * which the tests take through ChooseFallAngle, Fall, and FallAndRecruit or AddRecruit. Random
 * outcomes are predicted with twins, generators seeded like the model's streams. Twin and model
 * must make the same draws in the same order, so an added, dropped or reordered draw in the model
 * shows up as a failure.
 */
#include "stream/TreeFall.h"

#include "core/FenlowDoc.h"
#include "core/ModelContext.h"
#include "forest/RiparianForest.h"
#include "forest/Species.h"
#include "forest/Tree.h"
#include "stream/Log.h"
#include "stream/Reach.h"
#include "stream/WoodBudget.h"

#include "TestSupport.h"
#include "WoodTestSupport.h"

#include <cmath>

namespace qb {
namespace {

class TreeFallTest : public test::ModelTest {
protected:
    TreeFallTest() {
        // The species must be in the scratch directory before the document is built, because
        // MakeTree takes its species from the document's list. The unique_ptr delays construction
        // to this body; a plain member would be built before the copy.
        scratch.CopyExampleSpecies();
        doc = std::make_unique<CFenlowDoc>();
        reach.m_Length = 200.0f;
        reach.m_Width = 8.0f;
    }
    // A dead standing tree of log height H, D m from the bank, falling at A.
    Tree MakeTree(float angle, float toBank, float logHeight) {
        Tree tree;
        tree.m_pReach = &reach;
        tree.m_pForest = &reach.m_LeftForest;
        tree.m_pSpecies = doc->m_SpeciesList[0].get();
        tree.m_Alive = false;
        tree.TreeYrDied = 0;
        // 180 degrees points straight at the channel, while 90 and 270 run along it. The distance
        // covered towards the water is the log height times the cosine of the deviation from 180.
        tree.m_TreeFallAngle = angle;
        tree.m_DistToBank = toBank;
        tree.m_LogHeight = logHeight;
        tree.m_DBH = 40.0f;
        tree.m_Taper = 1.5f;
        // Taper is the diameter gained per metre down the stem, so the base exceeds the
        // breast-height diameter by 1.37 m of taper: 40 + 1.37 x 1.5 = 42.055 cm.
        tree.m_BaseDiameter = tree.m_DBH + 1.37f * tree.m_Taper;
        tree.m_DistDownStream = 50.0f;
        return tree;
    }

    test::ScratchDirectory scratch;
    std::unique_ptr<CFenlowDoc> doc;
    Reach reach;
};

// One fall and its expected split. A stem that misses the channel reports its whole log height in
// both lengths, hence the pair 20, 20 wherever reached is false.
struct FallCase {
    const char* what;
    float angle, toBank, logHeight, width;
    bool reached;
    float toChannel, beyond;  // stem lengths to the near bank and beyond the far bank
};

TEST_F(TreeFallTest, StemGeometryAcrossTheChannel) {
    const FallCase cases[] = {
        {"straight at the channel: 5 m on the near bank, 8 in the channel, 7 beyond", 180, 5, 20, 8, true, 5, 7},
        {"at 60 degrees off: the stem reaches 10 m, short of the far bank at 13 m", 120, 5, 20, 8, true, 10, 0},
        {"the same to the other side", 240, 5, 20, 8, true, 10, 0},
        {"straight upstream never reaches the channel", 90, 5, 20, 8, false, 20, 20},
        {"straight downstream neither", 270, 5, 20, 8, false, 20, 20},
        {"away from the stream", 20, 5, 20, 8, false, 20, 20},
        {"a stem no longer than its distance to the bank", 180, 20, 20, 8, false, 20, 20},
        {"a stem shorter than its distance to the bank", 180, 25, 20, 8, false, 20, 20},
        {"an oblique stem that falls short of the bank", 100, 5, 20, 8, false, 20, 20},
        {"a zero-width channel: the stem crosses at once", 180, 5, 20, 0, true, 5, 15},
    };
    for (const FallCase& c : cases) {
        SCOPED_TRACE(c.what);
        reach.m_Width = c.width;
        Tree tree = MakeTree(c.angle, c.toBank, c.logHeight);
        // At 120 degrees the stem is 60 degrees off the straight line and meets the near bank
        // after 5 / cos 60 = 10 m; the far bank would take 13 / cos 60 = 26 m, more than the stem
        // has. At 100 degrees it gets 20 x cos 80 = 3.5 m towards a bank 5 m away and misses.
        EXPECT_EQ(Fall(tree), c.reached);
        EXPECT_NEAR(tree.m_LengthToChannel, c.toChannel, 2e-4);
        EXPECT_NEAR(tree.m_LengthBeyondChannel, c.beyond, 2e-4);
    }
}

TEST_F(TreeFallTest, FallingTreesBecomeLogsInTheChannelOrOnTheBank) {
    auto add = [this](float angle, int died) {
        doc->m_RunTrees.push_back(std::make_unique<Tree>(MakeTree(angle, 5.0f, 20.0f)));
        doc->m_RunTrees.back()->TreeYrDied = died;
        return doc->m_RunTrees.back().get();
    };
    Tree* across = add(180.0f, 3);
    Tree* away = add(45.0f, -4);   // died before the run: falls at the first chance
    Tree* later = add(180.0f, 9);  // not yet due
    // Already down, so it must be passed over. A second fall would put its log after that of the
    // tree that fell away, and the checks on the last log would fail.
    Tree* fallen = add(180.0f, 0);
    fallen->m_Standing = false;

    FallAndRecruit(*doc, 3);

    EXPECT_FALSE(across->m_Standing);
    EXPECT_TRUE(across->m_Recruited);
    EXPECT_EQ(across->m_YrTreeFell, 3);
    EXPECT_FLOAT_EQ(across->m_ChannelLength, 8.0f);
    // The channel section runs from 7 m below the 10 cm top, 10 + 1.5 x 7 = 20.5 cm, to 5 m above
    // the base, 42.055 - 7.5 = 34.555 cm. As a truncated cone 8 m long it holds about 0.486 cubic
    // metres.
    EXPECT_FLOAT_EQ(across->m_ChannelTopDiameter, 10.0f + 1.5f * 7.0f);
    EXPECT_FLOAT_EQ(across->m_ChannelBaseDiameter, across->m_BaseDiameter - 1.5f * 5.0f);
    const double top = across->m_ChannelTopDiameter, base = across->m_ChannelBaseDiameter;
    EXPECT_NEAR(across->m_ChannelVolume, 8.0 * (top * top + base * base + top * base) * 0.0000261799, 1e-6);

    EXPECT_FALSE(away->m_Standing);
    EXPECT_FALSE(away->m_Recruited);
    EXPECT_EQ(away->m_YrTreeFell, 3);
    EXPECT_EQ(away->m_ChannelVolume, 0.0f);
    EXPECT_TRUE(later->m_Standing);
    EXPECT_EQ(later->m_YrTreeFell, -1);

    // The first tree's log (whole or in impact pieces) comes first, then the
    // log of the tree that fell away from the stream, wholly on the bank.
    ASSERT_GE(doc->m_RunLogs.size(), 2u);
    const Log& onBank = *doc->m_RunLogs.back();
    EXPECT_TRUE(onBank.m_OutOfChannel);
    EXPECT_FALSE(onBank.m_InPlay);
    EXPECT_FLOAT_EQ(onBank.m_BaseOutLength, 20.0f);
    EXPECT_EQ(onBank.m_ChannelVolume, 0.0f);
    EXPECT_EQ(onBank.m_YrRecruited, 3);

    double length = 0.0;
    // Leaves out the last log, which belongs to the other tree. Broken pieces stay in the list
    // beside the pieces made from them, so adding their lengths would count the same wood twice.
    for (std::size_t i = 0; i + 1 < doc->m_RunLogs.size(); ++i) {
        const Log& piece = *doc->m_RunLogs[i];
        EXPECT_EQ(piece.m_pReach, &reach);
        EXPECT_EQ(piece.m_YrRecruited, 3);
        if (!piece.m_Broken) length += piece.m_Length;
    }
    EXPECT_NEAR(length, 20.0, 1e-4) << "impact pieces share the stem";
    EXPECT_GT(doc->m_WoodBudget.m_Recruited, 0.0) << "only the stem that reached the channel is recruited";
    EXPECT_EQ(CheckWoodBalance(*doc), "");

    // A stem that misses the channel is not broken on impact: no draw.
    add(300.0f, 4);
    const std::size_t logs = doc->m_RunLogs.size();
    const auto impactState = Random().ImpactDraw.State();
    FallAndRecruit(*doc, 4);
    ASSERT_EQ(doc->m_RunLogs.size(), logs + 1);
    EXPECT_FALSE(doc->m_RunLogs.back()->m_Broken);
    EXPECT_EQ(Random().ImpactDraw.State(), impactState);
}

// Draws ImpactDraw until its next draw gives `breaks` impact breaks; the
// twin then stands where the model stream stands.
void SkipToImpactCount(test::UniformTwin& twin, int breaks) {
    // The twin reads one value ahead, and each value with the wrong count is then drawn from the
    // model stream too. On return the twin has consumed the matching value and the model has not;
    // AddRecruit's own count draw closes that gap. The count is the draw times 5, cut to an
    // integer, so 1 break needs a value from 0.2 up to 0.4.
    double next = twin.Draw();
    while (static_cast<int>(next * 5.0) != breaks) {
        Random().ImpactDraw.Draw();
        next = twin.Draw();
    }
}

TEST_F(TreeFallTest, ImpactBreaksTheRecruitIntoPieces) {
    test::UniformTwin impact = test::ImpactTwin();
    test::NormalTwin fraction(0.6, 0.1, 21);
    // The order matters: the twins follow the draws of the 0 and 1 cases but not the later draws
    // of the 3-break case, so that one has to come last.
    for (int breaks : {0, 1, 3}) {
        SCOPED_TRACE(breaks);
        doc->m_RunLogs.clear();
        doc->m_WoodBudget = WoodBudget();
        Tree tree = MakeTree(180.0f, 5.0f, 20.0f);
        ASSERT_TRUE(Fall(tree));
        auto log = std::make_unique<Log>(tree, 0);
        const Log* recruit = log.get();
        const float volume = log->m_Volume;
        SkipToImpactCount(impact, breaks);

        if (breaks == 1) {
            // The stem has 5 m on the near bank and 7 m beyond the far bank:
            // a piece that lies wholly on one bank is not handed back.
            const double f = fraction.Draw();
            // f is the base's share of the length. With f = 0.6 the top has 8 m and the base 12 m,
            // so both extend into the channel. With f = 0.7 the top's 6 m lie wholly on the far
            // bank.
            const bool topInPlay = 20.0 * (1.0 - f) > 7.0;
            const bool baseInPlay = 20.0 * f > 5.0;
            ASSERT_TRUE(topInPlay || baseInPlay);
            // A draw chooses between the halves when both are in play. The short-circuit keeps the
            // twin from drawing otherwise, which would put it ahead of the model for the next
            // case.
            const bool keepTop = !baseInPlay || (topInPlay && impact.Draw() > 0.5);
            AddRecruit(*doc, std::move(log));
            ASSERT_EQ(doc->m_RunLogs.size(), 3u);
            EXPECT_EQ(doc->m_RunLogs[0].get(), recruit);
            EXPECT_TRUE(recruit->m_Broken);
            EXPECT_FALSE(recruit->m_InPlay);
            const Log& top = keepTop ? *doc->m_RunLogs[2] : *doc->m_RunLogs[1];
            const Log& base = keepTop ? *doc->m_RunLogs[1] : *doc->m_RunLogs[2];
            EXPECT_NEAR(top.m_Length, 20.0 * (1.0 - f), 1e-4) << "the top piece is L x (1 - f)";
            EXPECT_NEAR(base.m_Length, 20.0 * f, 1e-4);
            EXPECT_FLOAT_EQ(base.m_BaseDia, recruit->m_BaseDia);
            EXPECT_FLOAT_EQ(top.m_BaseDia, base.m_TopDia);
            EXPECT_FLOAT_EQ(base.m_BaseOutLength, 5.0f) << "the near-bank stem stays with the base";
            EXPECT_FLOAT_EQ(top.m_TopOutLength, 7.0f) << "and the stem beyond the far bank with the top";
            continue;
        }

        AddRecruit(*doc, std::move(log));
        if (breaks == 0) {
            ASSERT_EQ(doc->m_RunLogs.size(), 1u);
            EXPECT_EQ(doc->m_RunLogs[0].get(), recruit) << "an impact count of 0 leaves the log whole";
            EXPECT_TRUE(recruit->m_InPlay);
            EXPECT_FALSE(recruit->m_Broken);
            continue;
        }
        // Each break leaves the broken piece and one of its halves; the last
        // piece handed back follows.
        ASSERT_EQ(doc->m_RunLogs.size(), 2u * breaks + 1u);
        // Three breaks give 7 logs: 3 broken pieces, 3 halves set aside and the last piece handed
        // back, so 4 are unbroken.
        int broken = 0;
        double length = 0.0;
        for (const auto& piece : doc->m_RunLogs) {
            if (piece->m_Broken)
                ++broken;
            else
                length += piece->m_Length;
        }
        EXPECT_EQ(broken, breaks);
        EXPECT_NEAR(length, 20.0, 1e-4) << "the unbroken pieces make up the stem";
        EXPECT_NEAR(doc->m_WoodBudget.m_Recruited, volume, 1e-7);
        EXPECT_EQ(CheckWoodBalance(*doc), "");
    }
}

struct AngleCase {
    const char* what;
    int regime;
    float toBank;
    float mean;
    bool uniform;  // drawn from the uniform stream, else from the normal one
};

TEST_F(TreeFallTest, FallAngleByRegime) {
    const AngleCase cases[] = {
        {"random fall", 0, 5, 180, true},
        {"an unknown regime falls at random", 7, 5, 180, true},
        {"directional fall about the forest's mean", 1, 50, 150, false},
        {"both: 12 m from the bank, beyond the random-fall distance", 2, 12, 180, true},
        {"both: 8 m from the bank, within it", 2, 8, 180, false},
        {"both: exactly at the distance is within", 2, 10, 180, false},
    };
    for (const AngleCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Gives the case its own context, so the model's streams begin at their seeds as the twins
        // built next do. Draws from earlier cases would otherwise put them out of step.
        ScopedModelContext fresh;
        test::UniformTwin uniform(1.0, 360.0, 1);
        test::NormalTwin normal(c.mean, 3.0, 4);
        reach.m_LeftForest.m_FallRegime = c.regime;
        reach.m_LeftForest.m_FallMean = c.mean;
        reach.m_LeftForest.m_FallSd = 3.0f;
        Tree tree = MakeTree(-1.0f, c.toBank, 20.0f);
        EXPECT_TRUE(ChooseFallAngle(tree));
        const double expected = c.uniform ? uniform.Draw() : normal.Draw();
        EXPECT_FLOAT_EQ(tree.m_TreeFallAngle, static_cast<float>(expected));
    }
    Tree chosen = MakeTree(200.0f, 5.0f, 20.0f);
    const auto state = Random().FallAngleUniform.State();
    EXPECT_FALSE(ChooseFallAngle(chosen)) << "a tree keeps its angle";
    EXPECT_EQ(chosen.m_TreeFallAngle, 200.0f);
    EXPECT_EQ(Random().FallAngleUniform.State(), state) << "and nothing is drawn";
}

TEST_F(TreeFallTest, FallAngleClamp) {
    // The limits are not symmetrical. Values above 360 become 360, but values up to and including
    // 0.00001 become 1, so 0.00002 passes unchanged although it is below 1.
    EXPECT_EQ(ClampFallAngle(400.0), 360.0);
    EXPECT_EQ(ClampFallAngle(360.0), 360.0);
    EXPECT_EQ(ClampFallAngle(-3.0), 1.0);
    EXPECT_EQ(ClampFallAngle(0.00001), 1.0);
    EXPECT_EQ(ClampFallAngle(0.00002), 0.00002);
    EXPECT_EQ(ClampFallAngle(123.5), 123.5);

    // Through the draw: a directional fall about 400 or -3 degrees.
    reach.m_LeftForest.m_FallRegime = 1;
    reach.m_LeftForest.m_FallSd = 0.001f;
    for (const auto& [mean, clamped] : {std::pair{400.0f, 360.0f}, std::pair{-3.0f, 1.0f}}) {
        reach.m_LeftForest.m_FallMean = mean;
        Tree tree = MakeTree(0.0f, 5.0f, 20.0f);
        ChooseFallAngle(tree);
        EXPECT_EQ(tree.m_TreeFallAngle, clamped);
    }
}

TEST_F(TreeFallTest, TreesDyingInTheForestGetTheirFallAngleWhenPrepared) {
    test::UniformTwin uniform(1.0, 360.0, 1);
    Tree dying = MakeTree(-1.0f, 5.0f, 0.0f);
    dying.m_Height = 30.0f;
    dying.PrepareDeadTree();
    EXPECT_FLOAT_EQ(dying.m_TreeFallAngle, static_cast<float>(uniform.Draw()));
    EXPECT_GT(dying.m_LogHeight, 0.0f);

    Tree aimed = MakeTree(95.0f, 5.0f, 0.0f);
    aimed.m_Height = 30.0f;
    aimed.PrepareDeadTree();
    EXPECT_EQ(aimed.m_TreeFallAngle, 95.0f) << "a tree with an angle keeps it";
}

TEST_F(TreeFallTest, SourceTreesGetAnglePositionAndDistanceWhenUnset) {
    test::UniformTwin unit = test::UnitTwin();
    test::UniformTwin uniform(1.0, 360.0, 1);
    reach.m_LeftForest.m_TotalWidth = 40.0f;
    Tree unset = MakeTree(0.0f, 0.0f, 20.0f);
    unset.m_DistDownStream = 0.0f;
    PrepareSourceTree(unset);
    // Bank distance and position along the reach share the unit stream, so their order counts: the
    // first draw is scaled by the forest width of 40 m, the second by the reach length of 200 m.
    // The angle has its own stream.
    EXPECT_FLOAT_EQ(unset.m_TreeFallAngle, static_cast<float>(uniform.Draw()));
    EXPECT_FLOAT_EQ(unset.m_DistToBank, static_cast<float>(unit.Draw() * 40.0));
    EXPECT_FLOAT_EQ(unset.m_DistDownStream, static_cast<float>(unit.Draw() * 200.0));

    Tree set = MakeTree(170.0f, 3.0f, 20.0f);
    PrepareSourceTree(set);
    EXPECT_EQ(set.m_TreeFallAngle, 170.0f);
    EXPECT_EQ(set.m_DistToBank, 3.0f);
    EXPECT_EQ(set.m_DistDownStream, 50.0f);
    // Comparing the next value on both sides reveals a stray draw: had the second tree used the
    // unit stream, the model would be ahead of the twin.
    EXPECT_FLOAT_EQ(static_cast<float>(Random().UnitDraw.Draw()), static_cast<float>(unit.Draw()))
        << "a tree with everything set draws nothing";
}

}  // namespace
}  // namespace qb
