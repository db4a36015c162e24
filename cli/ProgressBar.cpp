#include "cli/ProgressBar.h"

#include <fmt/format.h>

#include <string>

namespace qb::cli {

std::string ProgressBar::FormatClock(double seconds) {
    const long long total = seconds < 0 ? 0 : static_cast<long long>(seconds + 0.5);
    if (total >= 3600) return fmt::format("{}:{:02}:{:02}", total / 3600, (total / 60) % 60, total % 60);
    return fmt::format("{:02}:{:02}", total / 60, total % 60);
}

void ProgressBar::OnYear(int iteration, int iterations, int year, int years) {
    const Clock::time_point now = Clock::now();
    if (!m_Started) {
        m_Started = true;
        m_Start = now;
        m_LastDraw = now - std::chrono::seconds(1);
    }
    const bool last = iteration + 1 >= iterations && year >= years;
    if (!last && now - m_LastDraw < std::chrono::milliseconds(100)) return;
    m_LastDraw = now;

    const double total = static_cast<double>(iterations) * (years + 1);
    const double done = static_cast<double>(iteration) * (years + 1) + year + 1;
    const double fraction = total > 0 ? done / total : 1.0;
    const double elapsed = std::chrono::duration<double>(now - m_Start).count();
    const double remaining = done > 0 ? elapsed * (total - done) / done : 0.0;

    constexpr int kWidth = 30;
    const int filled = static_cast<int>(fraction * kWidth);
    const std::string bar = std::string(static_cast<std::size_t>(filled), '#') +
                            std::string(static_cast<std::size_t>(kWidth - filled), '.');
    const std::string which =
        iterations > 1 ? fmt::format("iteration {}/{}  ", iteration + 1, iterations) : std::string();
    std::fprintf(m_Out, "\r[%s] %3d%%  %syear %d/%d  elapsed %s  remaining %s ", bar.c_str(),
                 static_cast<int>(fraction * 100.0), which.c_str(), year, years, FormatClock(elapsed).c_str(),
                 FormatClock(remaining).c_str());
    std::fflush(m_Out);
    m_Drawn = true;
}

void ProgressBar::Finish() {
    if (!m_Drawn) return;
    std::fprintf(m_Out, "\r%s\r", std::string(100, ' ').c_str());
    std::fflush(m_Out);
    m_Drawn = false;
}

}  // namespace qb::cli
