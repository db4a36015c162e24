#pragma once
// Breakage of the logs in the channel.

namespace qb {

class CFenlowDoc;

// Breaks logs for this year; in print years the break counts go to the
// breakage summary row. (Not yet implemented.)
void BreakLogs(CFenlowDoc& doc, int year, bool isPrintYear, int printRow);

}  // namespace qb
