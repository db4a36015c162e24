#include "core/RandomStreams.h"
#include "core/RandomVariate.h"

#include "TestSupport.h"

#include <cmath>
#include <vector>

namespace qb {
namespace {

constexpr double kModulusD = 2147483647.0;

TEST(RandomVariate, MultiplierOfEveryKind) {
    const std::vector<std::pair<int, std::int32_t>> cases = {
        {1, 950706376}, {2, 742938285}, {3, 1226874159}, {4, 62089911},
        {5, 1343714438}, {6, 630360016}, {7, 397204094}, {8, 16807},
        {0, 950706376}, {9, 950706376}, {-3, 950706376},
    };
    for (const auto& [kind, multiplier] : cases) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(MultiplierOfKind(kind), multiplier);
        // From seed 1 the first state is the multiplier itself.
        VariateShared shared;
        Uniform u(shared, 0.0, 1.0, 1, kind);
        EXPECT_EQ(u.Multiplier(), multiplier);
        u.Next();
        EXPECT_EQ(u.State(), multiplier);
    }
}

TEST(RandomVariate, ProductIsExactInSixtyFourBits) {
    // The minimal-standard check value: from seed 1, the 10000th state of
    // x' = 16807 x mod (2^31 - 1) is 1043618065.
    VariateShared shared;
    Uniform u(shared, 0.0, 1.0, 1, 8);
    for (int i = 0; i < 10000; ++i) u.Next();
    EXPECT_EQ(u.State(), 1043618065);

    // A state near the modulus with the largest multiplier overflows 32 bits.
    Uniform big(shared, 0.0, 1.0, 2147483646, 5);
    big.Next();
    const std::int64_t expected = (1343714438LL * 2147483646LL) % 2147483647LL;
    EXPECT_EQ(big.State(), expected);
}

TEST(RandomVariate, UniformFromOneTo360WithSeedOne) {
    VariateShared shared;
    Uniform u(shared, 1.0, 360.0, 1);
    const double value = u.Draw();
    EXPECT_EQ(u.State(), 950706376);
    EXPECT_NEAR(value, 1.0 + (950706376.0 / kModulusD) * 359.0, 1e-9);
    EXPECT_NEAR(value, 159.93, 0.005);
    EXPECT_EQ(u.Name(), "Uniform");
    EXPECT_EQ(u.ParameterName(0), "1");
    EXPECT_EQ(u.ParameterName(1), "360");
    EXPECT_EQ(u.Label(), "-");
}

TEST(RandomVariate, UnitUniformStaysInsideZeroOne) {
    VariateShared shared;
    Uniform u(shared, 7);
    for (int i = 0; i < 100000; ++i) {
        const double x = u.Draw();
        ASSERT_GT(x, 0.0);
        ASSERT_LT(x, 1.0);
    }
}

TEST(RandomVariate, AutomaticSeedsCountUpAndWrap) {
    VariateShared shared;
    std::vector<int> seeds;
    for (int i = 0; i < 2146; ++i) {
        const int asked = (i % 3 == 0) ? 0 : (i % 3 == 1 ? -5 : 2147483647);
        Uniform u(shared, asked);
        seeds.push_back(u.State());
    }
    EXPECT_EQ(seeds[0], 1000000);
    EXPECT_EQ(seeds[1], 2000000);
    EXPECT_EQ(seeds[2143], 2144000000);
    EXPECT_EQ(seeds[2144], 2145000000) << "the 2145th";
    EXPECT_EQ(seeds[2145], 1000000) << "wraps after 2145000000";

    Uniform given(shared, 2147483646);
    EXPECT_EQ(given.State(), 2147483646) << "a valid seed is used as given";
    EXPECT_EQ(shared.seedCounter, 1000000) << "and takes no automatic seed";
}

TEST(RandomVariate, NormalReturnsTheScaledPairThenTheSpare) {
    VariateShared shared;
    Normal n(shared, 180.0, 10.0, 4);

    // The same pair by hand: two uniforms from seed 4, kinds 1 and 2.
    VariateShared other;
    Uniform first(other, 0.0, 1.0, 4, 1);
    Uniform second(other, 0.0, 1.0, 4, 2);
    double u1 = 0, u2 = 0, w = 0;
    do {
        u1 = 2.0 * first.Draw() - 1.0;
        u2 = 2.0 * second.Draw() - 1.0;
        w = u1 * u1 + u2 * u2;
    } while (w >= 1.0);
    const double f = std::sqrt(-2.0 * std::log(w) / w);

    EXPECT_DOUBLE_EQ(n.Draw(), u1 * f * 10.0 + 180.0);
    EXPECT_TRUE(shared.haveSpare);
    EXPECT_DOUBLE_EQ(n.Draw(), u2 * f * 10.0 + 180.0);
    EXPECT_FALSE(shared.haveSpare);
}

TEST(RandomVariate, TheSpareIsSharedByEveryNormal) {
    VariateShared shared;
    Normal a(shared, 0.0, 1.0, 4);
    Normal b(shared, 100.0, -5.0, 21);  // SD stored as its absolute value
    EXPECT_DOUBLE_EQ(b.StdDev(), 5.0);
    a.Draw();
    const double spare = shared.spare;
    const std::int32_t bState = b.State();
    EXPECT_DOUBLE_EQ(b.Draw(), spare * 5.0 + 100.0);
    EXPECT_EQ(b.State(), bState) << "b drew nothing of its own";
}

TEST(RandomVariate, NormalReparameterisedInPlace) {
    VariateShared shared;
    Normal n(shared, 180.0, 10.0, 4);
    n.SetMean(90.0);
    n.SetStdDev(-2.0);
    EXPECT_DOUBLE_EQ(n.Mean(), 90.0);
    EXPECT_DOUBLE_EQ(n.StdDev(), 2.0);
    EXPECT_EQ(n.Name(), "Normal");
    EXPECT_EQ(n.ParameterName(0), "Mean");
    EXPECT_EQ(n.ParameterName(1), "StdDev");
}

TEST(RandomVariate, LogNormalParametersAndDraws) {
    VariateShared shared;
    LogNormal flow(shared, 2.33, 16.0, 5);
    EXPECT_NEAR(flow.SigmaSquared(), std::log((2.33 * 2.33 + 256.0) / (2.33 * 2.33)), 1e-12);
    EXPECT_NEAR(flow.SigmaSquared(), 3.8744, 5e-5);
    EXPECT_NEAR(flow.Mu(), -1.0913, 5e-5);
    EXPECT_NEAR(flow.Sigma(), std::sqrt(flow.SigmaSquared()), 1e-15);

    // A draw is exp of the underlying normal's draw.
    VariateShared other;
    Normal underlying(other, flow.Mu(), flow.Sigma(), 5);
    for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(flow.Draw(), std::exp(underlying.Draw()));
}

TEST(RandomStreams, CreatedInOrderWithTheirSeeds) {
    RandomStreams streams;
    EXPECT_EQ(streams.PercentDraw.State(), 1000000) << "the first automatic seed";
    EXPECT_EQ(streams.shared.seedCounter, 1000000) << "no other instance takes one";
    EXPECT_EQ(streams.UnitDraw.State(), 2);
    EXPECT_EQ(streams.BreakFractionDraw.State(), 21);
    EXPECT_EQ(streams.FallAngleUniform.State(), 1);
    EXPECT_EQ(streams.FallAngleNormal.State(), 4);
    EXPECT_EQ(streams.SaplingDbhDraw.State(), 3);
    EXPECT_EQ(streams.PlotUnitDraw.State(), 2);
    EXPECT_EQ(streams.ImpactDraw.State(), 6);
    EXPECT_EQ(streams.TgiDraw.State(), 4);
    EXPECT_EQ(streams.FlowDraw.State(), 5);
    EXPECT_DOUBLE_EQ(streams.PercentDraw.Upper(), 100.0);
    EXPECT_DOUBLE_EQ(streams.SaplingDbhDraw.Lower(), 5.0);
    EXPECT_DOUBLE_EQ(streams.TgiDraw.Mean(), 1500.0);
    EXPECT_DOUBLE_EQ(streams.TgiDraw.StdDev(), 100.0);
    EXPECT_DOUBLE_EQ(streams.FlowDraw.Mean(), 2.33);

    // Same seed and kind: identical sequences, each advancing on its own.
    EXPECT_EQ(streams.UnitDraw.Draw(), streams.PlotUnitDraw.Draw());
    streams.UnitDraw.Draw();
    EXPECT_NE(streams.UnitDraw.State(), streams.PlotUnitDraw.State());
}

TEST(RandomStreams, EachModelContextStartsItsOwnStreams) {
    double first = 0;
    {
        ScopedModelContext scope;
        first = Random().PercentDraw.Draw();
        EXPECT_EQ(Random().PercentDraw.State(), static_cast<std::int32_t>((950706376LL * 1000000LL) % 2147483647LL));
    }
    ScopedModelContext again;
    EXPECT_EQ(Random().PercentDraw.Draw(), first);
}

}  // namespace
}  // namespace qb
