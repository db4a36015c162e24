// The yearly steps that the model does the fast way, each against the plain
// way written out here as its oracle, on randomized plots and trees: the
// height sort, the canopy (leaf area above each tree and its light factors),
// the diameter growth with the height curve's terms reused, and the random
// streams' modulo without a division; and the plot's tree store against a
// plain list of copies. Every value must be the same bit for bit.

#include "ForestTestSupport.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace qb {
namespace {

std::uint32_t Bits(float value) { return std::bit_cast<std::uint32_t>(value); }

class FastStepsTest : public test::ForestTest {
protected:
    FastStepsTest() {
        SetUp(60);
        plot = forest->PlotAt(0, 0);
    }

    // Fills the plot with `count` trees of the shipped species whose heights
    // come from a 0.05 m grid (so that many pairs stand exactly at, or a
    // float's rounding from, the 0.1 m shading margin, and many are equal),
    // a fifth of them dead, spread across the no-cut width.
    void RandomTrees(std::mt19937& random, int count) {
        std::uniform_int_distribution<int> species(0, static_cast<int>(doc->m_SpeciesList.size()) - 1);
        std::uniform_int_distribution<int> step(0, 300);
        std::uniform_real_distribution<float> unit(0.0f, 1.0f);
        for (int k = 0; k < count; ++k) {
            Tree& tree = AddTree(*plot, SpeciesAt(static_cast<std::size_t>(species(random))), 5.0f + 80.0f * unit(random),
                                 24.0f * unit(random), 24.0f * unit(random));
            tree.m_Height = 1.5f + 0.05f * static_cast<float>(step(random) % 40);
            tree.m_LaiShare = 0.02f * unit(random);
            tree.m_Alive = unit(random) > 0.2f;
        }
    }

    // A managed forest whose plot has a no-cut part: the no-cut sums count.
    void ManagedWithNoCut(float noCutWidth) {
        forest->m_pStats->m_Managed = 1;
        forest->m_NoCutWidth = noCutWidth;
        plot->m_NoCutFraction = noCutWidth / kPlotSide;
    }

