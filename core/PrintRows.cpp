/*
 * Turns simulated years into report rows with integer arithmetic, raising the interval to at least
 * 1 first so that no division by zero can occur.
 */
#include "core/PrintRows.h"

namespace qb {

namespace {

int AtLeastOne(int interval) { return interval < 1 ? 1 : interval; }

}  // namespace

int PrintRowCount(int years, int interval) {
    const int i = AtLeastOne(interval);
    // A run of 10 years at interval 3 prints years 0, 3, 6, 9 and 10, so 10 / 3 + 2 = 5 rows.
    return years % i == 0 ? years / i + 1 : years / i + 2;
}

bool IsPrintYear(int year, int years, int interval) {
    const int i = AtLeastOne(interval);
    return year == years || (year > 0 && year % i == 0);
}

int PrintRowOfYear(int year, int interval) {
    const int i = AtLeastOne(interval);
    return (year + i - 1) / i;
}

}  // namespace qb
