#pragma once
// The zones of a bank forest's statistics. An unmanaged forest has the whole
// side (zone 0) and one zone per row of 25 m plots counted from the bank; a
// managed forest has the whole side, the no-cut portion, the partial-cut
// portion, the RMA (both together) and the RIP (the forest beyond the RMA).

#include <string>

namespace qb {

// Zones of a managed forest.
inline constexpr int kManagedZones = 5;

// The title of a zone in the forest reports.
std::string ZoneTitle(int zone, bool managed);

}  // namespace qb
