#pragma once
// Elapsed wall-clock time of a run, formatted for the run log.

#include <chrono>
#include <string>

namespace qb {

using WallClock = std::chrono::steady_clock;

// "MM, SS": minutes within the hour and seconds, two digits each.
std::string FormatMinutesSeconds(std::chrono::seconds span);
// "HH, MM, SS": hours within the day, minutes and seconds, two digits each.
std::string FormatHoursMinutesSeconds(std::chrono::seconds span);

// Whole seconds elapsed since `start`.
std::chrono::seconds SecondsSince(WallClock::time_point start);

}  // namespace qb
