#pragma once
// Command-line options of quillbrook-run.

#include <optional>
#include <string>

namespace qb::cli {

struct RunnerOptions {
    std::string basin = "quillbrook.bsn";  // basin description file
    std::string workingDirectory;          // -C: empty for the current one
    std::optional<int> years;              // --years, 0..10000
    std::optional<int> iterations;         // --iterations, 0..1000: a Monte Carlo run
    std::optional<int> printInterval;      // --print-interval, 1..1000
    bool check = false;                    // --check: list what the basin gave, run nothing
};

// Exit codes of the runner.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;  // basin not opened, result not written
inline constexpr int kExitUsage = 2;    // bad command line

// Parses argv. Returns the exit code to stop with (help: 0, usage error: 2,
// after printing what was wrong), or nothing to go on with the run.
std::optional<int> ParseRunnerOptions(int argc, char** argv, RunnerOptions& options);

}  // namespace qb::cli
