#pragma once
// The forest statistics of every simulated bank forest over the iterations
// of a run: which tables a run keeps, the recording at year 0 and at every
// print year, the end of each iteration, and the finishing into means and SDs.

namespace qb {

class CFenlowDoc;

// The reports of a single run: short and long summaries on, the rest off;
// the statistics count 1 iteration.
void SelectSingleRunForestReports(CFenlowDoc& doc);
// The reports of a Monte Carlo run: every table on, whatever an earlier
// run selected; the statistics count `iterations` iterations.
void SelectMonteCarloForestReports(CFenlowDoc& doc, int iterations);
// Records the statistics of every simulated forest for print row `row` of `year`.
void RecordForestStatistics(CFenlowDoc& doc, int year, int row);
// Ends an iteration: its values go to the running means of every simulated forest.
void AccumulateForestIteration(CFenlowDoc& doc);
// Turns the statistics of every simulated forest into means and SDs.
void FinishForestStatistics(CFenlowDoc& doc);

}  // namespace qb
