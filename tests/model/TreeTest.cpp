/*
 * Checks the state of a single tree: its height from the species curve, stem and biomass values,
 * water and light response, yearly growth and death. Results are compared with formulas worked out
 * in the tests. Trees point to the fixture's species and reach, so changing either between calls
 * changes what the next call sees. The methods build on each other: stem values need a height,
 * growth needs a height and leaf area, and mortality compares the increment with the optimum, both
 * of which growth stores.
 */
#include "core/FenlowDoc.h"
#include "core/ModelContext.h"
#include "forest/Plot.h"
#include "forest/RiparianForest.h"
#include "forest/Species.h"
#include "forest/Tree.h"
#include "stream/Reach.h"

#include "ForestTestSupport.h"
#include "TestSupport.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace qb {
namespace {

// A conifer whose height-curve row k has b0 = 20 + k, so the row a tree uses
// shows in its height.
Species TestConifer() {
    Species s;
    s.Acronym = "TEST";
    s.SpeciesNumber = 1;
    for (int k = 0; k < kHeightBetaRows; ++k) s.HeightBetas[k] = {20.0f + static_cast<float>(k), -0.03f, 1.2f};
    s.DBHMax = 200.0f;
    s.AgeMax = 500;
    s.UpdateSurvival();
    s.G = 1000.0f;
    s.LSR = 0.5f;
    s.LA_1 = 3000.0f;
    s.LA_2 = 0.013f;
    s.FoliageBiomassC = 5.0f;
    s.FoliageType = 1.0f;
    s.WoodBio_a = -2.2304f;
    s.WoodBio_b = 2.4435f;
    s.WMIN = 9;
    s.Water_a = -2;
    s.Water_b = 3;
    s.Shade_a = 1.0f;
    s.Shade_b = 4.64f;
    s.Shade_c = 0.05f;
    s.SapLagTime = 10;
    s.DegreeDayFactors.assign(200, 1.0f);
    return s;
}

float CurveHeight(const Species& s, int row, float dbh) {
    const auto& b = s.HeightBetas[row];
    return static_cast<float>(1.37 + b[0] * std::pow(1.0 - std::exp(static_cast<double>(b[1]) * dbh), b[2]));
}

// Every real of a tree's state is finite.
void ExpectFinite(const Tree& t) {
    for (float v : {t.m_DBH, t.m_Height, t.m_Taper, t.m_LogHeight, t.m_BaseDiameter, t.m_FoliageBiomass,
                    t.m_LeafArea, t.m_WaterFactor, t.m_LightFactor, t.m_Increment, t.m_OptimalIncrement,
                    t.m_BasalArea, t.m_LaiShare, t.m_WoodBiomass, t.m_Biomass, t.m_LightFactorNoCut})
        EXPECT_TRUE(std::isfinite(v)) << v;
}

class TreeTest : public test::ModelTest {
protected:
    TreeTest() {
        reach.m_Name = "R1";
        reach.m_Elevation = 500;
    }
    Tree Make(float dbh) {
        Tree t;
        t.m_pSpecies = &species;
        t.m_pReach = &reach;
        t.m_pForest = &reach.m_LeftForest;
        t.m_DBH = dbh;
        return t;
    }

