#pragma once
// The per-reach result tables: the run result table of the running
// iteration (raw counts and volumes at every print row) and, in a Monte
// Carlo run, the table of means and SDs per 100 m of reach over the
// iterations.

#include "core/RunningMean.h"

namespace qb {

class CFenlowDoc;
class Reach;

// Counts and volumes of the logs in play in one reach.
struct LogCounts {
    int channelCount = 0;       // logs with both out lengths below 0.01 m
    int totalCount = 0;         // every log in play
    float channelVolume = 0.0f; // m3 inside the channel
    float totalVolume = 0.0f;   // m3 in all
};

// Percent change per year of the four quantities since the previous
// collection, in the order of the variables 4..7.
struct ChangeRates {
    float channelCount = 0.0f;
    float totalCount = 0.0f;
    float channelVolume = 0.0f;
    float totalVolume = 0.0f;
};

int CountActiveVariables(const CFenlowDoc& doc);
LogCounts GatherLogCounts(const CFenlowDoc& doc, const Reach& reach);
// Also moves the reach's previous values on to the current ones.
ChangeRates GatherChangeRates(const CFenlowDoc& doc, Reach& reach);

// Rebuilds one run result table per reach (none when no variable is on).
void CreateRunResultTables(CFenlowDoc& doc);
// Samples every variable that is on, for every reach, into row `row`, and
// tallies the length classes when that summary is on.
void CollectOutput(CFenlowDoc& doc, int year, int row);
// Sets the run's print-row count and rebuilds the zero-filled Monte Carlo tables.
void CreateMonteCarloTables(CFenlowDoc& doc);
// Adds the iteration's run tables, per 100 m of reach, into the Monte Carlo sums.
void AccumulateIteration(CFenlowDoc& doc, int iteration);
// Turns the sums into means and sample SDs over `iterations` (nothing for 0).
void FinishMonteCarloTables(CFenlowDoc& doc, int iterations);

// The SD a Monte Carlo table reports for a cell: the sample SD as a 32-bit
// float, 0 for fewer than two iterations, or when below 0.001 or undefined.
float TableSd(const RunningMean& cell);

}  // namespace qb
