#pragma once
// Forest statistics of every bank forest, accumulated over the iterations.

namespace qb {

class CFenlowDoc;

// The reports of a single run: short and long summaries on, the rest off.
// (Not yet implemented.)
void SelectSingleRunForestReports(CFenlowDoc& doc);
// Records the statistics of every forest for print row `row`. (Not yet implemented.)
void RecordForestStatistics(CFenlowDoc& doc, int year, int row);
// Turns the accumulators into means and SDs. (Not yet implemented.)
void FinishForestStatistics(CFenlowDoc& doc);

}  // namespace qb
