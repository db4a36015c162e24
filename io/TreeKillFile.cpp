#include "io/TreeKillFile.h"

namespace qb {

bool WriteTreeKillFiles(CFenlowDoc& /*doc*/) { return true; }

}  // namespace qb
