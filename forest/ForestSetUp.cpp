#include "forest/ForestSetUp.h"

namespace qb {

void SetUpForest(CFenlowDoc& /*doc*/, int /*iterations*/, int /*years*/) {}
void CollectInitialForestFiles(CFenlowDoc& /*doc*/) {}
void LoadInitialForests(CFenlowDoc& /*doc*/) {}
void BuildGrowthIndex(CFenlowDoc& /*doc*/) {}
void ClearForests(CFenlowDoc& /*doc*/) {}
void PlantInitialForests(CFenlowDoc& /*doc*/) {}
void StepForests(CFenlowDoc& /*doc*/, int /*year*/) {}

}  // namespace qb
