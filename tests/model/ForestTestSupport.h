#pragma once
// Fixtures of the forest model tests: a document beside one reach, species
// of exactly known behaviour, trees put where a test wants them, and twins
// of the plot's random stream that say what it draws next and how often it
// was drawn from.

#include "core/FenlowDoc.h"
#include "core/ModelContext.h"
#include "core/RandomVariate.h"
#include "forest/ForestSetUp.h"
#include "forest/Plot.h"
#include "forest/RiparianForest.h"
#include "forest/Species.h"
#include "forest/Tree.h"
#include "stream/Reach.h"

#include "TestSupport.h"

#include <cstdint>
#include <memory>
#include <string>

namespace qb::test {

// A species whose saplings all have the same leaf area (`leafArea` m2: the
// sapwood curve is saturated at sapling size), whose height curve is the same
// on every row, and which at moisture stress 5, a growth index of 1500 and
// a leaf area index above it of up to about 8 has moisture, degree-day and
// light terms of exactly 1.
inline std::unique_ptr<Species> LabSpecies(const std::string& acronym, int number, int shadeTolerance,
                                           int saplingMax, float leafArea = 62.5f) {
    auto s = std::make_unique<Species>();
    s->Acronym = acronym;
    s->ScientificName = acronym;
    s->CommonName = acronym;
    s->SpeciesNumber = number;
    for (auto& row : s->HeightBetas) row = {40.0f, -0.03f, 1.2f};
    s->FoliageBiomassC = 5.0f;
    s->FoliageType = 1.0f;
    s->DBHMax = 200.0f;
    s->AgeMax = 500;
    s->G = 1000.0f;
    s->DDMin = 500;
    s->DDMax = 2500;
    s->ShadeToleranceIndex = shadeTolerance;
    s->SaplingMax = saplingMax;
    s->SapLagTime = 0;
    s->WMIN = 10;
    s->Water_a = 0;
    s->Water_b = 5;
    s->Shade_a = 10.0f;
    s->Shade_b = 4.64f;
    s->Shade_c = 0.05f;
    s->WoodBio_a = -2.0f;
    s->WoodBio_b = 2.4f;
    s->ElevationMin = 0;
    s->ElevationMax = 2000;
    s->LSR = 1.0f;
    s->LA_1 = leafArea;
    s->LA_2 = 10.0f;
    s->UpdateSurvival();
    return s;
}

// Draws of a model stream between two of its states.
inline int DrawsBetween(std::int32_t before, const RandomVariate& stream) {
    std::int32_t state = before;
    for (int n = 0; n < 1000000; ++n) {
        if (state == stream.State()) return n;
        state = static_cast<std::int32_t>(static_cast<std::int64_t>(stream.Multiplier()) * state % kModulus);
    }
    return -1;
}

// A copy of a uniform stream in its current state: its draws are the
// stream's next draws.
class UniformPeek {
public:
    explicit UniformPeek(const Uniform& stream)
        : m_Uniform(m_Shared, stream.Lower(), stream.Upper(), stream.State()) {}
    double Draw() { return m_Uniform.Draw(); }

private:
    VariateShared m_Shared;
    Uniform m_Uniform;
};

// A document beside one reach of 100 m at 300 m elevation whose left forest
// the test sets up (the shipped species are loaded).
class ForestTest : public ModelTest {
protected:
    ForestTest() {
        scratch.CopyExampleSpecies();
        doc = std::make_unique<CFenlowDoc>();
        auto made = std::make_unique<Reach>();
        made->m_Name = "Test";
        made->m_Length = 100.0f;
        made->m_Width = 5.0f;
        made->m_Elevation = 300;
        reach = made.get();
        doc->m_Reaches.push_back(std::move(made));
        forest = &reach->m_LeftForest;
    }

    // Lays out and sets up the forests for `years` years and draws the growth index.
    void SetUp(int years) {
        SetUpForest(*doc, 1, years);
        BuildGrowthIndex(*doc);
    }

    // Replaces the species with lab species (see LabSpecies).
    void UseLabSpecies(std::vector<std::unique_ptr<Species>> species) { doc->m_SpeciesList = std::move(species); }

    // A growth index of 1500 in every year 0..years, and the species' factors.
    void FlatGrowthIndex(int years) {
        doc->m_TgiByYear.assign(static_cast<std::size_t>(years) + 1, 1500.0f);
        for (const auto& s : doc->m_SpeciesList) s->BuildDegreeDayFactors(years + 1);
    }

    // A living tree of the plot at the given place, its allometry computed.
    Tree& AddTree(Plot& plot, Species& species, float dbh, float distToBank, float distDownStream) {
        Tree tree;
        tree.m_pForest = plot.m_pForest;
        tree.m_pReach = plot.m_pForest->m_pReach;
        tree.m_pPlot = &plot;
        tree.m_pSpecies = &species;
        tree.m_SpeciesNumber = species.SpeciesNumber;
        tree.species = species.Acronym;
        tree.RipZone = plot.m_pForest->m_Side;
        tree.m_DBH = dbh;
        tree.m_DistToBank = distToBank;
        tree.m_DistDownStream = distDownStream;
        tree.RefreshAllometry();
        tree.UpdateWaterFactor();
        return *plot.AddTree(tree);
    }

    Species& SpeciesAt(std::size_t i) { return *doc->m_SpeciesList[i]; }
    Uniform& PlotDraw() { return Random().PlotUnitDraw; }

    ScratchDirectory scratch;
    std::unique_ptr<CFenlowDoc> doc;
    Reach* reach = nullptr;
    RiparianForest* forest = nullptr;
};

}  // namespace qb::test
