#include "stream/FlowRegime.h"

namespace qb {

void SetUpFlow(CFenlowDoc& /*doc*/) {}
void SelectYearFlow(CFenlowDoc& /*doc*/, int /*year*/) {}

}  // namespace qb