    Species species = TestConifer();
    Reach reach;
};

TEST_F(TreeTest, NewTreesTakeConsecutiveIdsAndCopiesKeepThem) {
    Tree a;
    Tree b;
    EXPECT_EQ(a.m_TreeId, 0);
    EXPECT_EQ(b.m_TreeId, 1);
    EXPECT_EQ(a.TreeYrDied, -1);
    EXPECT_EQ(a.m_YrTreeFell, -1);
    EXPECT_FLOAT_EQ(a.m_TreeFallAngle, -1.0f);
    EXPECT_FLOAT_EQ(a.m_Increment, 0.11f);
    EXPECT_FLOAT_EQ(a.m_OptimalIncrement, 1.0f);
    EXPECT_FLOAT_EQ(a.m_WaterFactor, 1.0f);
    EXPECT_FLOAT_EQ(a.m_LightFactor, 1.0f);
    EXPECT_EQ(a.RipZone, 1);
    EXPECT_TRUE(a.m_Alive && a.m_Standing && !a.m_Cut && !a.m_Recruited);

    b.species = "PSME";
    b.m_DBH = 33.0f;
    // The copy takes nothing from the id counter, so after two trees and a copy the next id is
    // still 2.
    const Tree copy(b);
    EXPECT_EQ(copy.m_TreeId, 1);
    EXPECT_EQ(copy.species, "PSME");
    EXPECT_FLOAT_EQ(copy.m_DBH, 33.0f);
    EXPECT_EQ(Ids().NextTreeId, 2);
}

TEST_F(TreeTest, HeightUsesTheRowOfElevationRegionAndSiteColumn) {
    Tree t = Make(40.0f);
    t.ComputeHeight();
    EXPECT_FLOAT_EQ(t.m_Height, CurveHeight(species, 0, 40.0f));

    // The curve row is site column + 3 x region + 6 for a high reach. Column 2 in region 1 gives
    // row 5, and raising the reach to 1200 m gives row 11. At 40 cm those rows yield 17.63 m and
    // 21.53 m, against 14.38 m for row 0.
    reach.m_LeftForest.m_SiteColumn[0] = 2;
    BasinWide().GeographicRegion = 1;
    t.ComputeHeight();
    EXPECT_FLOAT_EQ(t.m_Height, CurveHeight(species, 5, 40.0f));

    reach.m_Elevation = 1200;
    t.ComputeHeight();
    EXPECT_FLOAT_EQ(t.m_Height, CurveHeight(species, 11, 40.0f));

    Tree sapling = Make(0.0f);
    sapling.ComputeHeight();
    EXPECT_FLOAT_EQ(sapling.m_Height, 1.37f);
}

TEST_F(TreeTest, HeightFollowsThePlotRowOnlyWithTheForestModel) {
    test::ScratchDirectory scratch;
    CFenlowDoc doc;
    Plot plot;
    plot.m_Row = 1;
    // Site columns by sub-zone. With the forest model on, the plot's row picks the sub-zone, so
    // row 1 leads to column 1; with it off, sub-zone 0 is used whatever the plot says. The tree is
    // not handed the document, so ComputeHeight sees the setting through shared model state.
    reach.m_LeftForest.m_SiteColumn = {0, 1, 2, 2};
    Tree t = Make(40.0f);
    t.m_pPlot = &plot;

    t.ComputeHeight();
    EXPECT_FLOAT_EQ(t.m_Height, CurveHeight(species, 0, 40.0f));  // forest model off: sub-zone 0
    doc.m_UseForestModel = 1;
    t.ComputeHeight();
    EXPECT_FLOAT_EQ(t.m_Height, CurveHeight(species, 1, 40.0f));
}

// At exactly 1000 m the height curve takes the high rows, growth the low rows.
TEST_F(TreeTest, ReachAtExactly1000mIsHighForHeightAndLowForGrowth) {
    auto heightAt = [&](int elevation) {
        reach.m_Elevation = elevation;
        Tree t = Make(30.0f);
        t.ComputeHeight();
        return t.m_Height;
    };
    auto optimalAt = [&](int elevation) {
        reach.m_Elevation = elevation;
        Tree t = Make(30.0f);
        // Height and leaf area are fixed by hand, so the growth row chosen from the elevation is
        // what differs between calls.
        t.m_Height = 20.0f;
        t.m_LeafArea = 150.0f;
        t.GrowDiameter(0, 1.0f, 1.0f);
        return t.m_OptimalIncrement;
    };
    // Height takes the high rows from 1000 m upwards, growth from above 1000 m, so at this one
    // elevation the two use different rows. Unifying the comparisons would change results for such
    // reaches.
    EXPECT_FLOAT_EQ(heightAt(999), CurveHeight(species, 0, 30.0f));
    EXPECT_FLOAT_EQ(heightAt(1000), CurveHeight(species, 6, 30.0f));

    EXPECT_GT(optimalAt(999), 0.0f);
    EXPECT_EQ(optimalAt(1000), optimalAt(999));
    EXPECT_NE(optimalAt(1001), optimalAt(1000));
}

TEST_F(TreeTest, StemValuesOfALivingSizedTree) {
    Tree t = Make(100.0f);
    t.m_Height = 41.37f;
    t.RefreshStem();
    // The diameter of 100 cm spread over the 40 m above breast height is a taper of 2.5 cm per
    // metre. The 10 cm top then lies 4 m below the tip, giving a log height of 37.37 m, and the
    // base is 2.5 x 41.37 = 103.4 cm wide.
    EXPECT_NEAR(t.m_Taper, 100.0 / (41.37f - 1.37), 1e-4);
    EXPECT_NEAR(t.m_LogHeight, 41.37f - 10.0 / t.m_Taper, 1e-4);
    EXPECT_NEAR(t.m_BaseDiameter, t.m_Taper * 41.37f, 1e-3);
    EXPECT_NEAR(t.m_BasalArea, 0.785398f, 1e-6);
    EXPECT_TRUE(t.m_Standing);

    Tree unset = Make(30.0f);  // no height yet: computed from the curve first
    unset.RefreshStem();
    EXPECT_FLOAT_EQ(unset.m_Height, CurveHeight(species, 0, 30.0f));
}

TEST_F(TreeTest, DeadTreeThatYieldsNoLogIsNotStandingAfterPreparation) {
    // The curve gives a height of 4.50 m and so a taper of 2.55 cm per metre. A diameter of 10 cm
    // is reached 3.92 m below the tip, which leaves a log height of 0.59 m. Such a tree counts as
    // fallen in the year it died, and a recruited flag set earlier is cleared.
    Tree t = Make(8.0f);  // thinner than the 10 cm top: no log
    t.m_Alive = false;
    t.TreeYrDied = 12;
    t.m_Recruited = true;
    t.PrepareDeadTree();
    EXPECT_LT(t.m_LogHeight, BasinWide().MinLogLength);
    EXPECT_FALSE(t.m_Standing);
    EXPECT_EQ(t.m_YrTreeFell, 12);
    EXPECT_FALSE(t.m_Recruited);
    EXPECT_GE(t.m_TreeFallAngle, 1.0f) << "the fall angle is drawn as the tree is prepared";
    EXPECT_LE(t.m_TreeFallAngle, 360.0f);

    Tree big = Make(40.0f);
    big.m_Alive = false;
    big.TreeYrDied = 12;
    big.PrepareDeadTree();
    EXPECT_TRUE(big.m_Standing);
    EXPECT_EQ(big.m_YrTreeFell, -1);
    EXPECT_GT(big.m_LogHeight, BasinWide().MinLogLength);
}

// A stem without diameter, or no taller than breast height, has taper 0 and
// yields no log instead of an infinite or huge taper.
TEST_F(TreeTest, DegenerateStemsHaveNoTaperAndNoLog) {
    struct Case { float dbh; float height; };
    // Unguarded, these cases would divide by a taper of 0, divide by a height difference of 0, and
    // give a negative taper. The second depends on comparing in float: 1.37f is about 5e-9 above
    // the double 1.37, so a comparison in double would take the stem as taller than breast height.
    for (const Case c : {Case{0.0f, 10.0f}, Case{20.0f, 1.37f}, Case{20.0f, 1.2f}}) {
        SCOPED_TRACE(c.dbh + c.height);
        Tree t = Make(c.dbh);
        t.m_Height = c.height;
        t.RefreshStem();
        EXPECT_FLOAT_EQ(t.m_Taper, 0.0f);
        EXPECT_FLOAT_EQ(t.m_LogHeight, 0.0f);
        EXPECT_FLOAT_EQ(t.m_BaseDiameter, 0.0f);
        EXPECT_FALSE(t.m_Standing);
        ExpectFinite(t);
    }
    Tree justTaller = Make(20.0f);
    // One float step above breast height is about 1.2e-7 m, so the taper exceeds 1e8. It is kept
    // because it is finite; the guard ends exactly at 1.37f.
    justTaller.m_Height = std::nextafter(1.37f, 2.0f);
    justTaller.RefreshStem();
    EXPECT_GT(justTaller.m_Taper, 1e5f);  // finite, as the formula gives
    ExpectFinite(justTaller);
}

TEST_F(TreeTest, AllometryOfALivingConifer) {
    Tree t = Make(30.0f);
    t.RefreshAllometry();
    // At 30 cm x is 0.323, which gives a leaf area of 156.4, foliage of 31.3 and a plot share of
    // 0.25. The wood biomass is about 437.
    const double x = 1.0 - std::exp(-0.013 * 30.0);
    EXPECT_NEAR(t.m_LeafArea, 0.5 * 3000.0 * x * x, 1e-3);
    EXPECT_NEAR(t.m_FoliageBiomass, t.m_LeafArea / 5.0, 1e-4);
    EXPECT_NEAR(t.m_LaiShare, t.m_LeafArea / 625.0, 1e-6);
    EXPECT_NEAR(t.m_WoodBiomass, std::exp(-2.2304 + 2.4435 * std::log(30.0)), 1e-2);
    EXPECT_FLOAT_EQ(t.m_Biomass, t.m_FoliageBiomass + t.m_WoodBiomass);
    EXPECT_NEAR(t.m_BasalArea, 900.0 * 0.000078539815, 1e-7);

    // This coefficient is a divisor, so zero has to give no foliage instead of infinity, leaving
    // the wood as the whole biomass.
    species.FoliageBiomassC = 0.0f;
    t.RefreshAllometry();
    EXPECT_FLOAT_EQ(t.m_FoliageBiomass, 0.0f);
    EXPECT_FLOAT_EQ(t.m_Biomass, t.m_WoodBiomass);

    Tree dead = Make(30.0f);
    dead.m_Alive = false;
    dead.RefreshAllometry();
    EXPECT_FLOAT_EQ(dead.m_LeafArea, 0.0f);
    EXPECT_FLOAT_EQ(dead.m_Height, 0.0f);
}

// Foliage and the plot share are computed from the leaf area as the tree
// stores it (a 32-bit real), not from a wider value of the same formula.
TEST_F(TreeTest, FoliageAndLaiShareComeFromTheStoredLeafArea) {
    species.FoliageType = 1.5f;
    species.FoliageBiomassC = 5.5f;
    // The comparison is exact, so computing from an unrounded leaf area can fail in the last bit.
    // Rounding differs from one diameter to the next, which is why the loop sweeps 0.25 to 100 cm.
    for (int i = 1; i <= 400; ++i) {
        Tree t = Make(0.25f * static_cast<float>(i));
        t.RefreshAllometry();
        const double leafArea = t.m_LeafArea;
        ASSERT_EQ(t.m_FoliageBiomass, static_cast<float>(leafArea * 1.5f / 5.5f)) << t.m_DBH;
        ASSERT_EQ(t.m_LaiShare, static_cast<float>(leafArea / 625.0)) << t.m_DBH;
    }
}

TEST_F(TreeTest, DeciduousBiomassIsThePolynomialUpTo40cmAndThePowerLawAbove) {
    species.SpeciesNumber = 4;
    Tree at40 = Make(40.0f);
    at40.RefreshAllometry();
    // The 40 cm limit belongs to the polynomial, and the formulas do not meet there: biomass jumps
    // from about 401 at 40 cm to about 629 at 40.01 cm.
    const double v = 40.0 * 40.0 * at40.m_Height * 0.01;
    EXPECT_NEAR(at40.m_WoodBiomass, 2.09 * v + 0.02 - 0.0015 * v * v, 1e-2);

    Tree above = Make(40.01f);
    above.RefreshAllometry();
    EXPECT_NEAR(above.m_WoodBiomass, 0.91416633 * std::exp(2.5951 * std::log(40.01f) - 3.0396), 1e-2);
}

TEST_F(TreeTest, MoistureResponseIsZeroAtBothEndsAndOneAtTheOptimum) {
    // Water_a -2, Water_b 3, WMIN 9.
    const std::vector<std::pair<float, float>> cases = {
        {9.0f, 0.0f}, {9.5f, 0.0f}, {-2.0f, 0.0f}, {-3.0f, 0.0f}, {3.0f, 1.0f}};
    // Stress at or beyond either end has to be caught before the formula. At 9.5 the power would
    // have the base 9 - 9.5, and a negative base with a fractional exponent gives NaN.
    for (const auto& [stress, factor] : cases) {
        reach.m_LeftForest.m_Pms[0] = stress;
        Tree t = Make(20.0f);
        t.UpdateWaterFactor();
        EXPECT_NEAR(t.m_WaterFactor, factor, 1e-6) << stress;
    }
    reach.m_LeftForest.m_Pms[0] = 5.0f;
    Tree t = Make(20.0f);
    t.UpdateWaterFactor();
    // The exponent is (WMIN - b) / (b - a) = 6 / 5. A stress of 5 then gives 4^1.2 x 7 / (5 x
    // 6^1.2), about 0.86. With a = b that exponent would divide by zero, so the factor is set to 0
    // instead.
    const double p = 6.0 / 5.0;
    EXPECT_NEAR(t.m_WaterFactor, std::pow(4.0, p) * 7.0 / (5.0 * std::pow(6.0, p)), 1e-6);

    species.Water_a = 3;  // a = b: the response has no value
    t.UpdateWaterFactor();
    EXPECT_FLOAT_EQ(t.m_WaterFactor, 0.0f);
}

TEST_F(TreeTest, MoistureStressAtWMINStopsGrowth) {
    reach.m_LeftForest.m_Pms[0] = 9.0f;
    Tree t = Make(20.0f);
    t.RefreshAllometry();
    t.UpdateWaterFactor();
    t.GrowDiameter(0, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(t.m_Increment, 0.0f);
    EXPECT_FLOAT_EQ(t.m_DBH, 20.0f);
    // The water factor scales the increment and not the stored optimum. An increment of 0 against
    // a positive optimum is what MortalityTest treats as stress.
    EXPECT_GT(t.m_OptimalIncrement, 0.0f);
}

TEST_F(TreeTest, LightResponseFollowsTheLeafAreaAbove) {
    Tree t = Make(20.0f);
    t.m_LaiAbove = 0.0f;
    t.UpdateLightFactors();
    // The response is a x (1 - e^(-b x (light - c))), with light falling as e^(-0.26 x leaf area
    // above). Full light gives about 0.988 here. Below the compensation point c the formula turns
    // negative and is held at 0; the second curve reaches 2.24 x (1 - e^-1.045) = 1.45 and is held
    // at 1.
    EXPECT_NEAR(t.m_LightFactor, 1.0 - std::exp(-4.64 * 0.95), 1e-6);
    t.m_LaiAbove = 12.0f;  // available light e^-3.12 = 0.044, below the 0.05 compensation point
    t.UpdateLightFactors();
    EXPECT_FLOAT_EQ(t.m_LightFactor, 0.0f);

    species.Shade_a = 2.24f;  // the intolerant curve saturates at 1 in full light
    species.Shade_b = 1.136f;
    species.Shade_c = 0.08f;
    t.m_LaiAbove = 0.0f;
    t.UpdateLightFactors();
    EXPECT_FLOAT_EQ(t.m_LightFactor, 1.0f);
}

TEST_F(TreeTest, NoCutLightFactorOnlyInsideTheNoCutWidthOfAManagedPlot) {
    Plot plot;
    plot.m_NoCutFraction = 0.24f;
    RiparianForest& forest = reach.m_LeftForest;  // no-cut width 6 m
    struct Case { bool managed; float fraction; float dist; bool set; };
    for (const Case c : {Case{true, 0.24f, 6.0f, true}, Case{true, 0.24f, 6.5f, false},
                         Case{false, 0.24f, 2.0f, false}, Case{true, 0.0f, 2.0f, false}}) {
        forest.m_pStats->m_Managed = c.managed;
        plot.m_NoCutFraction = c.fraction;
        Tree t = Make(20.0f);
        t.m_pPlot = &plot;
        t.m_DistToBank = c.dist;
        t.m_LaiAboveNoCut = 0.0f;
        // A marker value that must survive where the no-cut factor does not apply: beyond the
        // width, in an unmanaged forest or with a zero fraction. A tree at exactly 6 m still
        // counts as inside.
        t.m_LightFactorNoCut = 0.25f;
        t.UpdateLightFactors();
        EXPECT_FLOAT_EQ(t.m_LightFactorNoCut, c.set ? t.m_LightFactor : 0.25f) << c.dist;
    }
}

TEST_F(TreeTest, SaplingInItsLagDoesNotGrow) {
    Tree t = Make(0.0f);
    t.InitSapling(5);
    EXPECT_GE(t.m_DBH, 5.0f);
    EXPECT_LE(t.m_DBH, 10.0f);
    // Growth starts SapLagTime years after the year given: 5 + 10 = 15. Until then the increment
    // keeps its initial 0.11 and is not set to 0, which MortalityTest would read as stress against
    // a positive optimum.
    EXPECT_EQ(t.m_GrowthStartYear, 15);
    t.RefreshAllometry();
    const float dbh = t.m_DBH;

    t.GrowDiameter(14, 1.0f, 1.0f);
    EXPECT_EQ(t.m_DBH, dbh);
    EXPECT_FLOAT_EQ(t.m_Increment, 0.11f);

    t.GrowDiameter(15, 1.0f, 1.0f);
    EXPECT_GT(t.m_DBH, dbh);
    EXPECT_FLOAT_EQ(t.m_DBH, dbh + t.m_Increment);
}

TEST_F(TreeTest, GrowthIsTheOptimumTimesTheYearsMultipliers) {
    Tree t = Make(30.0f);
    t.RefreshAllometry();
    t.m_WaterFactor = 0.8f;
    species.DegreeDayFactors[3] = 0.5f;
    t.GrowDiameter(3, 0.9f, 0.7f);
    EXPECT_GT(t.m_OptimalIncrement, 0.0f);
    // The degree-day factor is the entry for the year passed in, here 3. Together the multipliers
    // leave 0.5 x 0.8 x 0.9 x 0.7 = 0.252 of the optimum.
    EXPECT_NEAR(t.m_Increment, t.m_OptimalIncrement * 0.5 * 0.8 * 0.9 * 0.7, 1e-6);
    EXPECT_FLOAT_EQ(t.m_Height, CurveHeight(species, 0, t.m_DBH));  // allometry refreshed
}

// The year's increment is the stored (32-bit) optimum times the multipliers.
TEST_F(TreeTest, IncrementScalesTheStoredOptimum) {
    species.DegreeDayFactors[0] = 0.37f;
    for (int i = 1; i <= 400; ++i) {
        Tree t = Make(5.0f + 0.25f * static_cast<float>(i));
        t.RefreshAllometry();
        t.m_WaterFactor = 0.83f;
        t.GrowDiameter(0, 0.71f, 0.59f);
        // The product is taken in double from left to right and rounded once at the end. Another
        // order or an intermediate rounding could change the last bit and fail the exact
        // comparison.
        const double expected = static_cast<double>(t.m_OptimalIncrement) * 0.37f * 0.83f * 0.71f * 0.59f;
        ASSERT_EQ(t.m_Increment, static_cast<float>(expected)) << i;
    }
}

// Where the growth equation has no meaning the tree does not grow, and its
// state stays finite.
TEST_F(TreeTest, GrowthDivisorOfZeroOrLessGivesNoGrowth) {
    Tree zero = Make(0.0f);
    zero.GrowDiameter(0, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(zero.m_Increment, 0.0f);
    EXPECT_FLOAT_EQ(zero.m_DBH, 0.0f);
    ExpectFinite(zero);

    // With b1 = 0.02 the curve term 1 - e^(0.02 x 20) is about -0.49, so the height it describes
    // falls as the diameter grows.
    species.HeightBetas[0] = {30.0f, 0.02f, 1.0f};  // b1 >= 0: a falling curve
    Tree falling = Make(20.0f);
    falling.m_Height = 15.0f;
    falling.m_LeafArea = 100.0f;
    falling.GrowDiameter(0, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(falling.m_Increment, 0.0f);
    EXPECT_FLOAT_EQ(falling.m_DBH, 20.0f);
    ExpectFinite(falling);
}

TEST_F(TreeTest, SizeLimitStopsGrowthAtTheMaximum) {
    species.DBHMax = 20.0f;
    Tree t = Make(20.0f);
    t.RefreshAllometry();  // height above b0 = 20 m would need more; this tree is at its limit
    // Has to follow RefreshAllometry, which computes the height itself. The row 0 curve levels off
    // at 21.37 m, so 25 m lies past it, and the optimum must come out as 0 and not negative.
    t.m_Height = 25.0f;
    t.GrowDiameter(0, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(t.m_OptimalIncrement, 0.0f);
    EXPECT_FLOAT_EQ(t.m_Increment, 0.0f);
}

TEST_F(TreeTest, MortalityIsIntrinsicOrFromStress) {
    auto deaths = [&](float survival, float increment, float optimal) {
        species.AnnualSurvival = survival;
        Tree t = Make(20.0f);
        t.m_Increment = increment;
        t.m_OptimalIncrement = optimal;
        int n = 0;
        for (int i = 0; i < 10000; ++i) n += t.MortalityTest() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(deaths(1.0f, 0.11f, 1.0f), 0);       // unstressed: only intrinsic, never here
    EXPECT_EQ(deaths(-std::numeric_limits<float>::infinity(), 0.11f, 1.0f), 10000);  // AgeMax 0
    const int stressed = deaths(1.0f, 0.04f, 1.0f);  // 0.05 x 1.0 > 0.04
    // A stressed tree survives when its second draw is below 0.632, so about 0.368 x 10000 = 3680
    // deaths are expected. The tolerance of 200 is about four standard deviations.
    EXPECT_NEAR(stressed, 3680, 200);
    const int both = deaths(0.96f, 0.11f, 1.0f);
    // The increment of 0.11 is above 0.05 x 1.0, so stress plays no part here and the deaths are
    // the intrinsic 4 percent, about 400.
    EXPECT_NEAR(both, 400, 80);
}

// The plot's stream gives the survival draw, then the stress draw only for a
// stressed tree that survived the first: the outcome and the number of draws
// follow the next values of the stream exactly.
TEST_F(TreeTest, MortalityDrawsTheStressDrawOnlyForAStressedSurvivor) {
    struct Case { const char* what; float survival; float increment; };
    const Case cases[] = {
        {"unstressed", 0.5f, 0.11f},
        {"stressed", 0.5f, 0.04f},
        {"stressed, no intrinsic death", 1.0f, 0.04f},
        {"stressed, AgeMax 0", -std::numeric_limits<float>::infinity(), 0.04f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        species.AnnualSurvival = c.survival;
        Tree t = Make(20.0f);
        t.m_Increment = c.increment;
        t.m_OptimalIncrement = 1.0f;
        const bool stressed = 0.05 * t.m_OptimalIncrement > t.m_Increment;
        for (int i = 0; i < 40; ++i) {
            // Reads the next two values without advancing the model's stream. The peek is rebuilt
            // each round because MortalityTest moves the stream by one draw or two, depending on
            // the outcome.
            test::UniformPeek next(Random().PlotUnitDraw);
            const double u1 = next.Draw();
            const double u2 = next.Draw();
            // A survival of minus infinity is exceeded by any draw, so the tree dies at the first
            // one and the stress draw is not made. A survival of 1.0 is not exceeded, so a
            // stressed tree goes on to the second.
            const bool intrinsic = u1 > c.survival;
            const std::int32_t before = Random().PlotUnitDraw.State();
            EXPECT_EQ(t.MortalityTest(), intrinsic || (stressed && u2 >= 0.632)) << i;
            EXPECT_EQ(test::DrawsBetween(before, Random().PlotUnitDraw), !intrinsic && stressed ? 2 : 1) << i;
        }
    }
}

TEST_F(TreeTest, MissingSiteColumnUsesColumnZeroAndWarnsOncePerBank) {
    reach.SetForestType(6);
    Tree left = Make(40.0f);
    left.ComputeHeight();
    left.ComputeHeight();
    left.GrowDiameter(0, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(left.m_Height, CurveHeight(species, 0, left.m_DBH));

    Tree right = Make(40.0f);
    right.m_pForest = &reach.m_RightForest;
    right.ComputeHeight();
    // The copy shares the right bank's forest, and its lookup adds no warning: what has been
    // reported is remembered per bank, not per tree. The left bank likewise gives one warning for
    // its repeated calls, which makes two in all.
    Tree another = right;
    another.ComputeHeight();
    EXPECT_FLOAT_EQ(right.m_Height, CurveHeight(species, 0, 40.0f));

    ASSERT_EQ(sink.messages.size(), 2u);
    EXPECT_EQ(sink.messages[0].kind, MessageKind::Warning);
    EXPECT_NE(sink.messages[0].text.find("Reach R1, left bank"), std::string::npos) << sink.messages[0].text;
    EXPECT_NE(sink.messages[1].text.find("Reach R1, right bank"), std::string::npos) << sink.messages[1].text;
}

}  // namespace
}  // namespace qb
