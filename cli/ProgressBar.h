#pragma once
// A one-line progress bar on stderr: iteration, year, elapsed and remaining
// time, redrawn at most ten times a second.

#include "core/RunProgress.h"

#include <chrono>
#include <cstdio>

namespace qb::cli {

class ProgressBar final : public RunProgress {
public:
    explicit ProgressBar(std::FILE* out) : m_Out(out) {}
    void OnYear(int iteration, int iterations, int year, int years) override;
    // Clears the line once the run is over.
    void Finish();

    // "MM:SS", or "H:MM:SS" from an hour on.
    static std::string FormatClock(double seconds);

private:
    using Clock = std::chrono::steady_clock;
    std::FILE* m_Out;
    bool m_Started = false;
    bool m_Drawn = false;
    Clock::time_point m_Start;
    Clock::time_point m_LastDraw;
};

}  // namespace qb::cli
