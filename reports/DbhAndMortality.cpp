// The mean DBH and the mortality of a bank forest by zone: living trees and
// trees that died in the collection year (cut trees included), all, conifers
// and the deciduous species, of at least 10 cm DBH.

#include "forest/Plot.h"
#include "forest/RiparianForest.h"
#include "forest/Species.h"
#include "forest/Tree.h"
#include "reports/DataObj.h"

#include <array>

namespace qb {

namespace {

// DBH sums (cm) and counts of the six categories: living all, conifer,
// deciduous; died this year all, conifer, deciduous.
struct DbhTally {
    std::array<double, kDbhCategories> sums{};
    std::array<int, kDbhCategories> counts{};

    void AddTree(const Tree& tree, int year) {
        if (tree.m_DBH < kStandDbh) return;
        std::size_t first = 0;
        if (!tree.m_Alive) {
            if (tree.TreeYrDied != year) return;
            first = 3;
        }
        const bool deciduous = tree.m_SpeciesNumber == kDeciduousSpeciesNumber;
        for (std::size_t column : {first, first + (deciduous ? 2 : 1)}) {
            sums[column] += tree.m_DBH;
            counts[column] += 1;
        }
    }
};

// 100 x dead / (dead + live), 0 when both are 0.
float MortalityPercent(int dead, int live) {
    const int all = dead + live;
    return all > 0 ? static_cast<float>(100.0 * dead / all) : 0.0f;
}

}  // namespace

void DataObj::CollectDbhAndMortality(int year, int row) {
    if (!m_MeanDbh && !m_Mortality) return;

    auto add = [this, row](int zone, const DbhTally& tally) {
        if (m_MeanDbh)
            for (std::size_t k = 0; k < kDbhCategories; ++k) {
                const int n = tally.counts[k];
                m_MeanDbh->Add(row, zone, static_cast<int>(k), n > 0 ? static_cast<float>(tally.sums[k] / n) : 0.0f);
            }
        if (m_Mortality)
            for (std::size_t k = 0; k < kMortalityCategories; ++k)
                m_Mortality->Add(row, zone, static_cast<int>(k), MortalityPercent(tally.counts[k + 3], tally.counts[k]));
    };

    RiparianForest& forest = *m_Forest;
    if (m_Managed != 0) {
        // The plots' tallies by management zone, summed over all plots.
        std::array<DbhTally, kTallyZones> zones{};
        forest.ForEachPlot([&zones, year](Plot& plot) {
            plot.CollectDbhTotals(year);
            for (std::size_t z = 0; z < kTallyZones; ++z)
                for (std::size_t k = 0; k < kDbhCategories; ++k) {
                    zones[z].sums[k] += plot.m_DbhTotals.sums[z][k];
                    zones[z].counts[k] += plot.m_DbhTotals.counts[z][k];
                }
        });
        for (int z = 0; z < kTallyZones; ++z) add(z, zones[static_cast<std::size_t>(z)]);
        return;
    }

    // Unmanaged: each plot row is a zone; the whole side takes every row's trees.
    DbhTally side;
    for (std::size_t k = 0; k < forest.m_Plots.size(); ++k) {
        DbhTally rowTally;
        for (const auto& plot : forest.m_Plots[k])
            for (const Tree* tree : plot->m_Trees) {
                rowTally.AddTree(*tree, year);
                side.AddTree(*tree, year);
            }
        add(static_cast<int>(k) + 1, rowTally);
    }
    add(0, side);
}

}  // namespace qb
