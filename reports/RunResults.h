#pragma once
// The per-reach result tables of a run and of a Monte Carlo run.

namespace qb {

class CFenlowDoc;

// Rebuilds one run result table per reach. (Not yet implemented.)
void CreateRunResultTables(CFenlowDoc& doc);
// Samples the result variables of every reach into row `row`. (Not yet implemented.)
void CollectOutput(CFenlowDoc& doc, int year, int row);
// Sets the print-row count of the run and rebuilds the Monte Carlo tables.
// (Only the print-row count for now.)
void CreateMonteCarloTables(CFenlowDoc& doc);
// Adds iteration `iteration`'s run tables into the Monte Carlo tables. (Not yet implemented.)
void AccumulateIteration(CFenlowDoc& doc, int iteration);
// Turns the sums into means and SDs over `iterations` (at least 1). (Not yet implemented.)
void FinishMonteCarloTables(CFenlowDoc& doc, int iterations);

}  // namespace qb
