// The runner's progress bar: one line that fits the terminal, cleared whole,
// and cleared before any message or run-log line is written beside it.

#include "cli/ConsoleSinks.h"
#include "cli/ProgressBar.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace qb::cli {
namespace {

// A scratch stream the bar draws on, read back as a string.
class Capture {
public:
    Capture() : m_File(std::tmpfile()) {}
    ~Capture() { std::fclose(m_File); }
    std::FILE* file() const { return m_File; }
    std::string Text() const {
        std::fflush(m_File);
        std::rewind(m_File);
        std::string text;
        for (int c = std::fgetc(m_File); c != EOF; c = std::fgetc(m_File)) text.push_back(static_cast<char>(c));
        return text;
    }

private:
    std::FILE* m_File;
};

// The longest stretch between carriage returns.
std::size_t WidestLine(const std::string& text) {
    std::size_t widest = 0, start = 0;
    for (std::size_t end = text.find('\r'); ; end = text.find('\r', start)) {
        const std::size_t stop = end == std::string::npos ? text.size() : end;
        widest = std::max(widest, stop - start);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return widest;
}

TEST(ProgressBar, LineFitsTheTerminalAndIsClearedWhole) {
    struct Case {
        int columns;
        bool bar;  // room for the bar beside the figures
    };
    for (const Case& c : {Case{40, false}, Case{80, false}, Case{100, true}, Case{200, true}}) {
        SCOPED_TRACE(c.columns);
        Capture out;
        ProgressBar progress(out.file(), c.columns);
        // The widest figures a run can show, and the last year, which is always drawn.
        progress.OnYear(999, 1000, 10000, 10000);
        const std::string drawn = out.Text();
        ASSERT_EQ(drawn.front(), '\r');
        EXPECT_LE(WidestLine(drawn), static_cast<std::size_t>(c.columns - 1));
        EXPECT_EQ(drawn.find('\n'), std::string::npos);
        EXPECT_EQ(drawn.find("] 100%") != std::string::npos, c.bar) << drawn;
        if (c.columns >= 100) {
            EXPECT_NE(drawn.find("iteration 1000/1000  year 10000/10000"), std::string::npos);
        }

        progress.Finish();
        const std::size_t width = drawn.size() - 1;
        EXPECT_EQ(out.Text(), drawn + "\r" + std::string(width, ' ') + "\r");
    }

    // A single run on an 80-column terminal keeps its bar.
    Capture out;
    ProgressBar progress(out.file(), 80);
    progress.OnYear(0, 1, 400, 400);
    EXPECT_NE(out.Text().find("] 100%  year 400/400  elapsed 00:00  remaining 00:00"), std::string::npos);
    EXPECT_LE(WidestLine(out.Text()), 79u);
}

TEST(ProgressBar, MessagesAndRunLogLinesClearTheBarFirst) {
    Capture out;
    ProgressBar progress(out.file(), 120);
    RecordingStderrSink messages;
    EchoRunLog runLog;
    messages.progress = &progress;
    runLog.progress = &progress;

    progress.OnYear(0, 1, 0, 400);
    const std::string drawn = out.Text();
    const std::string cleared = drawn + "\r" + std::string(drawn.size() - 1, ' ') + "\r";
    runLog.AddLine("a run-log line");
    EXPECT_EQ(out.Text(), cleared);

    // Nothing to clear until the bar is drawn again.
    messages.Show(Message{MessageKind::Warning, "a message", "Warning"});
    EXPECT_EQ(out.Text(), cleared);

    progress.OnYear(0, 1, 400, 400);
    const std::string redrawn = out.Text();
    messages.Show(Message{MessageKind::Warning, "a message", "Warning"});
    EXPECT_EQ(out.Text(), redrawn + "\r" + std::string(redrawn.size() - cleared.size() - 1, ' ') + "\r");
}

}  // namespace
}  // namespace qb::cli
