#include "core/ElapsedTime.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

TEST(ElapsedTime, FormatsTwoDigitFields) {
    using std::chrono::seconds;
    EXPECT_EQ(FormatMinutesSeconds(seconds(0)), "00, 00");
    EXPECT_EQ(FormatMinutesSeconds(seconds(3725)), "02, 05") << "minutes within the hour";
    EXPECT_EQ(FormatHoursMinutesSeconds(seconds(3725)), "01, 02, 05");
    EXPECT_EQ(FormatHoursMinutesSeconds(seconds(90061)), "01, 01, 01") << "hours within the day";
}

}  // namespace
}  // namespace qb
