#pragma once
// Decay of the logs: thinning at constant length and taper.

namespace qb {

class CFenlowDoc;

// One year of decay for every log in play. (Not yet implemented.)
void DecomposeLogs(CFenlowDoc& doc, int year);

}  // namespace qb
