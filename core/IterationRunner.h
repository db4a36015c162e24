#pragma once
// Runs the iterations of a Monte Carlo run in place of the document's own
// loop: the document has been set up for the run (tables, flows, growth
// index, forests) and finishes it afterwards (means, result files). The
// runner leaves every iteration's values folded into the document's
// accumulators in iteration order, as the document's own loop does.

namespace qb {

class CFenlowDoc;

class IterationRunner {
public:
    virtual ~IterationRunner() = default;
    // Iterations 0..iterations-1 of `years` years. False when the run
    // stopped (the document's m_RunStopped set and the message shown).
    virtual bool RunIterations(CFenlowDoc& doc, int iterations, int years) = 0;
};

}  // namespace qb
