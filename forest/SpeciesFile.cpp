#include "forest/SpeciesFile.h"

#include "core/FenlowDoc.h"

namespace qb {

void LoadSpeciesFiles(CFenlowDoc& /*doc*/) {}

}  // namespace qb
