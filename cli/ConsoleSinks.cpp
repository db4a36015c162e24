#include "cli/ConsoleSinks.h"

#include "cli/ProgressBar.h"
#include "core/TerminalText.h"

#include <cstdio>

namespace qb::cli {

void RecordingStderrSink::Show(const Message& message) {
    if (progress != nullptr) progress->Finish();
    std::fprintf(stderr, "%s: %s\n", EscapeControls(message.caption).c_str(), EscapeControls(message.text).c_str());
    std::fflush(stderr);
    messages.push_back(message);
}

bool RecordingStderrSink::SawError() const {
    for (const Message& m : messages)
        if (m.caption == "File Error" || m.caption == "Section Error" || m.caption == "Log Error" ||
            m.caption == "Error" || m.caption == "Scenario Error")
            return true;
    return false;
}

void EchoRunLog::AddLine(const std::string& text) {
    MemoryRunLog::AddLine(text);
    if (!echo) return;
    if (progress != nullptr) progress->Finish();
    std::fprintf(stdout, "%s\n", EscapeControls(text).c_str());
    std::fflush(stdout);
}

}  // namespace qb::cli
