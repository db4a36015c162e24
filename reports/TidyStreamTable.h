#pragma once
// The stream results as one tidy table for analysis in R, Python or a
// spreadsheet: one row per value the reach .out files hold, with the
// columns run, iterations, reach, year, variable, unit, mean, sd.

#include <string>

namespace qb {

class CFenlowDoc;

// The table of the run that just ended (single or Monte Carlo).
std::string TidyStreamTable(const CFenlowDoc& doc, bool monteCarlo);

// Writes it to `path`; false after the warning "Tidy table: Couldn't open
// file " + path when it cannot.
bool WriteTidyStreamTable(const CFenlowDoc& doc, bool monteCarlo, const std::string& path);

}  // namespace qb
