#pragma once
// PLACEHOLDER of the 25 m gap-model plot, holding only the fields that trees
// and bank forests read so far (its row, column, forest and no-cut share).
// The plot itself (its trees, the yearly mortality, growth and regeneration,
// placement and stand totals) is still to be built and replaces this file.

namespace qb {

class RiparianForest;

class Plot {
public:
    virtual ~Plot() = default;

    RiparianForest* m_pForest = nullptr;  // forest that owns the plot (not owned)
    int m_Row = 0;                        // row = sub-zone index, 0 nearest the bank
    int m_Column = 0;                     // column along the reach
    float m_NoCutFraction = 0.0f;         // 0..1: share of the plot inside the no-cut width
};

}  // namespace qb
