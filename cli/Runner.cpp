#include "cli/Runner.h"

#include "cli/BasinInventory.h"
#include "cli/ConsoleSinks.h"
#include "cli/ProgressBar.h"
#include "cli/RunSummary.h"
#include "core/FenlowDoc.h"
#include "core/ModelContext.h"
#include "io/BasinFile.h"
#include "reports/TidyStreamTable.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include <unistd.h>

namespace qb::cli {

namespace {

// Installs the runner's sinks for the duration of a run.
class SinkScope {
public:
    SinkScope(MessageSink& messages, RunLog& log) {
        SetMessageSink(&messages);
        SetRunLog(&log);
    }
    ~SinkScope() {
        SetMessageSink(nullptr);
        SetRunLog(nullptr);
    }
    SinkScope(const SinkScope&) = delete;
    SinkScope& operator=(const SinkScope&) = delete;
};

// The result folders the writers expect; false (after saying why) when they
// cannot be made.
bool MakeResultFolders(bool tidy) {
    for (const char* folder : {"results/stream", "results/forest", "results/tidy"}) {
        if (!tidy && std::string(folder) == "results/tidy") continue;
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        if (error) {
            std::fprintf(stderr, "quillbrook-run: cannot create %s: %s\n", folder, error.message().c_str());
            return false;
        }
    }
    return true;
}

}  // namespace

int RunQuillbrook(const RunnerOptions& options) {
    RecordingStderrSink messages;
    EchoRunLog runLog;
    SinkScope sinks(messages, runLog);

    // The working directory must be set before the document is constructed:
    // the species files load from it at construction.
    if (!options.workingDirectory.empty()) {
        std::error_code error;
        std::filesystem::current_path(options.workingDirectory, error);
        if (error) {
            std::fprintf(stderr, "quillbrook-run: cannot change to directory %s: %s\n",
                         options.workingDirectory.c_str(), error.message().c_str());
            return kExitUsage;
        }
    }

    if (options.check) runLog.echo = false;
    CFenlowDoc doc;
    ApplySettings(options, doc);
    const int years = options.years.value_or(doc.m_Years);

    const bool opened = OpenBasinFile(doc, options.basin);
    ApplyRegion(options);
    if (options.check) {
        PrintInventory(stdout, doc, messages.messages, runLog.lines.size());
        return opened && !messages.SawError() ? kExitSuccess : kExitFailure;
    }
    if (!opened) return kExitFailure;
    if (!MakeResultFolders(options.tidy)) return kExitFailure;

    ProgressBar progress(stderr);
    const bool showProgress = !options.quiet && ::isatty(::fileno(stderr)) == 1;
    if (showProgress) doc.SetProgress(&progress);
    const bool monteCarlo = options.iterations.has_value();
    bool written = monteCarlo ? doc.RunMonteCarlo(*options.iterations, years) : doc.RunSingle(years);
    progress.Finish();
    doc.SetProgress(nullptr);
    const bool ran = !monteCarlo || *options.iterations > 0;
    if (options.tidy && ran) written = WriteTidyStreamTable(doc, monteCarlo, "results/tidy/stream.csv") && written;

    if (ran) PrintRunSummary(stdout, doc, monteCarlo);
    if (!written) std::fprintf(stderr, "quillbrook-run: some result files could not be written\n");
    return written ? kExitSuccess : kExitFailure;
}

}  // namespace qb::cli