    Plot* plot = nullptr;
};

// The plain sort: a stable sort by height, tallest first.
std::vector<Tree*> PlainSort(const Plot& plot) {
    std::vector<Tree*> trees(plot.m_Trees.begin(), plot.m_Trees.end());
    std::stable_sort(trees.begin(), trees.end(), [](const Tree* a, const Tree* b) { return a->m_Height > b->m_Height; });
    return trees;
}

// The plain canopy of a sorted list: for every living tree, the sum in list
// order over every taller living tree more than 0.1 m taller.
struct PlainShade {
    float above;
    float aboveNoCut;
};
std::vector<PlainShade> PlainCanopy(const Plot& plot, const std::vector<Tree*>& trees) {
    std::vector<PlainShade> shade(trees.size(), PlainShade{0.0f, 0.0f});
    for (std::size_t i = 0; i < trees.size(); ++i) {
        const Tree& tree = *trees[i];
        if (!tree.m_Alive) continue;
        const bool noCut = plot.InNoCutWidth(tree);
        double above = 0.0;
        double aboveNoCut = 0.0;
        for (std::size_t j = 0; j < i; ++j) {
            const Tree& taller = *trees[j];
            if (!taller.m_Alive) continue;
            if (static_cast<double>(taller.m_Height) - tree.m_Height <= 0.1) continue;
            above += taller.m_LaiShare;
            if (noCut && plot.InNoCutWidth(taller)) aboveNoCut += taller.m_LaiShare;
        }
        shade[i].above = static_cast<float>(above);
        shade[i].aboveNoCut =
            plot.m_NoCutFraction > 0.0f ? static_cast<float>(aboveNoCut / plot.m_NoCutFraction) : 0.0f;
    }
    return shade;
}

TEST_F(FastStepsTest, CanopyAndSortEqualThePlainStepsOnRandomPlots) {
    ASSERT_NE(plot, nullptr);
    struct Case {
        const char* what;
        int trees;
        float noCutWidth;  // 0: unmanaged
    };
    const std::vector<Case> cases = {
        {"empty plot", 0, 0.0f},         {"one tree", 1, 0.0f},          {"unmanaged, 40 trees", 40, 0.0f},
        {"unmanaged, 300 trees", 300, 0.0f}, {"managed, 10 m no-cut", 120, 10.0f}, {"managed, all no-cut", 80, 25.0f},
    };
    std::mt19937 random(20261225);
    for (const Case& c : cases) {
        for (int round = 0; round < 5; ++round) {
            plot->DeleteTrees();
            forest->m_pStats->m_Managed = 0;
            plot->m_NoCutFraction = 0.0f;
            if (c.noCutWidth > 0.0f) ManagedWithNoCut(c.noCutWidth);
            RandomTrees(random, c.trees);

            const std::vector<Tree*> sorted = PlainSort(*plot);
            const std::vector<PlainShade> shade = PlainCanopy(*plot, sorted);
            plot->UpdateCanopy();

            ASSERT_EQ(plot->m_Trees.Count(), sorted.size()) << c.what;
            for (std::size_t i = 0; i < sorted.size(); ++i) {
                const Tree& tree = *plot->m_Trees[static_cast<std::uint32_t>(i)];
                ASSERT_EQ(&tree, sorted[i]) << c.what << ": the order of a stable sort, at " << i;
                if (!tree.m_Alive) continue;
                EXPECT_EQ(Bits(tree.m_LaiAbove), Bits(shade[i].above)) << c.what << ", tree " << i;
                EXPECT_EQ(Bits(tree.m_LaiAboveNoCut), Bits(shade[i].aboveNoCut)) << c.what << ", tree " << i;
                // The light factors as the tree works them out alone.
                Tree alone(tree);
                alone.m_LightFactorNoCut = -1.0f;
                alone.UpdateLightFactors();
                EXPECT_EQ(Bits(tree.m_LightFactor), Bits(alone.m_LightFactor)) << c.what << ", tree " << i;
                if (alone.m_LightFactorNoCut >= 0.0f) {
                    EXPECT_EQ(Bits(tree.m_LightFactorNoCut), Bits(alone.m_LightFactorNoCut)) << c.what << ", tree " << i;
                }
            }
        }
    }
}

// The plain growth step: the increment from the tree as it stands, every
// transcendental term worked out anew.
struct PlainGrowth {
    float dbh;
    float increment;
    float optimal;
    float height;  // of the grown tree, by the height curve
};
PlainGrowth PlainGrow(const Tree& tree, int year, float crowding, float light) {
    const Species& sp = *tree.m_pSpecies;
    const bool growthHigh = tree.m_pReach->m_Elevation > kHighElevation;
    const auto& beta = sp.HeightBetas[static_cast<std::size_t>(tree.HeightBetaRow(growthHigh))];
    const double b0 = beta[0], b1 = beta[1], b2 = beta[2];
    const double d = tree.m_DBH;
    const double h = tree.m_Height;
    const double k = std::exp(b1 * d);
    const double s = std::pow(1.0 - k, b2);
    const double q = std::pow(1.0 - k, b2 - 1.0);
    const double sizeLimit = std::max(0.0, 1.0 - (100.0 * h * d) / (100.0 * b0 * sp.DBHMax));
    const double divisor = 100.0 * b0 * d * (2.0 * s - b1 * b2 * d * k * q);
    PlainGrowth out{};
    double increment = 0.0;
    if (divisor > 0.0) {
        const double degreeDays = sp.DegreeDayFactors[static_cast<std::size_t>(year)];
        out.optimal = static_cast<float>(sp.G * tree.m_LeafArea * sizeLimit / divisor);
        increment = static_cast<double>(out.optimal) * degreeDays * tree.m_WaterFactor * crowding * light;
    }
    out.increment = increment < 0.0 ? 0.0f : static_cast<float>(increment);
    out.dbh = static_cast<float>(d + out.increment);
    const bool heightHigh = tree.m_pReach->m_Elevation >= kHighElevation;
    const auto& b = sp.HeightBetas[static_cast<std::size_t>(tree.HeightBetaRow(heightHigh))];
    const double rise = 1.0 - std::exp(static_cast<double>(b[1]) * out.dbh);
    out.height = static_cast<float>(1.37 + b[0] * std::pow(rise, static_cast<double>(b[2])));
    return out;
}

// Forty years of growth of random trees under random crowding and light,
// some years none (the DBH stays and the recalled terms are used again),
// some after the DBH was changed without the allometry, at an elevation
// whose height curve and growth step use the same row and at 1000 m, where
// they use different rows (given a different curve here).
TEST_F(FastStepsTest, GrowthEqualsThePlainStepYearAfterYear) {
    ASSERT_NE(plot, nullptr);
    for (const auto& sp : doc->m_SpeciesList)
        for (std::size_t row = 6; row < sp->HeightBetas.size(); ++row) sp->HeightBetas[row][1] *= 1.5f;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    for (const int elevation : {300, kHighElevation}) {
        reach->m_Elevation = elevation;
        plot->DeleteTrees();
        for (std::size_t s = 0; s < doc->m_SpeciesList.size(); ++s)
            for (int k = 0; k < 5; ++k) AddTree(*plot, SpeciesAt(s), 5.0f + 60.0f * unit(random), 12.0f, 12.0f);
        for (int year = 0; year < 40; ++year) {
            for (Tree* tree : plot->m_Trees) {
                const float crowding = unit(random) < 0.3f ? 0.0f : unit(random);
                const float light = unit(random) < 0.2f ? 0.0f : unit(random);
                if (unit(random) < 0.1f) tree->m_DBH += 0.5f;  // as an edit between runs could leave it
                const PlainGrowth expected = PlainGrow(*tree, year, crowding, light);
                tree->GrowDiameter(year, crowding, light);
                const auto where = ::testing::Message() << tree->species << " at " << elevation << " m, year " << year;
                ASSERT_EQ(Bits(tree->m_DBH), Bits(expected.dbh)) << where;
                ASSERT_EQ(Bits(tree->m_Increment), Bits(expected.increment)) << where;
                ASSERT_EQ(Bits(tree->m_OptimalIncrement), Bits(expected.optimal)) << where;
                ASSERT_EQ(Bits(tree->m_Height), Bits(expected.height)) << where;
            }
        }
    }
}

// The plot's own tree store against a plain list of copies: through rounds
// of new trees, deaths and purges, the plot holds the copies' trees field
// for field in the copies' order, and after each purge the living lie in
// one block in list order, so that the yearly walk reads memory front to
// back. A tree added after the purge takes the next slot.
TEST_F(FastStepsTest, PlotStoreHoldsThePlainListsTreesAndPurgeLaysThemOutInOrder) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    std::vector<Tree> plain;
    const auto addressOf = [this](std::uint32_t i) { return reinterpret_cast<const char*>(plot->m_Trees[i]); };
    for (int round = 0; round < 8; ++round) {
        const std::uint32_t before = plot->m_Trees.Count();
        RandomTrees(random, 5 + round * 7);
        for (std::uint32_t i = before; i < plot->m_Trees.Count(); ++i) plain.push_back(*plot->m_Trees[i]);
        for (std::uint32_t i = 0; i < plot->m_Trees.Count(); ++i)
            if (unit(random) < 0.3f) plot->m_Trees[i]->m_Alive = plain[i].m_Alive = false;
        plot->PurgeDeadTrees();
        std::erase_if(plain, [](const Tree& tree) { return !tree.m_Alive; });

        ASSERT_EQ(plot->m_Trees.Count(), plain.size()) << "round " << round;
        for (std::uint32_t i = 0; i < plot->m_Trees.Count(); ++i) {
            const Tree& tree = *plot->m_Trees[i];
            const Tree& copy = plain[i];
            const std::string where = "round " + std::to_string(round) + ", tree " + std::to_string(i);
            ASSERT_EQ(tree.m_TreeId, copy.m_TreeId) << where;
            ASSERT_EQ(tree.species, copy.species) << where;
            ASSERT_EQ(tree.m_pSpecies, copy.m_pSpecies) << where;
            ASSERT_EQ(Bits(tree.m_DBH), Bits(copy.m_DBH)) << where;
            ASSERT_EQ(Bits(tree.m_Height), Bits(copy.m_Height)) << where;
            ASSERT_EQ(Bits(tree.m_LaiShare), Bits(copy.m_LaiShare)) << where;
            ASSERT_EQ(Bits(tree.m_DistToBank), Bits(copy.m_DistToBank)) << where;
            ASSERT_EQ(Bits(tree.m_DistDownStream), Bits(copy.m_DistDownStream)) << where;
            if (i > 0) {
                ASSERT_EQ(addressOf(i) - addressOf(i - 1), std::ptrdiff_t{sizeof(Tree)}) << where;
            }
        }
    }
    ASSERT_GT(plot->m_Trees.Count(), 0u);
    const std::uint32_t last = plot->m_Trees.Count() - 1;
    Tree next;
    plot->AddTree(next);
    EXPECT_EQ(addressOf(last + 1) - addressOf(last), std::ptrdiff_t{sizeof(Tree)});
    plot->DeleteTrees();
    EXPECT_EQ(plot->m_Trees.Count(), 0u);
}

// The random streams' next state without a division equals (a x) mod
// (2^31 - 1) for every multiplier, at the ends of the state range and at
// random states.
TEST(FastRandomStreams, NextStateEqualsTheProductModulo) {
    std::vector<std::int32_t> states = {1, 2, 3, kModulus - 2, kModulus - 1, 1 << 30, (1 << 30) + 1, 16807};
    std::mt19937 random(11);
    std::uniform_int_distribution<std::int32_t> any(1, kModulus - 1);
    for (int k = 0; k < 2000; ++k) states.push_back(any(random));
    for (int kind = 1; kind <= 8; ++kind) {
        for (const std::int32_t state : states) {
            VariateShared shared;
            Uniform stream(shared, 0.0, 1.0, state, kind);
            stream.Draw();
            const auto expected = static_cast<std::int32_t>(static_cast<std::int64_t>(MultiplierOfKind(kind)) * state % kModulus);
            ASSERT_EQ(stream.State(), expected) << "kind " << kind << ", state " << state;
        }
    }
}

}  // namespace
}  // namespace qb
