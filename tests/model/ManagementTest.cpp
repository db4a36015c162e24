// Forest management: regimes, per-plot targets, clear cuts and thinnings
// above the leave trees, planting, the management years and the error lines.

#include "ForestTestSupport.h"

#include "forest/Management.h"

#include <algorithm>
#include <vector>

namespace qb {
namespace {

class ManagementTest : public test::ForestTest {
protected:
    // A tree in the plot whose height follows its DBH (taller for larger).
    Tree& Stem(Plot& plot, float dbh, float distToBank) {
        next += 1.5f;
        return AddTree(plot, SpeciesAt(0), dbh, distToBank, next);
    }
    float next = 0.0f;  // m downstream of the last tree placed by Stem
};

TEST_F(ManagementTest, RegimesFromIntervals) {
    struct Case {
        int cut, thin, regime;
    };
    const std::vector<Case> cases = {{0, 0, 0}, {10, 0, 1}, {10, 5, 2}, {1, 1, 2},
                                     {0, 5, 0}, {-10, 0, 0}, {10, -5, 0}, {-1, -1, 0}};
    for (const Case& c : cases) EXPECT_EQ(DeriveRegime(c.cut, c.thin), c.regime) << c.cut << "/" << c.thin;
    for (int year : {0, 5, 10}) EXPECT_FALSE(IsIntervalYear(year, 0));
    EXPECT_TRUE(IsIntervalYear(0, 7));
    EXPECT_TRUE(IsIntervalYear(14, 7));
    EXPECT_FALSE(IsIntervalYear(15, 7));
}

TEST_F(ManagementTest, UnmanagedForestKeepsNoManagementSettings) {
    for (const auto& [cut, thin] : std::vector<std::pair<int, int>>{{0, 0}, {0, 5}}) {
        SCOPED_TRACE(testing::Message() << cut << "/" << thin);
        forest->m_RmaCutInterval = cut;
        forest->m_RmaThinInterval = thin;
        forest->m_RmaPlantSpecies = 3;
        forest->m_RipPlantSpecies = 2;
        forest->m_RipWidth = 30.0f;
        forest->m_RipCutBasalArea = 5.0f;
        forest->m_MaxTrees[1] = 1000;
        SetUp(10);
        EXPECT_FALSE(forest->IsManaged());
        EXPECT_EQ(forest->m_RmaRegime, 0);
        EXPECT_EQ(forest->m_RipRegime, 0);
        EXPECT_EQ(forest->m_RmaPlantSpecies, 3);
        for (float v : {forest->m_RmaWidth, forest->m_NoCutWidth, forest->m_RmaLeaveDbh, forest->m_RmaCutBasalArea,
                        forest->m_RmaThinBasalArea, forest->m_RipWidth, forest->m_RipLeaveDbh,
                        forest->m_RipCutBasalArea, forest->m_RipThinBasalArea})
            EXPECT_EQ(v, 0.0f);
        for (int v : {forest->m_RmaCutInterval, forest->m_RmaThinInterval, forest->m_RmaCutLeaveTrees,
                      forest->m_RmaThinLeaveTrees, forest->m_RmaPlantPerHa, forest->m_RipCutInterval,
                      forest->m_RipThinInterval, forest->m_RipPlantSpecies, forest->m_RipCutLeaveTrees,
                      forest->m_RipThinLeaveTrees, forest->m_RipPlantPerHa})
            EXPECT_EQ(v, 0);
        EXPECT_EQ(forest->PlotAt(0, 0)->m_MaxTreesPerPlot, 313);
        EXPECT_EQ(forest->PlotAt(1, 0)->m_MaxTreesPerPlot, 63);
        EXPECT_EQ(forest->PlotAt(0, 0)->m_RipFraction, 0.0f);
        EXPECT_EQ(forest->m_HaFactorTotal, 0.0f);
    }
}

TEST_F(ManagementTest, DefaultRequirementsBecomePerPlotTargets) {
    forest->m_RmaCutInterval = 10;
    SetUp(10);
    ASSERT_TRUE(forest->IsManaged());
    EXPECT_EQ(forest->m_RmaRegime, 1);
    const Plot& first = *forest->PlotAt(0, 1);
    EXPECT_FLOAT_EQ(first.m_RmaFraction, 0.8f);
    EXPECT_FLOAT_EQ(first.m_RmaCutMinBasalArea, 1.0f);
    EXPECT_EQ(first.m_RmaCutMinLeaveTrees, 2);  // 45 x 0.8 / 16 = 2.25
    EXPECT_FLOAT_EQ(first.m_RmaThinMinBasalArea, 1.3f);
    EXPECT_EQ(first.m_RmaThinMinLeaveTrees, 2);
    EXPECT_EQ(first.m_RmaPlantCount, 35);       // 1000 x 0.56 / 16
    EXPECT_EQ(first.m_RipPlantCount, 13);       // 1000 x 0.2 / 16 = 12.5
    EXPECT_EQ(first.m_RipCutMinLeaveTrees, 0);
    const Plot& second = *forest->PlotAt(1, 0);
    EXPECT_EQ(second.m_RmaPlantCount, 0);
    EXPECT_EQ(second.m_RipPlantCount, 63);      // 62.5

    // 75 m wide, 100 m long: 7500 m2, RMA 20 m, no-cut 6 m.
    EXPECT_FLOAT_EQ(forest->m_TotalArea, 7500.0f);
    EXPECT_FLOAT_EQ(forest->m_HaFactorTotal, 10000.0f / 7500.0f);
    EXPECT_FLOAT_EQ(forest->m_HaFactorNoCut, 10000.0f / 600.0f);
    EXPECT_FLOAT_EQ(forest->m_HaFactorPartial, 10000.0f / 1400.0f);
    EXPECT_FLOAT_EQ(forest->m_HaFactorRma, 10000.0f / 2000.0f);
    EXPECT_FLOAT_EQ(forest->m_HaFactorRip, 10000.0f / 5500.0f);
}

// The default RMA cut on the first row leaves 1.0 m2 and 2 trees: the shortest
// eligible trees, after the no-cut leave trees of at least 20 cm.
TEST_F(ManagementTest, RmaCutLeavesTheShortestEligibleTreesUntilBothRequirementsAreMet) {
    forest->m_RmaCutInterval = 10;
    SetUp(10);
    struct Case {
        const char* what;
        std::vector<float> noCutDbh;  // trees 3 m from the bank
        std::vector<float> cutDbh;    // eligible trees expected cut
    };
    // Eligible trees of 60..68 cm hold 0.28, 0.30, 0.32, 0.34 and 0.36 m2.
    const std::vector<Case> cases = {
        {"no no-cut trees: four shortest reach 1.0 m2", {}, {68.0f}},
        {"two no-cut leave trees of 40 cm count", {40.0f, 40.0f}, {66.0f, 68.0f}},
        {"no-cut trees below the leave DBH do not count", {15.0f, 15.0f}, {68.0f}},
        {"no-cut trees already meet both", {80.0f, 80.0f}, {60.0f, 62.0f, 64.0f, 66.0f, 68.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Plot& plot = *forest->PlotAt(0, 0);
        plot.DeleteTrees();
        next = 0.0f;
        std::vector<Tree*> eligible;
        for (float dbh : {64.0f, 60.0f, 68.0f, 62.0f, 66.0f}) eligible.push_back(&Stem(plot, dbh, 12.0f));
        std::vector<Tree*> untouchable = {&Stem(plot, 15.0f, 10.0f),   // below the leave DBH
                                          &Stem(plot, 90.0f, 22.0f)};  // beyond the RMA
        for (float dbh : c.noCutDbh) untouchable.push_back(&Stem(plot, dbh, 6.0f));  // at the no-cut width

        plot.ClearCut(4, 1);
        for (const Tree* t : eligible) {
            const bool expectCut = std::find(c.cutDbh.begin(), c.cutDbh.end(), t->m_DBH) != c.cutDbh.end();
            EXPECT_EQ(t->m_Cut, expectCut) << t->m_DBH;
            EXPECT_EQ(t->m_Alive, !expectCut) << t->m_DBH;
            EXPECT_EQ(t->m_Standing, !expectCut) << t->m_DBH;
            EXPECT_EQ(t->TreeYrDied, expectCut ? 4 : -1) << t->m_DBH;
        }
        for (const Tree* t : untouchable) EXPECT_TRUE(t->m_Alive) << t->m_DBH;
        EXPECT_EQ(plot.m_LeaveCount, c.noCutDbh.empty() || c.noCutDbh[0] < 20.0f ? 0 : 2);
        // The stand totals no longer count the cut trees.
        double basalArea = 0.0;
        for (const Tree* t : plot.m_Trees)
            if (t->m_Alive) basalArea += t->m_BasalArea;
        EXPECT_NEAR(plot.m_BasalAreaSum, basalArea, 1e-5);
    }
}

TEST_F(ManagementTest, PlantingFillsThePartialCutPartWithTheChosenSpecies) {
    forest->m_RmaCutInterval = 10;
    forest->m_RmaPlantSpecies = 3;
    SetUp(10);
    Plot& plot = *forest->PlotAt(0, 2);
    plot.Plant(0, 1);
    ASSERT_EQ(plot.m_Trees.Count(), 35u);
    for (const Tree* t : plot.m_Trees) {
        EXPECT_EQ(t->species, "THPL");
        EXPECT_EQ(t->m_SpeciesNumber, 3);
        EXPECT_EQ(t->m_YearEstablished, 0);
        EXPECT_EQ(t->m_GrowthStartYear, SpeciesAt(2).SapLagTime);
        EXPECT_GT(t->m_DistToBank, 6.0f);
        EXPECT_LE(t->m_DistToBank, 20.0f);
        EXPECT_GE(t->m_DistDownStream, 50.0f);
        EXPECT_LT(t->m_DistDownStream, 75.0f);
        EXPECT_GT(t->m_Height, 1.37f);
        EXPECT_EQ(t->RipZone, 1);
    }
    EXPECT_GT(plot.m_Lai, 0.0f);

    // RIP planting in the second row: 63 trees beyond 25 m.
    Plot& rip = *forest->PlotAt(1, 0);
    rip.Plant(0, 2);
    EXPECT_EQ(rip.m_Trees.Count(), 63u);
    for (const Tree* t : rip.m_Trees) EXPECT_GT(t->m_DistToBank, 25.0f);
}

TEST_F(ManagementTest, PlantingSpeciesIsTheLastOfTheFirstFourWithTheNumber) {
    struct Case {
        const char* what;
        std::vector<int> numbers;  // species numbers loaded, in order
        int wanted;
        int planted;               // index of the species planted, -1 none
    };
    const std::vector<Case> cases = {
        {"a match", {1, 2, 3, 4}, 3, 2},
        {"the last match of the first four", {2, 5, 5, 1}, 5, 2},
        {"no match: the first species", {1, 2, 3, 4}, 9, 0},
        {"a match beyond the fourth does not count", {1, 2, 3, 4, 7}, 7, 0},
        {"fewer than four loaded", {6, 7}, 8, 0},
        {"none loaded: nothing planted", {}, 1, -1},
    };
    forest->m_RmaCutInterval = 10;
    SetUp(10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::unique_ptr<Species>> species;
        for (std::size_t i = 0; i < c.numbers.size(); ++i)
            species.push_back(test::LabSpecies(std::string("S").append(std::to_string(i)), c.numbers[i], 5, 1));
        UseLabSpecies(std::move(species));
        FlatGrowthIndex(10);
        forest->m_RmaPlantSpecies = c.wanted;
        Plot& plot = *forest->PlotAt(0, 0);
        plot.DeleteTrees();
        plot.m_RmaPlantCount = 3;
        plot.Plant(0, 1);
        if (c.planted < 0) {
            EXPECT_EQ(plot.m_Trees.Count(), 0u);
            continue;
        }
        ASSERT_EQ(plot.m_Trees.Count(), 3u);
        EXPECT_EQ(plot.m_Trees[0]->m_pSpecies, &SpeciesAt(static_cast<std::size_t>(c.planted)));
    }
}

TEST_F(ManagementTest, CutAndThinYearsOfRegimeTwo) {
    forest->m_RmaCutInterval = 10;
    forest->m_RmaThinInterval = 5;
    forest->m_RmaWidth = 25.0f;  // the first row wholly partial cut
    forest->m_NoCutWidth = 0.0f;
    forest->m_RmaThinBasalArea = 0.0f;  // a thinning cuts every eligible tree
    forest->m_RmaThinLeaveTrees = 0;
    SetUp(30);
    ASSERT_EQ(forest->m_RmaRegime, 2);
    std::vector<int> cuts, thins;
    for (int year = 0; year <= 30; ++year) {
        Plot& plot = *forest->PlotAt(0, 0);
        plot.DeleteTrees();
        next = 0.0f;
        Tree& big = Stem(plot, 50.0f, 12.0f);
        plot.ManageRma(year);
        if (plot.m_Trees.Count() > 1) cuts.push_back(year);  // a cut year plants
        if (big.m_Cut) thins.push_back(year);
    }
    EXPECT_EQ(cuts, (std::vector<int>{0, 10, 20, 30}));
    EXPECT_EQ(thins, (std::vector<int>{5, 15, 25}));
}

TEST_F(ManagementTest, RipCutsAgainstTheirRequirements) {
    forest->m_RipCutInterval = 10;
    forest->m_RipLeaveDbh = 25.0f;
    SetUp(10);
    for (const int required : {0, 5}) {
        SCOPED_TRACE(required);
        Plot& plot = *forest->PlotAt(1, 0);
        plot.DeleteTrees();
        next = 0.0f;
        std::vector<Tree*> eligible = {&Stem(plot, 30.0f, 30.0f), &Stem(plot, 40.0f, 35.0f),
                                       &Stem(plot, 50.0f, 40.0f)};
        Tree& small = Stem(plot, 20.0f, 45.0f);
        plot.m_RipCutMinBasalArea = 0.0f;
        plot.m_RipCutMinLeaveTrees = required;
        plot.ClearCut(0, 2);
        for (const Tree* t : eligible) EXPECT_EQ(t->m_Cut, required == 0) << t->m_DBH;
        EXPECT_TRUE(small.m_Alive);
    }
}

// Trees of equal height keep their list order in the sort, so the cut is the
// same on every platform: the walk from the shortest leaves the later tree.
TEST_F(ManagementTest, EqualHeightsAreCutInListOrder) {
    forest->m_RipCutInterval = 10;
    SetUp(10);
    Plot& plot = *forest->PlotAt(1, 0);
    Tree& first = Stem(plot, 40.0f, 30.0f);
    Tree& taller = Stem(plot, 60.0f, 32.0f);
    Tree& second = Stem(plot, 40.0f, 34.0f);
    plot.m_RipCutMinBasalArea = 0.0f;
    plot.m_RipCutMinLeaveTrees = 1;
    plot.ClearCut(0, 2);
    EXPECT_TRUE(first.m_Cut);
    EXPECT_TRUE(taller.m_Cut);
    EXPECT_FALSE(second.m_Cut);
    const std::vector<const Tree*> order(plot.m_Trees.begin(), plot.m_Trees.end());
    EXPECT_EQ(order, (std::vector<const Tree*>{&taller, &first, &second}));
}

TEST_F(ManagementTest, PlotWhollyInTheNoCutWidthIsNeverCutNorPlanted) {
    forest->m_RmaCutInterval = 10;
    forest->m_RmaWidth = 30.0f;
    forest->m_NoCutWidth = 25.0f;
    SetUp(10);
    Plot& plot = *forest->PlotAt(0, 0);
    ASSERT_FLOAT_EQ(plot.m_NoCutFraction, 1.0f);
    ASSERT_FLOAT_EQ(plot.m_PartialCutFraction, 0.0f);
    Tree& big = Stem(plot, 80.0f, 20.0f);
    plot.m_RmaCutMinBasalArea = 0.0f;
    plot.m_RmaCutMinLeaveTrees = 0;
    plot.StepPlot(0);
    EXPECT_FALSE(big.m_Cut);
    for (const Tree* t : plot.m_Trees) EXPECT_FALSE(t->m_Cut);
    // Natural regeneration of the no-cut part refilled the bare plot. Nothing
    // was planted: a planting here would put its trees at the plot's far
    // edge, 25 m from the bank.
    EXPECT_GT(plot.m_Trees.Count(), 1u);
    for (const Tree* t : plot.m_Trees) EXPECT_LT(t->m_DistToBank, 25.0f);
}

// A no-cut strip narrower than the plot is only the strip: the trees beyond
// it are cut and planted, and the strip's densities are per its own area.
TEST_F(ManagementTest, NoCutStripInsideTheRmaIsOnlyTheStrip) {
    forest->m_RmaCutInterval = 10;
    forest->m_RmaWidth = 30.0f;
    forest->m_NoCutWidth = 10.0f;
    SetUp(10);
    Plot& plot = *forest->PlotAt(0, 0);
    ASSERT_FLOAT_EQ(plot.m_NoCutFraction, 0.4f);
    ASSERT_FLOAT_EQ(plot.m_PartialCutFraction, 0.6f);
    Tree& inStrip = Stem(plot, 80.0f, 5.0f);
    Tree& beyond = Stem(plot, 80.0f, 20.0f);
    plot.m_RmaCutMinBasalArea = 0.0f;
    plot.m_RmaCutMinLeaveTrees = 0;

    plot.UpdateCanopy();
    EXPECT_NEAR(plot.m_BiomassNoCutPerHa, inStrip.m_Biomass * 16.0 / 0.4, 1e-3 * plot.m_BiomassNoCutPerHa)
        << "the strip's biomass per hectare of the strip";

    const std::uint32_t before = plot.m_Trees.Count();
    plot.StepPlot(0);
    EXPECT_FALSE(inStrip.m_Cut);
    EXPECT_TRUE(beyond.m_Cut);
    std::size_t planted = 0;
    for (std::uint32_t i = before; i < plot.m_Trees.Count(); ++i) {
        const Tree* t = plot.m_Trees[i];
        if (t->m_DistToBank > 10.0f) ++planted;
        EXPECT_LE(t->m_DistToBank, 25.0f);
    }
    EXPECT_GT(planted, 0u) << "the partial-cut part of the plot is planted";
}

TEST_F(ManagementTest, ZonesOtherThanOneAndTwoWriteTheirErrorLine) {
    forest->m_RmaCutInterval = 10;
    SetUp(10);
    Plot& plot = *forest->PlotAt(0, 0);
    Tree& big = Stem(plot, 80.0f, 12.0f);
    plot.m_RmaCutMinLeaveTrees = 0;
    plot.m_RmaCutMinBasalArea = 0.0f;
    Tree& small = Stem(plot, 15.0f, 14.0f);
    // A cut or thinning sorts the trees tallest first before it looks at the zone.
    const auto shortestFirst = [&] {
        plot.m_Trees.Clear();
        plot.m_Trees.Add(&small);
        plot.m_Trees.Add(&big);
    };
    struct Case {
        void (Plot::*step)(int, int);
        const char* line;
    };
    const std::vector<Case> cases = {
        {&Plot::ClearCut, "Plot::ClearCut - ERROR in the default of the switch statements!!!!\n"},
        {&Plot::Thin, "Plot::Thin - ERROR in the default of the switch statements!!!!\n"},
        {&Plot::Plant, "PlOT:: ERROR - in Plant - in default\n"},
    };
    for (const Case& c : cases) {
        for (int zone : {0, 3}) {
            shortestFirst();
            testing::internal::CaptureStdout();
            (plot.*c.step)(0, zone);
            EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
            if (c.step != &Plot::Plant) {
                EXPECT_EQ(plot.m_Trees[0], &big) << c.line;
            }
        }
    }
    EXPECT_TRUE(big.m_Alive);
    EXPECT_TRUE(small.m_Alive);
    EXPECT_EQ(plot.m_Trees.Count(), 2u);
}

TEST_F(ManagementTest, RegimeOnAZeroIntervalNeverManages) {
    forest->m_RmaCutInterval = 10;
    SetUp(10);
    // Intervals edited to 0 after the set-up: no year is a management year.
    forest->m_RmaRegime = 2;
    forest->m_RmaCutInterval = 0;
    forest->m_RmaThinInterval = 0;
    forest->m_RipRegime = 2;
    forest->m_RipCutInterval = 0;
    Plot& plot = *forest->PlotAt(0, 0);
    Tree& big = Stem(plot, 80.0f, 12.0f);
    for (int year = 0; year < 3; ++year) plot.Manage(year);
    EXPECT_TRUE(big.m_Alive);
    // Only the no-cut part regenerated: no planting in the partial-cut part.
    for (const Tree* t : plot.m_Trees) {
        if (t == &big) continue;
        EXPECT_LE(t->m_DistToBank, 6.0f);
    }
}

}  // namespace
}  // namespace qb
