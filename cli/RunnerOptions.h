#pragma once
// Command-line options of quillbrook-run: the run, and every basin-wide
// setting the desktop program edits in its Basin Environment and results
// dialogs. A setting left out keeps the model's default (or, for the
// region, the basin file's value).

#include <optional>
#include <string>

namespace qb {
class CFenlowDoc;
}

namespace qb::cli {

struct RunnerOptions {
    std::string basin = "quillbrook.bsn";  // basin description file
    std::string workingDirectory;          // -C: empty for the current one
    std::optional<int> years;              // --years, 0..10000
    std::optional<int> iterations;         // --iterations, 0..1000: a Monte Carlo run
    std::optional<int> printInterval;      // --print-interval, 1..1000
    bool check = false;                    // --check: list what the basin gave, run nothing
    bool quiet = false;                    // --quiet: no progress bar
    bool tidy = false;                     // --tidy: also write results/tidy/*.csv

    // Basin environment.
    std::optional<bool> breakage;          // --breakage / --no-breakage
    std::optional<bool> decomposition;     // --decomposition / --no-decomposition
    std::optional<bool> movement;          // --movement / --no-movement
    std::optional<bool> forestModel;       // --forest-model / --no-forest-model
    std::optional<float> minTopDiameter;   // cm, 0..100
    std::optional<float> minLogLength;     // m, 0..100
    std::optional<float> tgiMean;          // 0..10000
    std::optional<float> tgiSd;            // 0..1000
    std::optional<int> region;             // 0 Northern Cascade, 1 Northern Coastal
    std::optional<std::string> flowType;   // auto | file | constant
    std::optional<std::string> flowFile;   // flow file, relative to the working directory
    std::optional<float> flow;             // constant flow, 0.1..100

    // Summaries of a Monte Carlo run.
    std::optional<bool> breakageSummary;     // --breakage-summary / --no-breakage-summary
    std::optional<bool> movementSummary;     // --movement-summary / --no-movement-summary
    std::optional<bool> lengthClasses;       // --length-classes / --no-length-classes
};

// Exit codes of the runner.
inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;  // basin not opened, result not written
inline constexpr int kExitUsage = 2;    // bad command line

// Parses argv. Returns the exit code to stop with (help: 0, usage error: 2,
// after printing what was wrong), or nothing to go on with the run.
std::optional<int> ParseRunnerOptions(int argc, char** argv, RunnerOptions& options);

// Applies the document settings of the options (everything but the region,
// which the basin file sets, see ApplyRegion).
void ApplySettings(const RunnerOptions& options, CFenlowDoc& doc);
// Applies --region; called after the basin file is read.
void ApplyRegion(const RunnerOptions& options);

}  // namespace qb::cli
