#include "cli/ClusterRun.h"
#include "cli/Interrupts.h"
#include "cli/Runner.h"
#include "cli/RunnerOptions.h"

#include <cstdio>
#include <new>

int main(int argc, char** argv) {
    qb::cli::ClusterSession cluster(argc, argv);
    qb::cli::InstallInterruptHandlers();
    // Running out of memory ends the run with a message and exit code 1,
    // never with an abort.
    try {
        qb::cli::RunnerOptions options;
        if (auto exitCode = qb::cli::ParseRunnerOptions(argc, argv, options)) return *exitCode;
        return qb::cli::RunQuillbrook(options);
    } catch (const std::bad_alloc&) {
        std::fputs("Error: out of memory\n", stderr);
        return 1;
    }
}
