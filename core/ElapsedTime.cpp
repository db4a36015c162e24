/*
 * Formats spans of whole seconds as zero-padded fields and measures them on a steady clock.
 */
#include "core/ElapsedTime.h"

#include <fmt/format.h>

namespace qb {

namespace {

struct Clock {
    long long hours, minutes, seconds;
};

// A negative span counts as zero. Hours wrap after a day: 90061 seconds give 1, 1, 1.
Clock Split(std::chrono::seconds span) {
    const long long total = span.count() < 0 ? 0 : span.count();
    return {(total / 3600) % 24, (total / 60) % 60, total % 60};
}

}  // namespace

// Whole hours are dropped: 3700 seconds print as "01, 40".
std::string FormatMinutesSeconds(std::chrono::seconds span) {
    const Clock c = Split(span);
    return fmt::format("{:02}, {:02}", c.minutes, c.seconds);
}

std::string FormatHoursMinutesSeconds(std::chrono::seconds span) {
    const Clock c = Split(span);
    return fmt::format("{:02}, {:02}, {:02}", c.hours, c.minutes, c.seconds);
}

// The cast truncates, so 1.9 seconds count as 1.
std::chrono::seconds SecondsSince(WallClock::time_point start) {
    return std::chrono::duration_cast<std::chrono::seconds>(WallClock::now() - start);
}

}  // namespace qb
