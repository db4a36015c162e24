#pragma once
// The run log: lines of run-time information ("flow type invalid", the
// elapsed-time lines, ...). The model appends through this interface; the
// desktop program shows the lines in its log view, the command-line runner
// echoes them to stdout, tests keep them.

#include <string>
#include <vector>

namespace qb {

class RunLog {
public:
    virtual ~RunLog() = default;
    virtual void AddLine(const std::string& text) = 0;
    // Empties the log (every annual loop starts with an empty log).
    virtual void ClearLines() = 0;
    // While refresh is off the log keeps lines without redrawing.
    virtual void SetRefresh(bool on) = 0;
    // Redraws now (the desktop view repaints; other logs may ignore it).
    virtual void Refresh() = 0;
};

// Keeps the lines in memory, oldest first.
class MemoryRunLog : public RunLog {
public:
    void AddLine(const std::string& text) override { lines.push_back(text); }
    void ClearLines() override { lines.clear(); }
    void SetRefresh(bool on) override { refreshOn = on; }
    void Refresh() override { ++refreshCount; }

    std::vector<std::string> lines;
    bool refreshOn = true;
    int refreshCount = 0;
};

}  // namespace qb
