// The plots of a bank forest: their layout across the riparian width and
// along the reach, the per-hectare factors of the management zones, and the
// purge of dead trees.

#include "forest/Plot.h"
#include "forest/RiparianForest.h"
#include "stream/Reach.h"

#include <cmath>
#include <memory>

namespace qb {

namespace {

// Plots needed to cover `length` m in 25 m steps; a length that exceeds a
// multiple of 25 m by no more than 0.0001 m needs no further plot.
int PlotsToCover(double length) { return static_cast<int>(std::trunc((length - 0.0001) / kPlotSide)) + 1; }

// 10000 m2 per `area`, 0 for an area that is not above 0.
float PerHectare(double area) { return area > 0.0 ? static_cast<float>(10000.0 / area) : 0.0f; }

}  // namespace

int RiparianForest::RowsAcross() const { return m_TotalWidth == 0.0f ? 0 : PlotsToCover(m_TotalWidth); }

void RiparianForest::BuildPlots() {
    m_Plots.clear();
    if (m_TotalWidth == 0.0f) {
        m_Rows = 0;
        m_PlotsPerRow = 0;
    } else {
        m_Rows = RowsAcross();
        m_PlotsPerRow = PlotsToCover(m_pReach != nullptr ? m_pReach->m_Length : 0.0f);
    }
    m_pStats->m_NumZones = m_Rows + 1;

    const int rows = m_Rows > 0 ? m_Rows : 0;
    const int columns = m_PlotsPerRow > 0 ? m_PlotsPerRow : 0;
    m_Plots.resize(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        auto& row = m_Plots[static_cast<std::size_t>(r)];
        row.reserve(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) {
            auto plot = std::make_unique<Plot>();
            plot->m_pForest = this;
            plot->m_Row = r;
            plot->m_Column = c;
            row.push_back(std::move(plot));
        }
    }
}

void RiparianForest::SetAreaFactors() {
    const double width = kPlotSide * static_cast<double>(m_Rows);  // covered by plots, m
    const double area = m_PlotsPerRow * static_cast<double>(kPlotSide) * width;
    m_TotalArea = static_cast<float>(area);
    if (!(area > 0.0)) {
        m_HaFactorTotal = m_HaFactorNoCut = m_HaFactorPartial = m_HaFactorRma = m_HaFactorRip = 0.0f;
        return;
    }
    const double rma = m_RmaWidth / width;      // share of the width inside the RMA
    const double noCut = m_NoCutWidth / width;  // share inside the no-cut width
    m_HaFactorTotal = PerHectare(area);
    m_HaFactorNoCut = PerHectare(area * noCut);
    m_HaFactorPartial = PerHectare(area * (rma - noCut));
    m_HaFactorRma = PerHectare(area * rma);
    m_HaFactorRip = PerHectare(area * (1.0 - rma));
}

void RiparianForest::PurgeDeadTrees() {
    ForEachPlot([](Plot& plot) { plot.PurgeDeadTrees(); });
}

Plot* RiparianForest::PlotAt(int row, int column) const {
    if (row < 0 || column < 0 || static_cast<std::size_t>(row) >= m_Plots.size()) return nullptr;
    const auto& plots = m_Plots[static_cast<std::size_t>(row)];
    return static_cast<std::size_t>(column) < plots.size() ? plots[static_cast<std::size_t>(column)].get() : nullptr;
}

}  // namespace qb
