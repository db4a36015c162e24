#pragma once
// The forest statistics as one tidy table for analysis in R, Python or a
// spreadsheet: one row per value the forest summary reports hold, with the
// columns run, iterations, reach, bank, zone, species, size_class, year,
// variable, unit, mean, sd. zone, species and size_class are empty where a
// table has none; a single run's sd is empty. The basal area by species of
// the reports repeats the long summary and has no rows of its own.

#include <string>

namespace qb {

class CFenlowDoc;

// The table of the run that just ended (single or Monte Carlo).
std::string TidyForestTable(const CFenlowDoc& doc, bool monteCarlo);

// Writes it to `path`; false after the warning "Tidy table: Couldn't open
// file " + path when it cannot.
bool WriteTidyForestTable(const CFenlowDoc& doc, bool monteCarlo, const std::string& path);

}  // namespace qb
