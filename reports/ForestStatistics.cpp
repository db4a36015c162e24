#include "reports/ForestStatistics.h"

namespace qb {

void SelectSingleRunForestReports(CFenlowDoc& /*doc*/) {}
void RecordForestStatistics(CFenlowDoc& /*doc*/, int /*year*/, int /*row*/) {}
void FinishForestStatistics(CFenlowDoc& /*doc*/) {}

}  // namespace qb
