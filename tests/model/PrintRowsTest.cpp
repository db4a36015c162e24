#include "core/PrintRows.h"

#include <gtest/gtest.h>

#include <vector>

namespace qb {
namespace {

struct PrintRowCase {
    int years;
    int interval;
    std::vector<int> printYears;  // years 1..N that are print years, in order
    int rows;
};

// The rows a run reports: row 0 is year 0; each print year's row is y/I
// rounded up; the last row is year N.
TEST(PrintRows, CountsYearsAndRows) {
    const std::vector<PrintRowCase> cases = {
        {25, 10, {10, 20, 25}, 4},
        {20, 10, {10, 20}, 3},
        {0, 10, {}, 1},
        {7, 10, {7}, 2},
        {9, 10, {9}, 2},
        {10, 10, {10}, 2},
        {11, 10, {10, 11}, 3},
        {3, 1, {1, 2, 3}, 4},
        {400, 10, {}, 41},  // print years not listed; only the count is checked
        {10000, 1000, {1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000, 10000}, 11},
        {1, 1000, {1}, 2},
    };
    for (const PrintRowCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "N=" << c.years << " I=" << c.interval);
        EXPECT_EQ(PrintRowCount(c.years, c.interval), c.rows);
        if (c.years == 400) continue;
        std::vector<int> printYears;
        int lastRow = 0;
        for (int y = 1; y <= c.years; ++y) {
            if (!IsPrintYear(y, c.years, c.interval)) continue;
            printYears.push_back(y);
            const int row = PrintRowOfYear(y, c.interval);
            EXPECT_EQ(row, lastRow + 1) << "rows follow one another, year " << y;
            lastRow = row;
        }
        EXPECT_EQ(printYears, c.printYears);
        EXPECT_EQ(lastRow, c.rows - 1) << "the last year fills the last row";
    }
}

TEST(PrintRows, YearZeroOfAZeroYearRunIsAPrintYearInRowZero) {
    EXPECT_TRUE(IsPrintYear(0, 0, 10));
    EXPECT_EQ(PrintRowOfYear(0, 10), 0);
    EXPECT_FALSE(IsPrintYear(0, 5, 10)) << "year 0 of a longer run is collected only as the initial row";
}

}  // namespace
}  // namespace qb
