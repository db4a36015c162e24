#include "core/PtrArray.h"

namespace qb {

void PtrArrayOutOfMemory() {}

}  // namespace qb
