#pragma once
// The whole part of a model real that a dialog shows as an integer (G,
// DBHMax, maximum biomass): the fraction dropped, clamped to the int range;
// a value that is not a number shows 0. (A file may hold any of these.)

#include <cmath>
#include <limits>

namespace qb::ui {

inline int WholePart(float value) {
    if (std::isnan(value)) return 0;
    const double whole = std::trunc(static_cast<double>(value));
    if (whole >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (whole <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(whole);
}

}  // namespace qb::ui
