#pragma once
// Print rows: a run of N years with print interval I reports year 0 in row 0,
// every multiple of I in row y/I, and the last year N in the last row.

namespace qb {

// N/I + 1 rows when I divides N, else N/I + 2. An interval below 1 counts as 1.
int PrintRowCount(int years, int interval);
// Year y (1 <= y <= N) is a print year when it is a multiple of I or y = N.
bool IsPrintYear(int year, int years, int interval);
// Row of a print year: y/I rounded up.
int PrintRowOfYear(int year, int interval);

}  // namespace qb
