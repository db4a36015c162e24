#include "reports/StreamReports.h"

// Not yet implemented: no stream result file is written yet.

namespace qb {

bool WriteRunResultFiles(CFenlowDoc& /*doc*/) { return true; }
bool WriteMonteCarloResultFiles(CFenlowDoc& /*doc*/) { return true; }
void FinishLogSummary(CFenlowDoc& /*doc*/, LogSummaryTable& /*table*/) {}
bool WriteLogSummaries(CFenlowDoc& /*doc*/, int /*kind*/) { return true; }
void FinishLengthClasses(CFenlowDoc& /*doc*/) {}
bool WriteLengthClassFiles(CFenlowDoc& /*doc*/) { return true; }

}  // namespace qb
