#pragma once
// The forest summary reports under results/forest/.

namespace qb {

class CFenlowDoc;

// Writes the summary report of every bank forest; false when a file could
// not be written. (Not yet implemented.)
bool WriteForestReports(CFenlowDoc& doc);

}  // namespace qb
