// Natural regeneration of a plot: passes of new saplings of every species the
// shade of the plot allows, each species establishing a number drawn from how
// favourable the year, the site moisture and the light are.

#include "forest/Plot.h"

#include "core/FenlowDoc.h"
#include "core/ModelContext.h"
#include "forest/RiparianForest.h"
#include "forest/Species.h"
#include "forest/Tree.h"
#include "stream/Reach.h"

#include <algorithm>
#include <cmath>

namespace qb {

namespace {

// Below this the moisture term of establishment counts as 0.
constexpr double kLeastMoistureTerm = 0.001;
// Species of this shade tolerance and above establish a uniform share of
// their maximum; the others a share scaled by how favourable the year is.
constexpr int kTolerantShadeIndex = 3;
// Regeneration passes stop once the new saplings bring the leaf area index to this.
constexpr double kRegenerationLai = 1.0;

// The tree's moisture response at a moisture stress s: 0 at and below
// Water_a and at and above WMIN, 1 at Water_b.
double MoistureResponse(const Species& sp, double s) {
    const int w = sp.WMIN;
    const int a = sp.Water_a;
    const int b = sp.Water_b;
    if (s >= w) return 0.0;
    const double p = static_cast<double>(w - b) / static_cast<double>(b - a);
    const double f = std::pow(w - s, p) * (s - a) /
                     (static_cast<double>(b - a) * std::pow(static_cast<double>(w - b), p));
    return std::isfinite(f) ? f : 0.0;
}

// The tree's light response under a leaf area index `lai`.
double LightResponse(const Species& sp, double lai) {
    const double available = std::exp(-0.26 * lai);
    const double rise = std::min(0.0, -static_cast<double>(sp.Shade_b) * (available - sp.Shade_c));
    return std::min(1.0, sp.Shade_a * (1.0 - std::exp(rise)));
}

}  // namespace

int Plot::ShadeClass(float lai) {
    if (lai <= 3.0f) return 1;
    if (lai <= 5.0f) return 2;
    if (lai <= 8.0f) return 3;
    if (lai <= 10.0f) return 4;
    return 5;
}

int Plot::SaplingCount(const Species& species, int mode, int year) {
    const CFenlowDoc* doc = CurrentDocument();
    if (doc == nullptr || m_pForest == nullptr || year < 0) return 0;
    const std::size_t y = static_cast<std::size_t>(year);
    if (y >= doc->m_TgiByYear.size() || y >= species.DegreeDayFactors.size()) return 0;

    const float tgi = doc->m_TgiByYear[y];
    const double stress = m_pForest->m_Pms[m_Row];
    const int elevation = m_pForest->m_pReach != nullptr ? m_pForest->m_pReach->m_Elevation : 0;
    if (elevation < species.ElevationMin || elevation > species.ElevationMax) return 0;
    if (static_cast<float>(species.DDMin) > tgi || tgi > static_cast<float>(species.DDMax)) return 0;
    if (stress >= species.WMIN) return 0;

    double moisture = MoistureResponse(species, stress);
    if (moisture < kLeastMoistureTerm) moisture = 0.0;
    const double degreeDays = species.DegreeDayFactors[y];
    if (degreeDays < 0.0) return 0;
    const double light = LightResponse(species, mode == kWholePlot ? m_Lai : m_LaiNoCut);

    const double favour = light * degreeDays * moisture;
    if (Random().PlotUnitDraw.Draw() > favour) return 0;
    if (mode != kWholePlot && Random().PlotUnitDraw.Draw() > m_NoCutFraction) return 0;
    const double share = Random().PlotUnitDraw.Draw();
    if (species.ShadeToleranceIndex >= kTolerantShadeIndex) return RoundHalfUp(species.SaplingMax * share);
    return RoundHalfUp(species.SaplingMax * share * favour);
}

Tree Plot::NewTree(const Species& species, int year) const {
    Tree tree;
    tree.RipZone = m_pForest != nullptr ? m_pForest->m_Side : 1;
    tree.m_pForest = m_pForest;
    tree.m_pReach = m_pForest != nullptr ? m_pForest->m_pReach : nullptr;
    tree.m_pPlot = const_cast<Plot*>(this);
    tree.m_YearEstablished = year;
    tree.m_SpeciesNumber = species.SpeciesNumber;
    tree.m_pSpecies = const_cast<Species*>(&species);
    // Named by acronym, so that a tree kill file written from the run reads back.
    tree.species = species.Acronym;
    return tree;
}

void Plot::Regenerate(int year, int mode) {
    UpdateLeafAreaIndex();
    const CFenlowDoc* doc = CurrentDocument();
    const double lai = mode == kWholePlot ? m_Lai : m_LaiNoCut;
    const int shadeClass = ShadeClass(static_cast<float>(lai));
    const std::size_t slots =
        doc != nullptr ? std::min<std::size_t>(kRegenerationSlots, doc->m_SpeciesList.size()) : 0;

    double addedLai = 0.0;  // leaf area index of the saplings placed in all passes so far
    for (int pass = 0; pass < kMaxRegenerationPasses && slots > 0; ++pass) {
        for (std::size_t s = 0; s < slots; ++s) {
            const Species& species = *doc->m_SpeciesList[s];
            if (species.ShadeToleranceIndex < shadeClass) continue;
            const int saplings = SaplingCount(species, mode, year);
            for (int k = 0; k < saplings; ++k) {
                Tree tree = NewTree(species, year);
                tree.InitSapling(year);
                if (!TryPlace(tree, mode)) continue;
                tree.RefreshAllometry();
                tree.UpdateWaterFactor();
                addedLai += tree.m_LaiShare;
                AddTree(tree);
            }
        }
        // In the no-cut part the saplings' leaf area counts per unit of its area.
        if (mode != kWholePlot && !(m_NoCutFraction > 0.0f)) break;
        const double reached = mode == kWholePlot ? lai + addedLai : lai + addedLai / m_NoCutFraction;
        if (reached >= kRegenerationLai) break;
    }
    UpdateStandTotals();
}

}  // namespace qb
