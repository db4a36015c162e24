#include "stream/TreeFall.h"

namespace qb {

void PrepareSourceTree(Tree& /*tree*/) {}
void FallAndRecruit(CFenlowDoc& /*doc*/, int /*year*/) {}

}  // namespace qb
