// The DBH-class tallies of a bank forest: live stems and their basal area
// (every live tree, seedlings included) and the stems that died in the
// collection year without being cut, per hectare, by class and species.

#include "forest/Plot.h"
#include "forest/RiparianForest.h"
#include "forest/Tree.h"
#include "reports/DataObj.h"

#include <array>

namespace qb {

void DataObj::CollectSizeClasses(int year, int row) {
    if (!m_LiveSizeClasses && !m_DeadSizeClasses && !m_BasalAreaSizeClasses) return;
    const double area = PlotArea();
    const double perHa = area > 0.0 ? 10000.0 / area : 0.0;

    using Tally = std::array<std::array<double, kSpeciesColumns>, kDbhClasses>;
    Tally live{};
    Tally dead{};
    Tally basalArea{};
    m_Forest->ForEachPlot([&](Plot& plot) {
        for (const Tree* tree : plot.m_Trees) {
            const int s = SpeciesColumnOf(tree->m_SpeciesNumber);
            if (s < 0) continue;
            const auto c = static_cast<std::size_t>(DbhClassOf(tree->m_DBH));
            if (tree->m_Alive) {
                live[c][static_cast<std::size_t>(s)] += 1.0;
                basalArea[c][static_cast<std::size_t>(s)] += tree->m_BasalArea;
            } else if (tree->TreeYrDied == year && !tree->m_Cut) {
                dead[c][static_cast<std::size_t>(s)] += 1.0;
            }
        }
    });

    auto add = [&](SizeClassTable* table, const Tally& tally) {
        if (table == nullptr) return;
        for (int c = 0; c < kDbhClasses; ++c)
            for (int s = 0; s < kSpeciesColumns; ++s)
                table->Add(row, c, s, static_cast<float>(tally[c][s] * perHa));
    };
    add(m_LiveSizeClasses.get(), live);
    add(m_DeadSizeClasses.get(), dead);
    add(m_BasalAreaSizeClasses.get(), basalArea);
}

}  // namespace qb
