#pragma once
// Progress of a long run, reported to whoever shows it (the runner's
// progress bar, the desktop status bar). Runs cannot be cancelled.

namespace qb {

class RunProgress {
public:
    virtual ~RunProgress() = default;
    // Called at the start of every simulated year. iteration is 0-based;
    // iterations is 1 for a single run.
    virtual void OnYear(int iteration, int iterations, int year, int years) = 0;
};

}  // namespace qb
