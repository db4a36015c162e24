#include "stream/Decomposition.h"

namespace qb {

void DecomposeLogs(CFenlowDoc& /*doc*/, int /*year*/) {}

}  // namespace qb
