#pragma once
// The text of each block of a bank forest's summary report, from its
// finished statistics. Tab-separated tables; reals in the C printf general
// format: 6 significant digits in the settings, 4 in the tables (5 in the
// mean DBH table), as each block gives them.

#include "reports/DataObj.h"

#include <string>

namespace qb {

class Reach;

// The three size-class tables.
enum class SizeClassKind { Live, BasalArea, Dead };

// Block 1: the settings of the run, the reach and the forest, then the short summary.
std::string SimulationSummaryBlock(const DataObj& stats, const Reach& reach);
// Block 2: the long summary.
std::string LongSummaryBlock(const DataObj& stats, const SpeciesLabels& species);
// Block 3: the basal area of each species through time.
std::string BasalAreaBySpeciesBlock(const DataObj& stats, const SpeciesLabels& species);
// Blocks 4 to 6: a size-class table.
std::string SizeClassBlock(const DataObj& stats, SizeClassKind kind, const SpeciesLabels& species);
// Block 7: mean annual DBH by zone.
std::string MeanAnnualDbhBlock(const DataObj& stats);
// Block 8: annual mortality rate by zone.
std::string MortalityBlock(const DataObj& stats);

// The number formats of the blocks, in the C locale whatever the user's.
namespace report_format {
// A real in the default format (6 significant digits).
std::string Real(double value);
// A real with 4 significant digits.
std::string Real4(double value);
}  // namespace report_format

}  // namespace qb
