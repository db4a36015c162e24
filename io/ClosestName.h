#pragma once
// The closest known name to a misspelt one, for "did you mean" suggestions.

#include <span>
#include <string>
#include <string_view>

namespace qb {

// The number of single-character insertions, deletions and substitutions
// that turn `a` into `b` (Levenshtein distance).
std::size_t EditDistance(std::string_view a, std::string_view b);

// The name of `names` closest to `name` by EditDistance (the first of equals);
// empty when `names` is.
std::string ClosestName(std::string_view name, std::span<const std::string> names);

}  // namespace qb
