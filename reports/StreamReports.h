#pragma once
// Writers of the stream results under results/stream/. Each returns false
// when a file could not be written (after the warning has been shown).

#include "core/SummaryTable.h"

namespace qb {

class CFenlowDoc;

bool WriteRunResultFiles(CFenlowDoc& doc);
bool WriteMonteCarloResultFiles(CFenlowDoc& doc);
// Turns a log summary's sums into means and SDs over the iterations.
void FinishLogSummary(CFenlowDoc& doc, LogSummaryTable& table);
// kind 1: breakage summary, kind 2: movement summary.
bool WriteLogSummaries(CFenlowDoc& doc, int kind);
void FinishLengthClasses(CFenlowDoc& doc);
bool WriteLengthClassFiles(CFenlowDoc& doc);

}  // namespace qb
