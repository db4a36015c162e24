// The plot's canopy (leaf area above each tree), crowding, leaf area index,
// per-hectare stand values and the zone and DBH tallies the statistics read.
// The stand sums run in double precision in list order and are stored as
// floats.

#include "forest/Plot.h"

#include "forest/RiparianForest.h"
#include "forest/Species.h"
#include "forest/Tree.h"

#include <algorithm>

namespace qb {

namespace {

// A tree must be taller than another by more than this to shade it, m.
constexpr double kShadingHeightMargin = 0.1;
// kg per tonne.
constexpr double kKgPerTonne = 1000.0;

}  // namespace

void Plot::UpdateCanopy() {
    SortByHeight();
    const std::uint32_t n = m_Trees.Count();

    // The trees that shade a tree are those listed before it (taller) whose
    // height exceeds its own by more than the margin. In a list sorted
    // tallest first they are a leading run of the list that only grows down
    // the list, so the leaf area above a tree is a running sum over that run,
    // added in list order as a sum over each tree's shading trees would be.
    // Trees in the same run with the same species get the same light
    // factors, worked out once.
    std::uint32_t shading = 0;  // trees [0, shading) shade the current tree
    double above = 0.0;
    double aboveNoCut = 0.0;
    LightResponseMemo memo;
    LightResponseMemo memoNoCut;
    for (std::uint32_t i = 0; i < n; ++i) {
        Tree& tree = *m_Trees[i];
        if (!tree.m_Alive) continue;
        const double height = tree.m_Height;
        while (shading < i && static_cast<double>(m_Trees[shading]->m_Height) - height > kShadingHeightMargin) {
            const Tree& taller = *m_Trees[shading];
            if (taller.m_Alive) {
                above += taller.m_LaiShare;
                if (InNoCutWidth(taller)) aboveNoCut += taller.m_LaiShare;
            }
            ++shading;
        }
        const bool noCut = InNoCutWidth(tree);
        tree.m_LaiAbove = static_cast<float>(above);
        tree.m_LaiAboveNoCut =
            m_NoCutFraction > 0.0f ? static_cast<float>((noCut ? aboveNoCut : 0.0) / m_NoCutFraction) : 0.0f;
        tree.UpdateLightFactors(&memo, &memoNoCut);
    }

    double biomass = 0.0;
    double biomass10 = 0.0;
    double biomassNoCut = 0.0;
    for (const Tree* tree : m_Trees) {
        if (!tree->m_Alive) continue;
        biomass += tree->m_Biomass;
        if (tree->m_DBH >= kStandDbh) biomass10 += tree->m_Biomass;
        if (InNoCutWidth(*tree)) biomassNoCut += tree->m_Biomass;
    }
    m_BiomassPerHa = static_cast<float>(biomass * m_PlotsPerHa);
    m_Biomass10PerHa = static_cast<float>(biomass10 * m_PlotsPerHa);
    m_BiomassNoCutPerHa = m_NoCutFraction > 0.0f
                              ? static_cast<float>(biomassNoCut * m_PlotsPerHa / m_NoCutFraction)
                              : 0.0f;
}

void Plot::UpdateCrowding() {
    const double maxBiomass =
        m_pForest != nullptr ? static_cast<double>(m_pForest->m_MaxBiomass[m_Row]) * kKgPerTonne : 0.0;
    // A plot that may hold no biomass grows none.
    const auto crowding = [maxBiomass](double biomassPerHa) {
        if (!(maxBiomass > 0.0)) return 0.0f;
        return static_cast<float>(std::max(0.0, 1.0 - biomassPerHa / maxBiomass));
    };
    m_Crowding = crowding(m_BiomassPerHa);
    if (m_NoCutFraction > 0.0f) m_CrowdingNoCut = crowding(m_BiomassNoCutPerHa);
}

void Plot::UpdateLeafAreaIndex() {
    double leafArea = 0.0;
    double leafArea10 = 0.0;
    double leafAreaNoCut = 0.0;
    for (const Tree* tree : m_Trees) {
        if (!tree->m_Alive) continue;
        leafArea += tree->m_LeafArea;
        if (tree->m_DBH >= kStandDbh) leafArea10 += tree->m_LeafArea;
        if (InNoCutWidth(*tree)) leafAreaNoCut += tree->m_LeafArea;
    }
    m_Lai = static_cast<float>(leafArea / m_Area);
    m_Lai10 = static_cast<float>(leafArea10 / m_Area);
    if (m_pForest != nullptr && m_pForest->IsManaged() && m_NoCutFraction > 0.0f)
        m_LaiNoCut = static_cast<float>(leafAreaNoCut / (static_cast<double>(m_NoCutFraction) * m_Area));
}

void Plot::UpdateStandTotals() {
    double lai = 0.0;
    double lai10 = 0.0;
    double laiNoCut = 0.0;
    double biomass = 0.0;
    double biomass10 = 0.0;
    double basalArea = 0.0;
    double basalArea10 = 0.0;
    int count10 = 0;
    for (const Tree* tree : m_Trees) {
        if (!tree->m_Alive) continue;
        lai += tree->m_LaiShare;
        biomass += tree->m_Biomass;
        basalArea += tree->m_BasalArea;
        if (InNoCutWidth(*tree)) laiNoCut += tree->m_LaiShare;
        if (tree->m_DBH >= kStandDbh) {
            lai10 += tree->m_LaiShare;
            biomass10 += tree->m_Biomass;
            basalArea10 += tree->m_BasalArea;
            ++count10;
        }
    }
    m_Lai = static_cast<float>(lai);
    m_Lai10 = static_cast<float>(lai10);
    m_BiomassPerHa = static_cast<float>(biomass * m_PlotsPerHa);
    m_Biomass10PerHa = static_cast<float>(biomass10 * m_PlotsPerHa);
    if (m_pForest != nullptr && m_pForest->IsManaged() && m_NoCutFraction > 0.0f)
        m_LaiNoCut = static_cast<float>(laiNoCut / m_NoCutFraction);
    m_BasalAreaSum = static_cast<float>(basalArea);
    m_Count10 = count10;
    m_BasalAreaPerHa = static_cast<float>(m_PlotsPerHa * static_cast<double>(m_BasalAreaSum));
    m_BasalArea10PerHa = static_cast<float>(m_PlotsPerHa * basalArea10);
    m_Count10PerHa = RoundHalfUp(static_cast<double>(m_PlotsPerHa) * m_Count10);
}

namespace {

// The management zone of a tree beyond zone 0: RIP beyond the RMA width,
// else no-cut within the no-cut width, else partial cut.
int TallyZone(const RiparianForest* forest, const Tree& tree) {
    const float rmaWidth = forest != nullptr ? forest->m_RmaWidth : 0.0f;
    const float noCutWidth = forest != nullptr ? forest->m_NoCutWidth : 0.0f;
    if (tree.m_DistToBank > rmaWidth) return kZoneRip;
    return tree.m_DistToBank <= noCutWidth ? kZoneNoCut : kZonePartialCut;
}

}  // namespace

void Plot::CollectZoneTotals() {
    for (auto& tally : m_ZoneTotals) tally.fill(0.0f);
    for (const Tree* tree : m_Trees) {
        if (!tree->m_Alive || tree->m_DBH < kStandDbh) continue;
        const int zone = TallyZone(m_pForest, *tree);
        for (int z : {kZoneAll, zone, zone == kZoneRip ? -1 : kZoneRma}) {
            if (z < 0) continue;
            m_ZoneTotals[0][z] += 1.0f;
            m_ZoneTotals[1][z] += tree->m_BasalArea;
            m_ZoneTotals[2][z] += tree->m_LeafArea;
            m_ZoneTotals[3][z] += tree->m_Biomass;
        }
    }
}

void Plot::CollectDbhTotals(int year) {
    m_DbhTotals = DbhTotals{};
    for (const Tree* tree : m_Trees) {
        if (tree->m_DBH < kStandDbh) continue;
        int first = 0;  // living: columns 0..2
        if (!tree->m_Alive) {
            if (tree->TreeYrDied != year) continue;
            first = 3;  // died this year (cut trees included): columns 3..5
        }
        const bool deciduous = tree->m_pSpecies != nullptr && tree->m_pSpecies->IsDeciduous();
        const int zone = TallyZone(m_pForest, *tree);
        for (int z : {kZoneAll, zone, zone == kZoneRip ? -1 : kZoneRma}) {
            if (z < 0) continue;
            for (int column : {first, first + (deciduous ? 2 : 1)}) {
                m_DbhTotals.sums[z][column] += tree->m_DBH;
                m_DbhTotals.counts[z][column] += 1;
            }
        }
    }
}

}  // namespace qb
