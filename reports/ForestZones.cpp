/*
 * Maps a zone number and the managed flag to a fixed report title. Both title lists have the same
 * length, so one range check guards them, and a number outside 0 to 4 yields an "Unknown Zone"
 * text instead of an index past the end.
 */
#include "reports/ForestZones.h"

#include <array>

namespace qb {

std::string ZoneTitle(int zone, bool managed) {
    // The position in the list is the zone number, so the order carries meaning: index 3 is the
    // RMA.
    static const std::array<const char*, kManagedZones> managedTitles = {
        "Data for the entire riparian forest: RMA and RIP.",
        "Data for the NO-CUT portion of the riparian forest only.",
        "Data for the Partial Cut portion of the riparian forest only.",
        "Data for the RMA portion of the riparian forest only.",
        "Data for the RIP portion of the riparian forest only.",
    };
    static const std::array<const char*, kManagedZones> unmanagedTitles = {
        "Data for the entire unmanaged forest.",
        "Data for the forest between 0m to 25m from the bank.",
        "Data for the forest between 25m to 50m from the bank.",
        "Data for the forest between 50m to 75m from the bank.",
        "Data for the forest between 75m to 100m from the bank.",
    };
    if (zone < 0 || zone >= kManagedZones)
        return managed ? "Unknown Zone in managed forest." : "Unknown Zone in unmanaged forest.";
    return managed ? managedTitles[static_cast<std::size_t>(zone)] : unmanagedTitles[static_cast<std::size_t>(zone)];
}

}  // namespace qb
