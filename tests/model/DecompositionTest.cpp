#include "stream/Decomposition.h"

#include "core/FenlowDoc.h"
#include "core/ModelContext.h"
#include "forest/Species.h"
#include "stream/Log.h"
#include "stream/Reach.h"
#include "stream/WoodBudget.h"

#include "TestSupport.h"
#include "WoodTestSupport.h"

#include <cmath>

namespace qb {
namespace {

class DecompositionTest : public test::ModelTest {
protected:
    DecompositionTest() {
        scratch.CopyExampleSpecies();
        doc = std::make_unique<CFenlowDoc>();
        Section& section = test::AddSection(*doc, nullptr, 1);
        reach = &test::AddReach(*doc, section, 200.0f, 4.0f);
    }
    Log& AddLog(float length, float top, float base, float baseOut = 0.0f, float topOut = 0.0f) {
        doc->m_RunLogs.push_back(test::MakeLog(reach, length, top, base, baseOut, topOut));
        doc->m_RunLogs.back()->m_pSpecies = &species;
        return *doc->m_RunLogs.back();
    }
    // Starts the budget from the logs added so far.
    void StartBudget() { doc->m_WoodBudget.StartIteration(doc->m_RunLogs); }

    test::ScratchDirectory scratch;
    std::unique_ptr<CFenlowDoc> doc;
    Species species;
    Reach* reach = nullptr;
};

TEST_F(DecompositionTest, RateMixesAquaticAndTerrestrialByTheShareOutside) {
    struct {
        const char* what;
        float aquatic, terrestrial;
        double outShare, rate;
    } const cases[] = {
        {"wholly in the channel", 0.02f, 0.06f, 0.0, 0.02},
        {"half outside", 0.02f, 0.06f, 0.5, 0.04},
        {"half outside, terrestrial rate lower: ignored", 0.02f, 0.01f, 0.5, 0.02},
        {"half outside, equal rates", 0.02f, 0.02f, 0.5, 0.02},
        {"wholly outside", 0.02f, 0.06f, 1.0, 0.06},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_NEAR(DecayRate(c.aquatic, c.terrestrial, c.outShare), c.rate, 1e-8);
    }
}

TEST_F(DecompositionTest, VolumeFollowsExponentialDecayAtConstantLengthAndTaper) {
    struct {
        const char* what;
        float terrestrial, baseOut, topOut;
        double rate;
    } const cases[] = {
        {"in the channel", 0.06f, 0, 0, 0.02},
        {"half its length on the banks", 0.06f, 2.5f, 2.5f, 0.04},
        {"half on the banks, lower terrestrial rate", 0.01f, 3.0f, 2.0f, 0.02},
        {"a fifth on one bank", 0.07f, 2.0f, 0, 0.03},
    };
    species.DecompRate = 0.02f;
    constexpr int kYears = 25;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        doc->m_RunLogs.clear();
        species.TerDecompRate = c.terrestrial;
        Log& log = AddLog(10.0f, 30.0f, 40.0f, c.baseOut, c.topOut);  // taper 1 cm/m
        const double start = log.m_Volume;
        StartBudget();
        for (int year = 0; year < kYears; ++year) DecomposeLogs(*doc, year);
        ASSERT_TRUE(log.m_InPlay);
        EXPECT_NEAR(log.m_Volume / start, std::exp(-c.rate * kYears), 2e-5);
        EXPECT_FLOAT_EQ(log.m_Length, 10.0f);
        EXPECT_NEAR(log.m_BaseDia - log.m_TopDia, 10.0f, 1e-4) << "taper kept";
        EXPECT_FLOAT_EQ(log.m_BaseOutLength, c.baseOut);
        EXPECT_NEAR(doc->m_WoodBudget.m_Decayed, start - log.m_Volume, 1e-9);
        EXPECT_EQ(CheckWoodBalance(*doc), "");
    }
    // Out lengths adding to more than the length count as the whole log.
    Log beyond = *test::MakeLog(reach, 10.0f, 30.0f, 40.0f);
    beyond.m_pSpecies = &species;
    beyond.m_BaseOutLength = 7.0f;
    beyond.m_TopOutLength = 7.0f;
    species.TerDecompRate = 0.06f;
    const double start = beyond.m_Volume;
    Decompose(beyond);
    EXPECT_NEAR(beyond.m_Volume / start, std::exp(-0.06), 1e-5);
}

TEST_F(DecompositionTest, TooThinATopIsTrimmedAndTooShortALogIsGone) {
    // 5 m, taper 2 cm/m, 10 to 20 cm: decay to a 9 cm top, and to a 1 cm top.
    const float start = FrustumVolume(10.0f, 20.0f, 5.0f);
    for (const float newTop : {9.0f, 1.0f}) {
        SCOPED_TRACE(newTop);
        doc->m_RunLogs.clear();
        const float decayed = FrustumVolume(newTop, newTop + 10.0f, 5.0f);
        species.DecompRate = static_cast<float>(std::log(static_cast<double>(start) / decayed));
        Log& log = AddLog(5.0f, 10.0f, 20.0f);
        StartBudget();
        DecomposeLogs(*doc, 0);
        const WoodBudget& budget = doc->m_WoodBudget;
        EXPECT_NEAR(budget.m_Decayed, start - decayed, 1e-6);
        if (newTop == 9.0f) {
            EXPECT_TRUE(log.m_InPlay);
            EXPECT_NEAR(log.m_TopDia, 10.0f, 1e-5);
            EXPECT_NEAR(log.m_BaseDia, 19.0f, 1e-3) << "the base is kept";
            EXPECT_NEAR(log.m_Length, 4.5f, 1e-3) << "cut where the diameter is 10 cm";
            EXPECT_NEAR(budget.m_Trimmed, decayed - log.m_Volume, 1e-9);
        } else {
            EXPECT_FALSE(log.m_InPlay) << "0.5 m of usable length is below the minimum";
            EXPECT_TRUE(log.m_Decomposed);
            EXPECT_NEAR(budget.m_Discarded, decayed, 1e-6);
        }
        EXPECT_EQ(CheckWoodBalance(*doc), "");
    }
}

TEST_F(DecompositionTest, NoDiameterForTheDecayedVolumeEndsTheLog) {
    // e^-3 of a 10 m log of taper 2 is less than a quarter of the cone of the
    // same length and taper: no real top diameter holds it.
    species.DecompRate = 3.0f;
    Log& log = AddLog(10.0f, 10.0f, 30.0f);
    const Log before(log);
    StartBudget();
    DecomposeLogs(*doc, 0);
    EXPECT_FALSE(log.m_InPlay);
    EXPECT_TRUE(log.m_Decomposed);
    EXPECT_EQ(log.m_TopDia, before.m_TopDia) << "no diameter is made up";
    EXPECT_EQ(log.m_Volume, before.m_Volume);
    EXPECT_EQ(FindNonFiniteLogField(*doc), "");
    EXPECT_NEAR(doc->m_WoodBudget.m_Decayed, before.m_Volume, 1e-9);
    EXPECT_EQ(CheckWoodBalance(*doc), "");
}

TEST_F(DecompositionTest, OnlyLogsInPlayWithReachAndSpeciesDecay) {
    species.DecompRate = 0.1f;
    Log& noSpecies = AddLog(10.0f, 30.0f, 40.0f);
    noSpecies.m_pSpecies = nullptr;
    Log& noReach = AddLog(10.0f, 30.0f, 40.0f);
    noReach.m_pReach = nullptr;
    Log& out = AddLog(10.0f, 30.0f, 40.0f);
    out.m_InPlay = false;
    Log& decays = AddLog(10.0f, 30.0f, 40.0f);
    const float volume = decays.m_Volume;
    DecomposeLogs(*doc, 0);
    EXPECT_EQ(noSpecies.m_Volume, volume);
    EXPECT_EQ(noReach.m_Volume, volume);
    EXPECT_EQ(out.m_Volume, volume);
    EXPECT_LT(decays.m_Volume, volume);
}

}  // namespace
}  // namespace qb
