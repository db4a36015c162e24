// The forest model on the shipped species files against published figures of
// Pacific Northwest forests: an unmanaged forest started bare beside one
// 100 m reach at 300 m elevation, grown 500 years in a single run.

#include "core/FenlowDoc.h"
#include "core/RunProgress.h"
#include "forest/Plot.h"
#include "forest/RiparianForest.h"
#include "forest/Species.h"
#include "forest/Tree.h"
#include "io/BasinFile.h"
#include "stream/Reach.h"

#include "TestSupport.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>

namespace qb {
namespace {

// Stand of one bank forest at the end of a year.
struct Stand {
    double basalArea10 = 0.0;  // m2/ha of living trees >= 10 cm
    double stems10 = 0.0;      // living trees >= 10 cm per ha
    double biomass = 0.0;      // t/ha of all living trees
    std::array<double, 4> basalAreaBySpecies{};  // m2/ha of living trees >= 10 cm, species 1..4
};

Stand Measure(const RiparianForest& forest) {
    Stand stand;
    double area = 0.0;
    forest.ForEachPlot([&](const Plot& plot) {
        area += plot.m_Area;
        for (const Tree* tree : plot.m_Trees) {
            if (!tree->m_Alive) continue;
            stand.biomass += tree->m_Biomass;
            if (tree->m_DBH < 10.0f) continue;
            stand.basalArea10 += tree->m_BasalArea;
            stand.stems10 += 1.0;
            stand.basalAreaBySpecies[static_cast<std::size_t>(tree->m_SpeciesNumber - 1)] += tree->m_BasalArea;
        }
    });
    const double perHa = 10000.0 / area;
    stand.basalArea10 *= perHa;
    stand.stems10 *= perHa;
    stand.biomass *= perHa / 1000.0;
    for (double& ba : stand.basalAreaBySpecies) ba *= perHa;
    return stand;
}

// Measures the forest at the start of every year, that is after the step of
// the year before.
struct StandRecorder : RunProgress {
    const RiparianForest* forest = nullptr;
    std::map<int, Stand> byYear;
    void OnYear(int, int, int year, int) override {
        if (year > 0) byYear[year - 1] = Measure(*forest);
    }
};

class ForestPlausibilityTest : public test::ModelTest {
protected:
    ForestPlausibilityTest() {
        scratch.CopyExampleSpecies();
        std::filesystem::create_directories("results/stream");
        std::filesystem::create_directories("results/forest");
        scratch.Write("plausibility.bsn",
                      "[section]\ncount=1\n1=1,0,0,0,0,0,0,0\n"
                      "[reaches]\ncount=1\n1=1,Bare,100,5.0,1.0,1,300,0,0,0\n");
    }
    test::ScratchDirectory scratch;
};

// Mean of a stand figure over the years first..last.
template <class F>
double Mean(const std::map<int, Stand>& byYear, int first, int last, F figure) {
    double sum = 0.0;
    for (int year = first; year <= last; ++year) sum += figure(byYear.at(year));
    return sum / (last - first + 1);
}

// Published figures of Pacific Northwest old growth (Douglas-fir / western
// hemlock forests of western Oregon and Washington): basal area of trees of
// 10 cm and more 50-100 m2/ha, 150-600 such stems/ha, live biomass
// 400-1200 t/ha; Douglas-fir dominant a century after a stand-replacing
// disturbance, western hemlock gaining on it through the following
// centuries, red alder a pioneer gone from the closed stand.
TEST_F(ForestPlausibilityTest, BareForestGrowsIntoPublishedOldGrowth) {
    CFenlowDoc doc;
    ASSERT_TRUE(OpenBasinFile(doc, "plausibility.bsn"));
    ASSERT_EQ(doc.m_Reaches.size(), 1u);
    const Reach& reach = *doc.m_Reaches[0];
    // The forests of a new reach: 75 m wide, mirrored, site class 1, PMS 5,
    // 10000 t/ha and 5000 trees/ha in every sub-zone, unmanaged.
    ASSERT_FLOAT_EQ(reach.m_LeftForest.m_TotalWidth, 75.0f);
    ASSERT_EQ(reach.m_MirrorForest, 1);
    doc.m_UseForestModel = 1;
    StandRecorder recorder;
    recorder.forest = &reach.m_LeftForest;
    doc.SetProgress(&recorder);
    constexpr int kYears = 500;
    ASSERT_TRUE(doc.RunSingle(kYears)) << (sink.messages.empty() ? "" : sink.messages.front().text);
    recorder.byYear[kYears] = Measure(reach.m_LeftForest);
    const std::map<int, Stand>& stand = recorder.byYear;
    ASSERT_EQ(stand.size(), static_cast<std::size_t>(kYears) + 1);

    for (int year = 0; year <= kYears; year += 50) {
        const Stand& s = stand.at(year);
        std::printf("year %3d: BA10 %5.1f m2/ha, %4.0f stems/ha >= 10 cm, %5.0f t/ha; "
                    "BA PSME %4.1f TSHE %4.1f THPL %4.1f ALRU %4.1f\n",
                    year, s.basalArea10, s.stems10, s.biomass, s.basalAreaBySpecies[0], s.basalAreaBySpecies[1],
                    s.basalAreaBySpecies[2], s.basalAreaBySpecies[3]);
    }

    // Old growth from year 300 on, in 50-year means (a forest of 0.75 ha
    // varies from year to year more than the mean of a published stand).
    for (int first = 300; first < kYears; first += 50) {
        const int last = first + 50 == kYears ? kYears : first + 49;
        SCOPED_TRACE(testing::Message() << "years " << first << "-" << last);
        const double basalArea = Mean(stand, first, last, [](const Stand& s) { return s.basalArea10; });
        const double stems = Mean(stand, first, last, [](const Stand& s) { return s.stems10; });
        const double biomass = Mean(stand, first, last, [](const Stand& s) { return s.biomass; });
        EXPECT_GE(basalArea, 50.0);
        EXPECT_LE(basalArea, 100.0);
        EXPECT_GE(stems, 150.0);
        EXPECT_LE(stems, 600.0);
        EXPECT_GE(biomass, 400.0);
        EXPECT_LE(biomass, 1200.0);
    }

    // Douglas-fir dominant around year 100.
    const auto species = [&](std::size_t i, int first, int last) {
        return Mean(stand, first, last, [i](const Stand& s) { return s.basalAreaBySpecies[i]; });
    };
    const double douglasFir = species(0, 90, 110);
    for (std::size_t i = 1; i < 4; ++i) EXPECT_GT(douglasFir, 5.0 * species(i, 90, 110)) << i;
    EXPECT_GT(douglasFir, 0.7 * Mean(stand, 90, 110, [](const Stand& s) { return s.basalArea10; }));

    // Western hemlock rising after it, century by century.
    double hemlock = species(1, 100, 199);
    for (int first = 200; first < kYears; first += 100) {
        const double next = species(1, first, first + 99);
        EXPECT_GT(next, hemlock) << first;
        hemlock = next;
    }
    EXPECT_GT(species(1, 400, 499), 5.0 * species(1, 100, 199));

    // Red alder rare after year 150.
    for (int year = 150; year <= kYears; ++year) {
        const Stand& s = stand.at(year);
        ASSERT_LT(s.basalAreaBySpecies[3], 1.0) << year;
        ASSERT_LT(s.basalAreaBySpecies[3], 0.02 * s.basalArea10) << year;
    }
}

}  // namespace
}  // namespace qb
