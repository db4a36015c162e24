#pragma once
// The run-wide summary tables, indexed [reach][print row]: the log length
// classes (44 floats a row: year, 21 mean/SD pairs, total) and the breakage
// and movement summaries (3 floats a row: year, sum of squares, sum).

#include <array>
#include <cstddef>
#include <vector>

namespace qb {

template <std::size_t N>
using SummaryTable = std::vector<std::vector<std::array<float, N>>>;

inline constexpr std::size_t kLengthClassRowSize = 44;
inline constexpr std::size_t kLogSummaryRowSize = 3;

using LengthClassTable = SummaryTable<kLengthClassRowSize>;
using LogSummaryTable = SummaryTable<kLogSummaryRowSize>;

// A zero-filled table of `reaches` x `rows`.
template <std::size_t N>
SummaryTable<N> MakeSummaryTable(std::size_t reaches, std::size_t rows) {
    return SummaryTable<N>(reaches, std::vector<std::array<float, N>>(rows, std::array<float, N>{}));
}

}  // namespace qb
