// Placing new trees in a plot: the stocking test, random positions in the
// plot or one of its management parts, the 1 m spacing rule, and the zone
// fractions and tree limit that the forest set-up gives each plot.

#include "forest/Plot.h"

#include "core/ModelContext.h"
#include "forest/RiparianForest.h"
#include "forest/Tree.h"

#include <climits>
#include <cmath>
#include <cstdio>

namespace qb {

namespace {

// Across and along a plot a position stays this far inside its far edge, m.
constexpr double kPositionSpan = 25.0 - 0.001;
// Added to the no-cut stem count before it is scaled to the whole plot.
constexpr double kNoCutCountMargin = 0.001;

bool LivingOrStanding(const Tree& tree) { return tree.m_Alive || tree.m_Standing; }

}  // namespace

int Plot::CountStems(int mode) {
    if (mode == kNoCutPart) {
        int inNoCut = 0;
        for (const Tree* tree : m_Trees)
            if (LivingOrStanding(*tree) && InNoCutWidth(*tree)) ++inNoCut;
        // The no-cut part is held to the plot's limit per unit of its area.
        if (!(m_NoCutFraction > 0.0f)) return inNoCut;
        // A sliver of a no-cut part (a no-cut width of 1e-30 m) scales past
        // any count: it is full.
        const double scaled = (inNoCut + kNoCutCountMargin) / m_NoCutFraction;
        return scaled < static_cast<double>(INT_MAX) ? static_cast<int>(scaled) : INT_MAX;
    }
    int stems = 0;
    for (const Tree* tree : m_Trees)
        if (LivingOrStanding(*tree)) ++stems;
    m_StemCount = stems;
    return stems;
}

void Plot::MakeNewPosition(Tree& tree, int mode) {
    double across = 0.0;
    switch (mode) {
    case kWholePlot:
        across = Random().PlotUnitDraw.Draw() * kPositionSpan;
        break;
    case kPartialCutPart:
        across = Random().PlotUnitDraw.Draw() * kPositionSpan * m_PartialCutFraction +
                 kPlotSide * static_cast<double>(m_NoCutFraction);
        break;
    case kRipPart:
        across = Random().PlotUnitDraw.Draw() * kPositionSpan * m_RipFraction +
                 kPlotSide * static_cast<double>(m_RmaFraction);
        break;
    case kNoCutPart:
        across = Random().PlotUnitDraw.Draw() * m_NoCutFraction * kPlotSide;
        break;
    default:
        std::fputs("Plot::Error in MakeNewPosition - in default case.\n", stdout);
        return;
    }
    const double along = Random().PlotUnitDraw.Draw();
    tree.m_DistToBank = static_cast<float>(across + kPlotSide * static_cast<double>(m_Row));
    tree.m_DistDownStream = static_cast<float>(kPlotSide * static_cast<double>(m_Column) + kPositionSpan * along);
}

bool Plot::TryPlace(Tree& tree, int mode) {
    if (CountStems(mode) >= m_MaxTreesPerPlot) return false;
    for (int attempt = 0; attempt < kPlacementAttempts; ++attempt) {
        MakeNewPosition(tree, mode);
        bool free = true;
        for (const Tree* other : m_Trees) {
            if (!LivingOrStanding(*other)) continue;
            const double across = static_cast<double>(other->m_DistToBank) - tree.m_DistToBank;
            const double along = static_cast<double>(other->m_DistDownStream) - tree.m_DistDownStream;
            if (std::sqrt(across * across + along * along) < kMinTreeSpacing) {
                free = false;
                break;
            }
        }
        if (free) return true;
    }
    return false;
}

void Plot::SetZoneFractions() {
    const double nearEdge = kPlotSide * static_cast<double>(m_Row);
    const double rmaWidth = m_pForest != nullptr ? m_pForest->m_RmaWidth : 0.0;
    const double noCutWidth = m_pForest != nullptr ? m_pForest->m_NoCutWidth : 0.0;
    const double rma = (rmaWidth - nearEdge) / kPlotSide;      // share of the plot inside the RMA
    const double noCut = (noCutWidth - nearEdge) / kPlotSide;  // share inside the no-cut width

    if (rma <= 0.0) {
        m_RmaFraction = 0.0f;
        m_NoCutFraction = 0.0f;
        m_PartialCutFraction = 0.0f;
        m_RipFraction = 1.0f;
    } else if (rma >= 1.0) {
        // A plot wholly inside the RMA: the no-cut width takes its share of
        // the plot (all of it when the width covers the plot) and the rest is
        // partial cut. Counting the whole plot as no-cut when the width ends
        // inside it would make the per-area densities of the no-cut trees
        // (their crowding, shade and regeneration) those of the whole plot, so
        // a no-cut strip could grow to several times the sub-zone's maximum
        // biomass.
        const double share = noCut >= 1.0 ? 1.0 : (noCut > 0.0 ? noCut : 0.0);
        m_RmaFraction = 1.0f;
        m_RipFraction = 0.0f;
        m_NoCutFraction = static_cast<float>(share);
        m_PartialCutFraction = static_cast<float>(1.0 - share);
    } else {
        m_RmaFraction = static_cast<float>(rma);
        m_RipFraction = static_cast<float>(1.0 - rma);
        m_NoCutFraction = noCut > 0.0 ? static_cast<float>(noCut) : 0.0f;
        m_PartialCutFraction = static_cast<float>(noCut > 0.0 ? rma - noCut : rma);
    }
    SetMaxTrees();
}

void Plot::SetMaxTrees() {
    const int perHa = m_pForest != nullptr ? m_pForest->m_MaxTrees[m_Row] : 0;
    m_MaxTreesPerPlot = RoundHalfUp(perHa / static_cast<double>(m_PlotsPerHa));
}

}  // namespace qb
