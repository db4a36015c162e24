// The gap-model plot: canopy, crowding, regeneration passes, sapling
// establishment and its draws, tree placement and spacing, mortality and the
// dead trees handed to the fall, stand values and the purge.

#include "ForestTestSupport.h"

#include <cmath>
#include <vector>

namespace qb {
namespace {

class PlotTest : public test::ForestTest {
protected:
    PlotTest() {
        SetUp(20);
        plot = forest->PlotAt(0, 0);
    }

    // Lab species only, with a flat growth index.
    void UseLab(std::vector<std::unique_ptr<Species>> species) {
        UseLabSpecies(std::move(species));
        FlatGrowthIndex(20);
    }

    // A species kept by the test for trees that only give shade.
    Species& Shader(float leafArea) {
        shaders.push_back(test::LabSpecies("SHD", 9, 5, 0, leafArea));
        return *shaders.back();
    }

    std::vector<std::unique_ptr<Species>> shaders;
    Plot* plot = nullptr;
};

TEST_F(PlotTest, EmptyPlotHasNoCanopyFullCrowdingAndShadeClassOne) {
    ASSERT_NE(plot, nullptr);
    plot->Grow(0);
    plot->UpdateLeafAreaIndex();
    EXPECT_EQ(plot->m_Lai, 0.0f);
    EXPECT_EQ(Plot::ShadeClass(plot->m_Lai), 1);
    EXPECT_EQ(plot->m_Crowding, 1.0f);

    const std::vector<std::pair<float, int>> classes = {{0.0f, 1}, {3.0f, 1}, {3.01f, 2}, {5.0f, 2}, {5.5f, 3},
                                                        {8.0f, 3}, {10.0f, 4}, {10.01f, 5}, {30.0f, 5}};
    for (const auto& [lai, shadeClass] : classes) EXPECT_EQ(Plot::ShadeClass(lai), shadeClass) << lai;
}

// With a sapling leaf area index of 0.3, passes of at most one sapling go on
// until four saplings stand: 0.9 is short of 1, 1.2 is not.
TEST_F(PlotTest, RegenerationPassesStopOnceTheNewSaplingsReachLaiOne) {
    std::vector<std::unique_ptr<Species>> species;
    species.push_back(test::LabSpecies("TOL", 1, 5, 1, 187.5f));
    UseLab(std::move(species));
    plot->Regenerate(0, kWholePlot);
    ASSERT_EQ(plot->m_Trees.Count(), 4u);
    EXPECT_NEAR(plot->m_Lai, 1.2f, 1e-6f);
    for (const Tree* tree : plot->m_Trees) {
        EXPECT_EQ(tree->species, "TOL");
        EXPECT_EQ(tree->m_SpeciesNumber, 1);
        EXPECT_EQ(tree->m_YearEstablished, 0);
        EXPECT_EQ(tree->m_pPlot, plot);
        EXPECT_EQ(tree->RipZone, 1);
        EXPECT_GE(tree->m_DBH, 5.0f);
        EXPECT_LE(tree->m_DBH, 10.0f);
    }
}

// Species that never establish (moisture term 0) cost one draw per species and
// pass: the draws count the passes and the species walked.
TEST_F(PlotTest, RegenerationWalksFourSpeciesSlotsAndAtMostFiftyPasses) {
    struct Case {
        const char* what;
        float shadeLai;                 // leaf area index of the trees already there
        std::vector<int> tolerances;    // species loaded, in list order
        int draws;
    };
    const std::vector<Case> cases = {
        {"bare plot: 50 passes of both species", 0.0f, {5, 1}, 100},
        {"LAI 1.2 already: one pass", 1.2f, {5, 1}, 2},
        {"shade class 2 leaves out the intolerant species", 3.5f, {5, 1}, 1},
        {"only the first four of five species", 0.0f, {5, 5, 5, 5, 5}, 200},
        {"one species loaded", 0.0f, {2}, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::unique_ptr<Species>> species;
        for (int tolerance : c.tolerances) {
            species.push_back(test::LabSpecies("DRY", 1, tolerance, 5));
            species.back()->Water_a = 5;  // the plot's moisture stress: no establishment
            species.back()->Water_b = 7;
        }
        UseLab(std::move(species));
        plot->DeleteTrees();
        if (c.shadeLai > 0.0f) AddTree(*plot, Shader(c.shadeLai * 625.0f), 30.0f, 10.0f, 10.0f);

        const std::int32_t before = PlotDraw().State();
        plot->Regenerate(3, kWholePlot);
        EXPECT_EQ(test::DrawsBetween(before, PlotDraw()), c.draws);
        EXPECT_EQ(plot->m_Trees.Count(), c.shadeLai > 0.0f ? 1u : 0u);
    }
}

TEST_F(PlotTest, SaplingCountGatesAndDrawsInOrder) {
    struct Case {
        const char* what;
        int mode;
        int elevation;     // of the reach, m
        float tgi;         // growth index of the year
        float stress;      // PMS of the sub-zone
        int tolerance;
        int draws;         // PlotUnitDraw draws made
    };
    // Degree-day factor 0.75 at a growth index of 1000; 1 at 1500.
    const std::vector<Case> cases = {
        {"above its elevation range", kWholePlot, 2500, 1500.0f, 5.0f, 5, 0},
        {"growth index below DDMin", kWholePlot, 300, 400.0f, 5.0f, 5, 0},
        {"growth index above DDMax", kWholePlot, 300, 2600.0f, 5.0f, 5, 0},
        {"moisture stress at WMIN", kWholePlot, 300, 1500.0f, 10.0f, 5, 0},
        {"moisture term 0", kWholePlot, 300, 1500.0f, 0.0f, 5, 1},
        {"tolerant, favourable year", kWholePlot, 300, 1500.0f, 5.0f, 5, 2},
        {"intolerant, year factor 0.75", kWholePlot, 300, 1000.0f, 5.0f, 1, -1},
        {"no-cut part", kNoCutPart, 300, 1500.0f, 5.0f, 5, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::unique_ptr<Species>> species;
        species.push_back(test::LabSpecies("LAB", 1, c.tolerance, 40));
        UseLab(std::move(species));
        doc->m_TgiByYear[5] = c.tgi;
        SpeciesAt(0).BuildDegreeDayFactors(21);
        reach->m_Elevation = c.elevation;
        forest->m_Pms[0] = c.stress;
        plot->m_NoCutFraction = 0.4f;
        plot->m_LaiNoCut = 0.0f;

        // What the stream will draw: the establishment test, the no-cut test
        // (mode 3 only), then the share of the maximum.
        test::UniformPeek next(PlotDraw());
        const double favour = c.draws == 1 ? 0.0 : (c.tgi == 1000.0f ? 0.75 : 1.0);
        const double u1 = next.Draw();
        int expected = 0;
        int draws = c.draws;
        if (draws < 0) {
            draws = 1;
            if (u1 <= favour) {
                const double u2 = c.mode == kNoCutPart ? next.Draw() : 0.0;
                draws += c.mode == kNoCutPart ? 1 : 0;
                if (u2 <= 0.4) {
                    const double u3 = next.Draw();
                    ++draws;
                    expected = static_cast<int>(std::floor(40.0 * u3 * (c.tolerance >= 3 ? 1.0 : favour) + 0.5));
                }
            }
        } else if (draws == 2) {
            expected = static_cast<int>(std::floor(40.0 * next.Draw() + 0.5));
        }

        const std::int32_t before = PlotDraw().State();
        EXPECT_EQ(plot->SaplingCount(SpeciesAt(0), c.mode, 5), expected);
        EXPECT_EQ(test::DrawsBetween(before, PlotDraw()), draws);
    }
}

TEST_F(PlotTest, NewPositionsFallInTheirPartOfThePlot) {
    Plot& p = *forest->PlotAt(1, 2);
    p.m_RmaFraction = 0.8f;
    p.m_NoCutFraction = 0.24f;
    p.m_PartialCutFraction = 0.56f;
    p.m_RipFraction = 0.2f;
    const std::vector<std::pair<int, std::pair<double, double>>> modes = {
        {kWholePlot, {24.999, 0.0}},          // across = u1 x span + offset
        {kPartialCutPart, {24.999 * 0.56, 6.0}},
        {kRipPart, {24.999 * 0.2, 20.0}},
        {kNoCutPart, {0.24 * 25.0, 0.0}},
    };
    for (const auto& [mode, across] : modes) {
        SCOPED_TRACE(mode);
        test::UniformPeek next(PlotDraw());
        const double u1 = next.Draw();
        const double u2 = next.Draw();
        Tree tree;
        p.MakeNewPosition(tree, mode);
        EXPECT_NEAR(tree.m_DistToBank, 25.0 + across.second + u1 * across.first, 1e-4);
        EXPECT_NEAR(tree.m_DistDownStream, 50.0 + 24.999 * u2, 1e-4);
    }

    Tree tree;
    tree.m_DistToBank = 3.0f;
    tree.m_DistDownStream = 4.0f;
    const std::int32_t before = PlotDraw().State();
    testing::internal::CaptureStdout();
    p.MakeNewPosition(tree, 4);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Plot::Error in MakeNewPosition - in default case.\n");
    EXPECT_EQ(tree.m_DistToBank, 3.0f);
    EXPECT_EQ(tree.m_DistDownStream, 4.0f);
    EXPECT_EQ(test::DrawsBetween(before, PlotDraw()), 0);
}

TEST_F(PlotTest, StockingCountsLivingOrStandingTreesOnly) {
    struct Case {
        int living, deadStanding, deadFallen;
        bool placed;
    };
    const std::vector<Case> cases = {{3, 0, 0, false}, {2, 1, 0, false}, {2, 0, 5, true}, {0, 0, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.living << " living, " << c.deadStanding << " dead standing, "
                                        << c.deadFallen << " dead fallen");
        plot->DeleteTrees();
        plot->m_MaxTreesPerPlot = 3;
        float x = 1.0f;
        for (int i = 0; i < c.living + c.deadStanding + c.deadFallen; ++i, x += 3.0f) {
            Tree& t = AddTree(*plot, SpeciesAt(0), 20.0f, x, 1.0f);
            t.m_Alive = i < c.living;
            t.m_Standing = i < c.living + c.deadStanding;
        }
        const std::int32_t before = PlotDraw().State();
        Tree candidate;
        EXPECT_EQ(plot->TryPlace(candidate, kWholePlot), c.placed);
        if (!c.placed) {
            EXPECT_EQ(test::DrawsBetween(before, PlotDraw()), 0);
        }
        EXPECT_EQ(plot->m_StemCount, c.living + c.deadStanding);
    }
}

TEST_F(PlotTest, TreesStandAtLeastOneMetreApart) {
    // A neighbour exactly 1.0 m from the first candidate position lets it stand there.
    for (const double offset : {1.0, 0.99}) {
        SCOPED_TRACE(offset);
        plot->DeleteTrees();
        test::UniformPeek next(PlotDraw());
        const float across = static_cast<float>(next.Draw() * 24.999);
        const float along = static_cast<float>(24.999 * next.Draw());
        // Taking 1 from a float of at least 1 is exact.
        const bool shiftAcross = across >= 1.0f;
        const float x = shiftAcross ? static_cast<float>(across - offset) : across;
        const float y = shiftAcross ? along : static_cast<float>(along - offset);
        const double gap = std::hypot(static_cast<double>(x) - across, static_cast<double>(y) - along);
        ASSERT_EQ(gap == 1.0, offset == 1.0);
        AddTree(*plot, SpeciesAt(0), 20.0f, x, y);

        const std::int32_t before = PlotDraw().State();
        Tree candidate;
        ASSERT_TRUE(plot->TryPlace(candidate, kWholePlot));
        EXPECT_EQ(test::DrawsBetween(before, PlotDraw()) == 2, offset == 1.0);
        const double dx = static_cast<double>(candidate.m_DistToBank) - x;
        const double dy = static_cast<double>(candidate.m_DistDownStream) - y;
        EXPECT_GE(std::sqrt(dx * dx + dy * dy), 1.0);
    }

    // A full plot placed tree by tree: every pair at least 1 m apart, every
    // tree inside the plot, up to the tree limit.
    plot->DeleteTrees();
    plot->m_MaxTreesPerPlot = 313;
    int placed = 0;
    for (int i = 0; i < 400; ++i) {
        Tree tree;
        if (plot->TryPlace(tree, kWholePlot)) {
            plot->AddTree(tree);
            ++placed;
        }
    }
    EXPECT_EQ(placed, 313);
    for (std::uint32_t i = 0; i < plot->m_Trees.Count(); ++i) {
        const Tree& a = *plot->m_Trees[i];
        EXPECT_GT(a.m_DistToBank, 0.0f);
        EXPECT_LT(a.m_DistToBank, 25.0f);
        EXPECT_GT(a.m_DistDownStream, 0.0f);
        EXPECT_LT(a.m_DistDownStream, 25.0f);
        for (std::uint32_t j = 0; j < i; ++j) {
            const Tree& b = *plot->m_Trees[j];
            const double dx = static_cast<double>(a.m_DistToBank) - b.m_DistToBank;
            const double dy = static_cast<double>(a.m_DistDownStream) - b.m_DistDownStream;
            ASSERT_GE(std::sqrt(dx * dx + dy * dy), 1.0) << i << " " << j;
        }
    }
}

TEST_F(PlotTest, CrowdedPlotGivesUpAfter101Attempts) {
    // Trees 0.9 m apart over the whole plot leave no spot 1 m from all of them.
    plot->m_MaxTreesPerPlot = 1000;
    for (int i = 0; i < 29; ++i)
        for (int j = 0; j < 29; ++j) {
            Tree tree;
            tree.m_DistToBank = 0.9f * static_cast<float>(i);
            tree.m_DistDownStream = 0.9f * static_cast<float>(j);
            plot->AddTree(tree);
        }
    const std::int32_t before = PlotDraw().State();
    Tree candidate;
    EXPECT_FALSE(plot->TryPlace(candidate, kWholePlot));
    EXPECT_EQ(test::DrawsBetween(before, PlotDraw()), 2 * 101);
}

TEST_F(PlotTest, CanopySumsTheLeafAreaOfClearlyTallerLivingTrees) {
    Species& s = SpeciesAt(0);
    Tree& tall = AddTree(*plot, s, 60.0f, 2.0f, 2.0f);
    Tree& deadTall = AddTree(*plot, s, 80.0f, 5.0f, 5.0f);
    deadTall.m_Alive = false;
    // Almost as tall as `tall`: within 0.1 m, so not shaded by it.
    Tree& near = AddTree(*plot, s, 59.9f, 8.0f, 8.0f);
    ASSERT_LT(tall.m_Height - near.m_Height, 0.1f);
    ASSERT_GT(tall.m_Height - near.m_Height, 0.0f);
    Tree& twinA = AddTree(*plot, s, 20.0f, 11.0f, 11.0f);
    Tree& twinB = AddTree(*plot, s, 20.0f, 14.0f, 14.0f);
    Tree& low = AddTree(*plot, s, 10.0f, 17.0f, 17.0f);

    plot->UpdateCanopy();
    const std::vector<const Tree*> order(plot->m_Trees.begin(), plot->m_Trees.end());
    EXPECT_EQ(order, (std::vector<const Tree*>{&deadTall, &tall, &near, &twinA, &twinB, &low}));
    EXPECT_EQ(tall.m_LaiAbove, 0.0f);
    EXPECT_EQ(near.m_LaiAbove, 0.0f);
    const float both = tall.m_LaiShare + near.m_LaiShare;
    EXPECT_FLOAT_EQ(twinA.m_LaiAbove, both);
    EXPECT_FLOAT_EQ(twinB.m_LaiAbove, both);  // not shaded by its twin
    EXPECT_FLOAT_EQ(low.m_LaiAbove, both + twinA.m_LaiShare + twinB.m_LaiShare);
    EXPECT_LE(low.m_LightFactor, twinA.m_LightFactor);
    EXPECT_FLOAT_EQ(plot->m_BiomassPerHa,
                    16.0f * (tall.m_Biomass + near.m_Biomass + twinA.m_Biomass + twinB.m_Biomass + low.m_Biomass));
    EXPECT_FLOAT_EQ(plot->m_Biomass10PerHa, plot->m_BiomassPerHa);
}

TEST_F(PlotTest, NoCutCanopyCountsOnlyNoCutTreesPerNoCutFraction) {
    forest->m_pStats->m_Managed = true;
    forest->m_NoCutWidth = 6.0f;
    plot->m_NoCutFraction = 0.24f;
    Species& s = SpeciesAt(0);
    Tree& tallOut = AddTree(*plot, s, 60.0f, 10.0f, 2.0f);
    Tree& tallIn = AddTree(*plot, s, 50.0f, 3.0f, 2.0f);
    Tree& lowIn = AddTree(*plot, s, 15.0f, 5.0f, 9.0f);
    Tree& lowOut = AddTree(*plot, s, 15.0f, 12.0f, 9.0f);
    plot->UpdateCanopy();
    EXPECT_FLOAT_EQ(lowIn.m_LaiAboveNoCut, tallIn.m_LaiShare / 0.24f);
    EXPECT_FLOAT_EQ(lowIn.m_LaiAbove, tallIn.m_LaiShare + tallOut.m_LaiShare);
    EXPECT_EQ(lowOut.m_LaiAboveNoCut, 0.0f);
    EXPECT_EQ(tallIn.m_LaiAboveNoCut, 0.0f);
    EXPECT_FLOAT_EQ(plot->m_BiomassNoCutPerHa, 16.0f * (tallIn.m_Biomass + lowIn.m_Biomass) / 0.24f);
    EXPECT_NE(lowIn.m_LightFactorNoCut, 0.0f);
}

TEST_F(PlotTest, CrowdingFollowsBiomassAgainstTheSubZoneMaximum) {
    AddTree(*plot, SpeciesAt(0), 50.0f, 10.0f, 10.0f);
    plot->UpdateCanopy();
    const double perHa = plot->m_BiomassPerHa;  // kg/ha
    ASSERT_GT(perHa, 0.0);
    const std::vector<std::pair<double, float>> cases = {
        {0.0, 0.0f},                             // a plot that may hold no biomass grows none
        {perHa / 1000.0 * 2.0, 0.5f},            // half its maximum
        {perHa / 1000.0 / 2.0, 0.0f},            // beyond it: never negative
        {perHa / 1000.0 * 4.0, 0.75f},
    };
    for (const auto& [maxBiomass, crowding] : cases) {
        forest->m_MaxBiomass[0] = static_cast<float>(maxBiomass);
        plot->m_NoCutFraction = 0.5f;
        plot->m_BiomassNoCutPerHa = static_cast<float>(perHa);
        plot->UpdateCrowding();
        EXPECT_NEAR(plot->m_Crowding, crowding, 1e-6f) << maxBiomass;
        EXPECT_NEAR(plot->m_CrowdingNoCut, crowding, 1e-6f) << maxBiomass;
    }
}

TEST_F(PlotTest, GrowthWaitsForTheLagAndForAYearInTheDegreeDayRange) {
    Tree& grows = AddTree(*plot, SpeciesAt(0), 20.0f, 5.0f, 5.0f);
    Tree& lagging = AddTree(*plot, SpeciesAt(0), 20.0f, 15.0f, 15.0f);
    lagging.m_GrowthStartYear = 3;
    plot->Grow(2);
    EXPECT_GT(grows.m_DBH, 20.0f);
    EXPECT_EQ(lagging.m_DBH, 20.0f);

    doc->m_TgiByYear[4] = static_cast<float>(SpeciesAt(0).DDMin - 1);
    SpeciesAt(0).BuildDegreeDayFactors(21);
    const float before = grows.m_DBH;
    plot->Grow(4);
    EXPECT_EQ(grows.m_DBH, before);
}

TEST_F(PlotTest, DeadTreesThatCanReachTheStreamAreHandedToTheFall) {
    struct Case {
        const char* what;
        int mirror;
        int singleRunDone;
        bool monteCarlo;
        std::size_t runTrees, killedTrees;
    };
    const std::vector<Case> cases = {
        {"own bank only", 0, 0, false, 1, 0},
        {"mirrored to the right bank", 1, 0, false, 2, 0},
        {"single run: recorded", 1, 1, false, 2, 2},
        {"Monte Carlo after a single run: not recorded", 1, 1, true, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::unique_ptr<Species>> species;
        species.push_back(test::LabSpecies("DIE", 1, 5, 0));
        species.back()->AgeMax = 1;  // every tree dies in its first mortality step
        species.back()->UpdateSurvival();
        UseLab(std::move(species));
        doc->m_RunTrees.clear();
        reach->m_KilledTrees.clear();
        reach->m_Length = 90.0f;
        forest->m_TotalWidth = 60.0f;
        reach->m_MirrorForest = c.mirror;
        doc->m_SingleRunDone = c.singleRunDone;
        doc->m_MonteCarloRunning = c.monteCarlo;

        Plot& last = *forest->PlotAt(2, 3);  // 50-75 m from the bank, 75-100 m downstream
        last.DeleteTrees();
        Tree& handed = AddTree(last, SpeciesAt(0), 10.0f, 60.0f, 90.0f);
        Tree& small = AddTree(last, SpeciesAt(0), 9.9f, 55.0f, 80.0f);
        Tree& beyondWidth = AddTree(last, SpeciesAt(0), 30.0f, 60.5f, 80.0f);
        Tree& beyondReach = AddTree(last, SpeciesAt(0), 30.0f, 52.0f, 90.5f);
        last.ApplyMortality(7);

        for (const Tree* t : last.m_Trees) {
            EXPECT_FALSE(t->m_Alive);
            EXPECT_FALSE(t->m_Standing);
            EXPECT_EQ(t->TreeYrDied, 7);
        }
        for (const Tree* t : {&small, &beyondWidth, &beyondReach}) EXPECT_FALSE(t->m_Recruited);

        ASSERT_EQ(doc->m_RunTrees.size(), c.runTrees);
        const Tree& fall = *doc->m_RunTrees[0];
        EXPECT_EQ(fall.m_TreeId, handed.m_TreeId);
        EXPECT_EQ(fall.TreeYrDied, 7);
        EXPECT_FALSE(fall.m_Alive);
        EXPECT_TRUE(fall.m_Standing);          // it falls in the fall step
        EXPECT_GT(fall.m_Taper, 0.0f);         // prepared: stem values
        EXPECT_EQ(fall.m_pForest, forest);
        EXPECT_EQ(fall.m_pPlot, &last);
        EXPECT_EQ(fall.RipZone, 1);
        if (c.runTrees == 2) {
            const Tree& mirrored = *doc->m_RunTrees[1];
            EXPECT_EQ(mirrored.m_TreeId, handed.m_TreeId);
            EXPECT_EQ(mirrored.RipZone, 2);
            EXPECT_EQ(mirrored.m_pForest, &reach->m_RightForest);
            EXPECT_EQ(mirrored.m_pPlot, nullptr);
            EXPECT_GT(mirrored.m_Taper, 0.0f);
        }
        ASSERT_EQ(reach->m_KilledTrees.size(), c.killedTrees);
        for (std::size_t k = 0; k < c.killedTrees; ++k) {
            EXPECT_EQ(reach->m_KilledTrees[k].side, static_cast<int>(k) + 1);
            EXPECT_EQ(reach->m_KilledTrees.SpeciesOf(reach->m_KilledTrees[k]), "DIE");
        }
    }
}

TEST_F(PlotTest, StandTotalsCountLivingTreesAndThePurgeKeepsTheirOrder) {
    Species& s = SpeciesAt(0);
    Tree& sapling = AddTree(*plot, s, 9.9f, 2.0f, 2.0f);
    Tree& ten = AddTree(*plot, s, 10.0f, 5.0f, 5.0f);
    Tree& dead = AddTree(*plot, s, 40.0f, 8.0f, 8.0f);
    dead.m_Alive = false;
    Tree& thirty = AddTree(*plot, s, 30.0f, 11.0f, 11.0f);
    plot->UpdateStandTotals();

    EXPECT_EQ(plot->m_Count10, 2);
    EXPECT_EQ(plot->m_Count10PerHa, 32);
    EXPECT_FLOAT_EQ(plot->m_BasalAreaSum, sapling.m_BasalArea + ten.m_BasalArea + thirty.m_BasalArea);
    EXPECT_FLOAT_EQ(plot->m_BasalAreaPerHa, 16.0f * plot->m_BasalAreaSum);
    EXPECT_FLOAT_EQ(plot->m_BasalArea10PerHa, 16.0f * (ten.m_BasalArea + thirty.m_BasalArea));
    EXPECT_FLOAT_EQ(plot->m_Lai, sapling.m_LaiShare + ten.m_LaiShare + thirty.m_LaiShare);
    EXPECT_FLOAT_EQ(plot->m_Lai10, ten.m_LaiShare + thirty.m_LaiShare);
    EXPECT_FLOAT_EQ(plot->m_Biomass10PerHa, 16.0f * (ten.m_Biomass + thirty.m_Biomass));

    // The purge moves the living trees (the references above now dangle):
    // they are known by their ids.
    const std::vector<int> living = {sapling.m_TreeId, ten.m_TreeId, thirty.m_TreeId};
    plot->PurgeDeadTrees();
    std::vector<int> kept;
    for (const Tree* tree : plot->m_Trees) kept.push_back(tree->m_TreeId);
    EXPECT_EQ(kept, living);

    plot->ClearStatistics();
    EXPECT_EQ(plot->m_Count10PerHa, 0);
    EXPECT_EQ(plot->m_BasalArea10PerHa, 0.0f);
    EXPECT_EQ(plot->m_Lai, 0.0f);
    EXPECT_EQ(plot->m_BiomassPerHa, 0.0f);
}

TEST_F(PlotTest, ZoneFractionsAndTreeLimits) {
    struct Case {
        float rmaWidth, noCutWidth;
        int row;
        float rma, noCut, partial, rip;
    };
    const std::vector<Case> cases = {
        {20.0f, 6.0f, 0, 0.8f, 0.24f, 0.56f, 0.2f},
        {20.0f, 6.0f, 1, 0.0f, 0.0f, 0.0f, 1.0f},
        {30.0f, 10.0f, 0, 1.0f, 0.4f, 0.6f, 0.0f},  // inside the RMA: the no-cut width takes its share
        {30.0f, 25.0f, 0, 1.0f, 1.0f, 0.0f, 0.0f},  // the no-cut width covers the plot
        {50.0f, 40.0f, 0, 1.0f, 1.0f, 0.0f, 0.0f},
        {50.0f, 40.0f, 1, 1.0f, 0.6f, 0.4f, 0.0f},
        {30.0f, 10.0f, 1, 0.2f, 0.0f, 0.2f, 0.8f},
        {30.0f, 0.0f, 0, 1.0f, 0.0f, 1.0f, 0.0f},
        {25.0f, 6.0f, 1, 0.0f, 0.0f, 0.0f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rmaWidth << "/" << c.noCutWidth << " row " << c.row);
        forest->m_RmaWidth = c.rmaWidth;
        forest->m_NoCutWidth = c.noCutWidth;
        Plot& p = *forest->PlotAt(c.row, 0);
        p.SetZoneFractions();
        EXPECT_FLOAT_EQ(p.m_RmaFraction, c.rma);
        EXPECT_FLOAT_EQ(p.m_NoCutFraction, c.noCut);
        EXPECT_FLOAT_EQ(p.m_PartialCutFraction, c.partial);
        EXPECT_FLOAT_EQ(p.m_RipFraction, c.rip);
    }
    for (const auto& [perHa, perPlot] : std::vector<std::pair<int, int>>{{5000, 313}, {1000, 63}, {999, 62}, {0, 0}}) {
        forest->m_MaxTrees[1] = perHa;
        forest->PlotAt(1, 0)->SetMaxTrees();
        EXPECT_EQ(forest->PlotAt(1, 0)->m_MaxTreesPerPlot, perPlot) << perHa;
    }
}

}  // namespace
}  // namespace qb
