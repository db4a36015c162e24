#include "stream/Movement.h"

namespace qb {

void UpdateJamDensity(CFenlowDoc& /*doc*/, Reach& /*reach*/) {}
void MoveLogs(CFenlowDoc& /*doc*/, int /*year*/) {}

}  // namespace qb
