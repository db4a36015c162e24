#pragma once
// Movement of the logs downstream, and the jam density that resists it.

namespace qb {

class CFenlowDoc;
class Reach;

// Recomputes the reach's jam density for this year. (Not yet implemented.)
void UpdateJamDensity(CFenlowDoc& doc, Reach& reach);
// Moves the logs of every section, upstream sections first. (Not yet implemented.)
void MoveLogs(CFenlowDoc& doc, int year);

}  // namespace qb
