#include "cli/Interrupts.h"
#include "cli/Runner.h"
#include "cli/RunnerOptions.h"

int main(int argc, char** argv) {
    qb::cli::InstallInterruptHandlers();
    qb::cli::RunnerOptions options;
    if (auto exitCode = qb::cli::ParseRunnerOptions(argc, argv, options)) return *exitCode;
    return qb::cli::RunQuillbrook(options);
}
