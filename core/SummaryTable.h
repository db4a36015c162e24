#pragma once
// The run-wide summary tables, indexed [reach][print row]: the log length
// classes (44 values a row: year, 21 mean/SD pairs, total) and the breakage
// and movement summaries (3 values a row: year, sum of squares, sum).
//
// During an iteration a cell gathers that iteration's values (a sum of
// squares and a sum); after each Monte Carlo iteration the sums are handed
// to the running means of the matching statistics table, one value per
// iteration, and the cell starts again from 0. Once the run is finished the
// cells hold the year, the means and the SDs as 32-bit floats.

#include "core/RunningMean.h"

#include <array>
#include <cstddef>
#include <vector>

namespace qb {

template <std::size_t N>
using SummaryTable = std::vector<std::vector<std::array<double, N>>>;

inline constexpr std::size_t kLengthClassRowSize = 44;
inline constexpr std::size_t kLogSummaryRowSize = 3;

using LengthClassTable = SummaryTable<kLengthClassRowSize>;
using LogSummaryTable = SummaryTable<kLogSummaryRowSize>;

// Running means of a summary table's cells: one per mean/SD pair, [reach][row][pair].
template <std::size_t Pairs>
using SummaryStatistics = std::vector<std::vector<std::array<RunningMean, Pairs>>>;

inline constexpr std::size_t kLengthClassPairs = 21;
using LengthClassStatistics = SummaryStatistics<kLengthClassPairs>;
using LogSummaryStatistics = SummaryStatistics<1>;

// A zero-filled table of `reaches` x `rows`.
template <std::size_t N>
SummaryTable<N> MakeSummaryTable(std::size_t reaches, std::size_t rows) {
    return SummaryTable<N>(reaches, std::vector<std::array<double, N>>(rows, std::array<double, N>{}));
}

template <std::size_t Pairs>
SummaryStatistics<Pairs> MakeSummaryStatistics(std::size_t reaches, std::size_t rows) {
    return SummaryStatistics<Pairs>(reaches, std::vector<std::array<RunningMean, Pairs>>(rows));
}

}  // namespace qb
