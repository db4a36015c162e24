#include "cli/ProgressBar.h"

#include <fmt/format.h>

#include <algorithm>

#include <sys/ioctl.h>
#include <unistd.h>

namespace qb::cli {

std::string ProgressBar::FormatClock(double seconds) {
    const long long total = seconds < 0 ? 0 : static_cast<long long>(seconds + 0.5);
    if (total >= 3600) return fmt::format("{}:{:02}:{:02}", total / 3600, (total / 60) % 60, total % 60);
    return fmt::format("{:02}:{:02}", total / 60, total % 60);
}

int ProgressBar::TerminalColumns(std::FILE* out) {
    winsize size{};
    if (::ioctl(::fileno(out), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
    return 80;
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

    auto figures = [iterations, years](int percent, int shownIteration, int shownYear, const std::string& spent,
                                       const std::string& left) {
        const std::string which =
            iterations > 1 ? fmt::format("iteration {}/{}  ", shownIteration, iterations) : std::string();
        return fmt::format("{:3}%  {}year {}/{}  elapsed {}  remaining {}", percent, which, shownYear, years, spent,
                           left);
    };
    const std::string text = figures(static_cast<int>(fraction * 100.0), iteration + 1, year,
                                     FormatClock(elapsed), FormatClock(remaining));

    // The bar keeps one width through the run: that of the widest figures
    // the run can show. The last column stays free: writing into it wraps
    // on some terminals.
    const std::size_t widest = figures(100, iterations, years, "0:00:00", "0:00:00").size();
    const std::size_t room = static_cast<std::size_t>(std::max(m_Columns - 1, 1));
    constexpr std::size_t kWidestBar = 30;
    constexpr std::size_t kNarrowestBar = 10;
    std::string line;
    if (room >= widest + kNarrowestBar + 3) {
        const std::size_t width = std::min(kWidestBar, room - widest - 3);
        const auto filled = std::min(width, static_cast<std::size_t>(fraction * static_cast<double>(width)));
        line = "[";
        line.append(filled, '#').append(width - filled, '.') += "] ";
    }
    line += text;
    if (line.size() > room) line.resize(room);

    // Pad over the rest of a longer line drawn before.
    const std::size_t drawn = line.size();
    if (line.size() < m_Drawn) line.append(m_Drawn - line.size(), ' ');
    std::fprintf(m_Out, "\r%s", line.c_str());
    std::fflush(m_Out);
    m_Drawn = drawn;
}

void ProgressBar::Finish() {
    if (m_Drawn == 0) return;
    std::fprintf(m_Out, "\r%s\r", std::string(m_Drawn, ' ').c_str());
    std::fflush(m_Out);
    m_Drawn = 0;
}

}  // namespace qb::cli
