#include "cli/Interrupts.h"

#include <cstring>

#include <unistd.h>

namespace qb::cli {

namespace {

std::atomic<bool> g_Interrupted{false};
volatile std::sig_atomic_t g_Signal = 0;
volatile std::sig_atomic_t g_Noting = 0;

void Say(const char* text) {
    // Only write(2) is safe here.
    const ssize_t ignored = ::write(STDERR_FILENO, text, std::strlen(text));
    static_cast<void>(ignored);
}

void OnSignal(int signal) {
    if (g_Noting == 0) {
        Say("\nquillbrook-run: interrupted while reading the inputs; nothing was written\n");
        ::_exit(InterruptExitCode(signal));
    }
    if (g_Signal != 0) {
        Say("\nquillbrook-run: interrupted again: stopped at once; result files are each whole, old or new\n");
        ::_exit(InterruptExitCode(signal));
    }
    g_Signal = signal;
    g_Interrupted.store(true);
}

}  // namespace

void InstallInterruptHandlers() {
    struct sigaction action{};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

void NoteInterruptsFromNow() { g_Noting = 1; }

const std::atomic<bool>& InterruptFlag() { return g_Interrupted; }

int InterruptSignal() { return g_Signal; }

}  // namespace qb::cli
