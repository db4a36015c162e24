#pragma once
// The run record: the [record] table that follows the scenario of the
// settings in results/run.toml. It says which program made the run, how it
// was called, which input files it read (with their SHA-256, so that a
// changed file shows), when it started and how long it took. A scenario
// reader ignores it.

#include <chrono>
#include <string>
#include <vector>

namespace qb {

struct RunRecord {
    std::string program;                   // the program's name
    std::string version;                   // its version
    std::string build;                     // `git describe` of its source at build time
    std::vector<std::string> commandLine;  // the arguments it was called with, the program first
    std::vector<std::string> inputFiles;   // every input file read, each once, as the readers opened it
    std::chrono::system_clock::time_point started;
    double elapsedSeconds = 0.0;           // s: wall-clock time of the run
};

// The [record] table as TOML text, the digests of the input files taken now.
std::string RunRecordText(const RunRecord& record);

// A time as UTC in ISO 8601 to the second ("2024-05-01T09:30:00Z").
std::string UtcIso8601(std::chrono::system_clock::time_point time);

}  // namespace qb
