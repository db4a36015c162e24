#pragma once
// The runner's sinks: messages go to stderr as "CAPTION: TEXT" and are kept
// for the basin check; run-log lines are echoed to stdout unless held. While
// a progress bar is drawn, each clears it first, so that no text is written
// into the bar's line.

#include "core/Messages.h"
#include "core/RunLog.h"

#include <vector>

namespace qb::cli {

class ProgressBar;

class RecordingStderrSink final : public MessageSink {
public:
    void Show(const Message& message) override;
    // True when a message other than a warning was shown.
    bool SawError() const;
    std::vector<Message> messages;
    ProgressBar* progress = nullptr;
};

class EchoRunLog final : public MemoryRunLog {
public:
    void AddLine(const std::string& text) override;
    bool echo = true;  // print each line to stdout as it is added
    ProgressBar* progress = nullptr;
};

}  // namespace qb::cli
