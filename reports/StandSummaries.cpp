// The stand summaries of a bank forest: live trees of at least 10 cm DBH
// per hectare, their basal area, leaf area and biomass, by zone (the short
// summary) and by species (the long summary).

#include "forest/Plot.h"
#include "forest/RiparianForest.h"
#include "forest/Tree.h"
#include "reports/DataObj.h"

#include <array>

namespace qb {

namespace {

constexpr double kTonnesPerKg = 0.001;
constexpr double kM2PerHa = 10000.0;

// A plot's stand values of live trees >= 10 cm: trees/ha, m2/ha, m2/m2, kg/ha.
using StandValues = std::array<double, kStandQuantities>;

StandValues StandOfPlot(const Plot& plot) {
    return {static_cast<double>(plot.m_Count10PerHa), plot.m_BasalArea10PerHa, plot.m_Lai10, plot.m_Biomass10PerHa};
}

// The same values computed from the plot's trees as the plot computes them
// after its yearly step. At year 0 the plot has not yet computed them for
// the trees just planted, and computing them here leaves the plot, and so
// the first year's dynamics, untouched.
StandValues StandOfTrees(const Plot& plot) {
    int count = 0;
    double basalArea = 0.0;
    double lai = 0.0;
    double biomass = 0.0;
    for (const Tree* tree : plot.m_Trees) {
        if (!tree->m_Alive || tree->m_DBH < kStandDbh) continue;
        ++count;
        basalArea += tree->m_BasalArea;
        lai += tree->m_LaiShare;
        biomass += tree->m_Biomass;
    }
    return {static_cast<double>(RoundHalfUp(static_cast<double>(plot.m_PlotsPerHa) * count)),
            static_cast<float>(plot.m_PlotsPerHa * basalArea), static_cast<float>(lai),
            static_cast<float>(biomass * plot.m_PlotsPerHa)};
}

}  // namespace

void DataObj::CollectShortSummary(int year, int row) {
    if (!m_ShortSummary) return;
    PairTable& table = *m_ShortSummary;
    RiparianForest& forest = *m_Forest;

    if (m_Managed != 0) {
        // Zone tallies (count, basal area m2, leaf area m2, biomass kg) over all plots.
        std::array<std::array<double, kTallyZones>, kStandQuantities> sums{};
        forest.ForEachPlot([&sums](Plot& plot) {
            plot.CollectZoneTotals();
            for (int q = 0; q < kStandQuantities; ++q)
                for (int z = 0; z < kTallyZones; ++z) sums[q][z] += plot.m_ZoneTotals[q][z];
        });
        const std::array<float, kTallyZones> factors = {forest.m_HaFactorTotal, forest.m_HaFactorNoCut,
                                                        forest.m_HaFactorPartial, forest.m_HaFactorRma,
                                                        forest.m_HaFactorRip};
        for (int z = 0; z < kTallyZones; ++z) {
            const double f = factors[static_cast<std::size_t>(z)];
            table.Add(row, z, 0, static_cast<float>(sums[0][z] * f));
            table.Add(row, z, 1, static_cast<float>(sums[1][z] * f));
            table.Add(row, z, 2, f != 0.0 ? static_cast<float>(sums[2][z] * f / kM2PerHa) : 0.0f);
            table.Add(row, z, 3, static_cast<float>(sums[3][z] * f * kTonnesPerKg));
        }
        return;
    }

    // Unmanaged: the mean of each plot row is its zone's value; the whole
    // side takes the mean of the row means.
    const int rows = static_cast<int>(forest.m_Plots.size());
    StandValues sideSum{};
    for (int k = 0; k < rows; ++k) {
        const auto& plots = forest.m_Plots[static_cast<std::size_t>(k)];
        StandValues rowMean{};
        if (!plots.empty()) {
            const double weight = 1.0 / static_cast<double>(plots.size());
            for (const auto& plot : plots) {
                StandValues v = year == 0 ? StandOfTrees(*plot) : StandOfPlot(*plot);
                v[3] *= kTonnesPerKg;
                for (int q = 0; q < kStandQuantities; ++q) rowMean[q] += v[q] * weight;
            }
        }
        for (int q = 0; q < kStandQuantities; ++q) {
            const float value = static_cast<float>(rowMean[q]);
            table.Add(row, k + 1, q, value);
            sideSum[q] += value;
        }
    }
    for (int q = 0; q < kStandQuantities; ++q)
        table.Add(row, 0, q, rows > 0 ? static_cast<float>(sideSum[q] / rows) : 0.0f);
}

void DataObj::CollectLongSummary(int /*year*/, int row) {
    if (!m_LongSummary) return;
    RiparianForest& forest = *m_Forest;
    const double area = PlotArea();
    forest.m_TotalArea = static_cast<float>(area);
    const double perHa = area > 0.0 ? kM2PerHa / area : 0.0;

    // Per species column: count, basal area m2, leaf area m2, biomass kg.
    std::array<StandValues, kSpeciesColumns> sums{};
    forest.ForEachPlot([&sums](Plot& plot) {
        for (const Tree* tree : plot.m_Trees) {
            if (!tree->m_Alive || tree->m_DBH < kStandDbh) continue;
            const int s = SpeciesColumnOf(tree->m_SpeciesNumber);
            if (s < 0) continue;
            StandValues& sum = sums[static_cast<std::size_t>(s)];
            sum[0] += 1.0;
            sum[1] += tree->m_BasalArea;
            sum[2] += tree->m_LeafArea;
            sum[3] += tree->m_Biomass;
        }
    });
    for (int s = 0; s < kSpeciesColumns; ++s) {
        const StandValues& sum = sums[static_cast<std::size_t>(s)];
        m_LongSummary->Add(row, s, 0, static_cast<float>(perHa * sum[0]));
        m_LongSummary->Add(row, s, 1, static_cast<float>(perHa * sum[1]));
        m_LongSummary->Add(row, s, 2, area > 0.0 ? static_cast<float>(sum[2] / area) : 0.0f);
        m_LongSummary->Add(row, s, 3, static_cast<float>(perHa * sum[3] * kTonnesPerKg));
    }
}

}  // namespace qb
