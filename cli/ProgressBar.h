#pragma once
// A one-line progress bar on stderr: iteration, year, elapsed and remaining
// time, redrawn at most ten times a second. The line never grows past the
// terminal's width, so that a carriage return always goes back to its start.

#include "core/RunProgress.h"

#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>

namespace qb::cli {

class ProgressBar final : public RunProgress {
public:
    // columns: the width of the terminal the bar is drawn on.
    ProgressBar(std::FILE* out, int columns) : m_Out(out), m_Columns(columns) {}
    // On the terminal of `out`, with its width (80 when it cannot be told).
    explicit ProgressBar(std::FILE* out) : ProgressBar(out, TerminalColumns(out)) {}
    void OnYear(int iteration, int iterations, int year, int years) override;
    // Clears the line drawn, if any; the next year draws it again. Called
    // once the run is over and before any other text goes to the terminal.
    void Finish();

    // "MM:SS", or "H:MM:SS" from an hour on.
    static std::string FormatClock(double seconds);
    static int TerminalColumns(std::FILE* out);

private:
    using Clock = std::chrono::steady_clock;
    std::FILE* m_Out;
    int m_Columns;
    bool m_Started = false;
    std::size_t m_Drawn = 0;  // length of the line on the terminal, 0 when none
    Clock::time_point m_Start;
    Clock::time_point m_LastDraw;
};

}  // namespace qb::cli
