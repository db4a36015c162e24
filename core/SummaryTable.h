#pragma once
// The run-wide summary tables, indexed [reach][print row]: the log length
// classes (44 values a row: year, 21 mean/SD pairs, total) and the breakage
// and movement summaries (3 values a row: year, sum of squares, sum).
//
// Cells accumulate sums and sums of squares over the iterations in double
// precision: in 32-bit floats the rounding of a thousand squares leaves a
// residue that shows as a non-zero SD where every iteration gave the same
// value. The finished means and SDs are rounded to 32-bit floats, the
// precision of every reported value.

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

// A zero-filled table of `reaches` x `rows`.
template <std::size_t N>
SummaryTable<N> MakeSummaryTable(std::size_t reaches, std::size_t rows) {
    return SummaryTable<N>(reaches, std::vector<std::array<double, N>>(rows, std::array<double, N>{}));
}

}  // namespace qb
