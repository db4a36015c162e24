#pragma once
// Riparian forest management: the regimes derived from the years between
// cuts and thinnings. The plot's cuts, thinnings and plantings are Plot
// operations (forest/Management.cpp).

namespace qb {

// Management regimes of the RMA and of the RIP zone.
inline constexpr int kRegimeNone = 0;
inline constexpr int kRegimeCut = 1;          // clear cut and plant
inline constexpr int kRegimeCutAndThin = 2;   // clear cut and plant, thin between cuts

// The regime of a pair of intervals (years between cuts, years between
// thinnings): none for 0 and 0, cut for a cut interval alone, cut and thin
// for both. Any other pair (a thinning interval without a cut interval, a
// negative interval) is none, so no regime ever runs on an interval of 0.
int DeriveRegime(int cutInterval, int thinInterval);

// Whether `year` is a management year of a regime with this interval: a
// multiple of it. Never for an interval of 0 or less.
bool IsIntervalYear(int year, int interval);

}  // namespace qb
