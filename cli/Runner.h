#pragma once
// quillbrook-run: opens a basin and runs it headless.

#include "cli/RunnerOptions.h"

namespace qb::cli {

// Runs with parsed options; returns the process exit code.
int RunQuillbrook(const RunnerOptions& options);

}  // namespace qb::cli
