#include "stream/Breakage.h"

namespace qb {

void BreakLogs(CFenlowDoc& /*doc*/, int /*year*/, bool /*isPrintYear*/, int /*printRow*/) {}

}  // namespace qb
