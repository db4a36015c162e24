/*
 * Holds iteration totals, running means and finished values in three flat vectors that share one
 * row-major order. Add fills the totals, EndIteration moves them into the running means, and
 * Finish derives the reported values. Mean and Sd read just the finished vector, so iterations
 * handed on later show up after another Finish.
 */
#include "reports/PairTable.h"

#include <cmath>

namespace qb {

PairTable::PairTable(int rows, int groups, int pairs)
    : m_Rows(rows > 0 ? rows : 0), m_Groups(groups > 0 ? groups : 0), m_Pairs(pairs > 0 ? pairs : 0) {
    // The cast comes first so that the whole product is computed as size_t, not int.
    const std::size_t cells = static_cast<std::size_t>(m_Rows) * m_Groups * m_Pairs;
    m_IterationTotals.assign(cells, 0.0);
    m_Statistics.assign(cells, RunningMean{});
    m_Finished.assign(2 * cells, 0.0f);
}

bool PairTable::Contains(int row, int group, int pair) const {
    return row >= 0 && row < m_Rows && group >= 0 && group < m_Groups && pair >= 0 && pair < m_Pairs;
}

// Does no checking, so callers test Contains first. With 5 groups and 6 pairs, (2, 1, 3) gives (2
// * 5 + 1) * 6 + 3 = 69.
std::size_t PairTable::Index(int row, int group, int pair) const {
    return (static_cast<std::size_t>(row) * m_Groups + group) * m_Pairs + pair;
}

void PairTable::Add(int row, int group, int pair, double value) {
    if (Contains(row, group, pair)) m_IterationTotals[Index(row, group, pair)] += value;
}

void PairTable::EndIteration() {
    // A pair with nothing recorded still adds a 0, which keeps the iteration count equal for all
    // pairs.
    for (std::size_t i = 0; i < m_IterationTotals.size(); ++i) {
        m_Statistics[i].Add(m_IterationTotals[i]);
        m_IterationTotals[i] = 0.0;
    }
}

void PairTable::Finish(MeanRule rule) {
    for (std::size_t i = 0; i < m_Statistics.size(); ++i) {
        const RunningMean& cell = m_Statistics[i];
        double mean = cell.mean;
        if (rule == MeanRule::NotNegative && mean < 0.0) mean = 0.0;
        // An SD needs two iterations; a negative or undefined variance counts as 0.
        double variance = cell.count >= 2 ? cell.Variance() : 0.0;
        if (std::isnan(variance) || variance < 0.0) variance = 0.0;
        float finishedMean = static_cast<float>(mean);
        // The 32-bit mean against 0.0001 itself: 0.0001f lies just below it.
        if (rule == MeanRule::ZeroBelowTenThousandth && static_cast<double>(finishedMean) < 0.0001)
            finishedMean = 0.0f;
        m_Finished[2 * i] = finishedMean;
        m_Finished[2 * i + 1] = static_cast<float>(std::sqrt(variance));
    }
}

float PairTable::Mean(int row, int group, int pair) const {
    return Contains(row, group, pair) ? m_Finished[2 * Index(row, group, pair)] : 0.0f;
}

float PairTable::Sd(int row, int group, int pair) const {
    return Contains(row, group, pair) ? m_Finished[2 * Index(row, group, pair) + 1] : 0.0f;
}

}  // namespace qb
