#pragma once
// SIGINT and SIGTERM in the runner. While the inputs are read a signal ends
// the process at once (nothing has been written). Once the run has started
// the first signal only raises a flag: the annual loop stops at the end of
// its year and nothing is written, or, when the years are done, the final
// writes finish. A second signal ends the process at once; the files being
// written are temporary ones, so no result file is left cut short.

#include <atomic>
#include <csignal>

namespace qb::cli {

void InstallInterruptHandlers();
// From now on the first signal is only noted.
void NoteInterruptsFromNow();
// Set by the first signal once noted.
const std::atomic<bool>& InterruptFlag();
// The signal noted, 0 for none.
int InterruptSignal();
// The exit code after a signal: 128 + its number (130 SIGINT, 143 SIGTERM).
inline int InterruptExitCode(int signal) { return 128 + signal; }

}  // namespace qb::cli
