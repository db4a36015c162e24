#pragma once
// The forest model's yearly set-up and step, called by the simulation driver:
// laying out the riparian forests, the initial forests, the growth-index
// series, replanting and the annual step. Not yet implemented: each does
// nothing.

namespace qb {

class CFenlowDoc;

void SetUpForest(CFenlowDoc& doc, int iterations, int years);
void CollectInitialForestFiles(CFenlowDoc& doc);
void LoadInitialForests(CFenlowDoc& doc);
void BuildGrowthIndex(CFenlowDoc& doc);
void ClearForests(CFenlowDoc& doc);
void PlantInitialForests(CFenlowDoc& doc);
void StepForests(CFenlowDoc& doc, int year);

}  // namespace qb
