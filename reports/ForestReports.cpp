#include "reports/ForestReports.h"

namespace qb {

bool WriteForestReports(CFenlowDoc& /*doc*/) { return true; }

}  // namespace qb
