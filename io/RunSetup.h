#pragma once
// The choice the Simulation Setup dialog makes that the document does not
// keep: a single run or a Monte Carlo run, and its number of iterations.
// (The number of years is the document's m_Years.)

namespace qb {

struct RunSetup {
    int monteCarlo = 0;    // switch: 1 a Monte Carlo run, 0 a single run ("Use Monte Carlo")
    int iterations = 250;  // Monte Carlo iterations, 0..1000 ("Number of Iterations"; the dialog opens with 250)
};

}  // namespace qb
