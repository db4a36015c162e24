#include "cli/Runner.h"

#include "cli/BasinInventory.h"
#include "cli/ConsoleSinks.h"
#include "cli/ProgressBar.h"
#include "cli/RunSummary.h"
#include "core/FenlowDoc.h"
#include "core/ModelContext.h"
#include "io/BasinFile.h"
#include "io/InputReadAhead.h"
#include "io/RunRecord.h"
#include "io/RunSetup.h"
#include "io/ScenarioFile.h"
#include "io/ScenarioFlowFile.h"
#include "io/ScenarioWriter.h"
#include "reports/TidyForestTable.h"
#include "reports/TidyStreamTable.h"

#include "BuildId.h"

#include <cerrno>
#include <chrono>
#include <cstring>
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

// Every run writes its settings and its record here.
constexpr const char* kRunRecordPath = "results/run.toml";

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

// The system's reason when the basin file itself cannot be opened.
void SayWhyBasinFailed(const std::string& basin) {
    std::error_code error;
    if (std::filesystem::is_directory(basin, error)) {
        std::fprintf(stderr, "quillbrook-run: cannot open basin file %s: it is a directory\n", basin.c_str());
        return;
    }
    std::FILE* file = std::fopen(basin.c_str(), "rb");
    if (file != nullptr) {
        std::fclose(file);
        return;  // opened: the reader's messages say what was wrong
    }
    std::fprintf(stderr, "quillbrook-run: cannot open basin file %s: %s\n", basin.c_str(), std::strerror(errno));
}

void SayInputsFailed(std::size_t errors) {
    std::error_code error;
    const std::string here = std::filesystem::current_path(error).string();
    std::fprintf(stderr,
                 "quillbrook-run: %zu input error%s in %s: nothing was run and nothing written; "
                 "--keep-going runs with what was read\n",
                 errors, errors == 1 ? "" : "s", here.c_str());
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

    if (options.check || options.writeScenario) runLog.echo = false;
    CFenlowDoc doc;
    RunSetup run;

    // Precedence: the basin file, then the scenario, then the options.
    const bool opened = OpenBasinFile(doc, options.basin);
    // A basin without reaches has nothing to run: an input error.
    if (opened && doc.m_Reaches.empty()) ShowError("no reaches in basin " + options.basin, "File Error");
    ScenarioOutcome scenario;
    if (opened && options.scenario) scenario = ReadScenarioFile(*options.scenario, doc, run);
    const bool scenarioOk = !options.scenario || scenario.applied;
    if (scenarioOk) ApplySettings(options, doc, run);
    // The scenario's checks of the settings in force, --check included, so
    // that passing --check means the run will start.
    const bool flowFileOk = !opened || !options.scenario || !scenarioOk ||
                            CheckGeneratedFlowFile(scenario, *options.scenario, doc, options.flowFile.has_value());
    // The inputs a run would read only once its years begin are read now, so
    // that every input problem is known before anything runs.
    if (opened && scenarioOk && !options.writeScenario) ReadInputsAhead(doc);
    if (!opened) SayWhyBasinFailed(options.basin);
    if (options.check) {
        PrintInventory(stdout, doc, messages.messages, runLog.lines.size());
        return opened && flowFileOk && messages.InputErrorCount() == 0 ? kExitSuccess : kExitFailure;
    }
    if (!opened || !scenarioOk || !flowFileOk) return kExitFailure;
    if (!options.writeScenario && messages.InputErrorCount() > 0) {
        if (!options.keepGoing) {
            SayInputsFailed(messages.InputErrorCount());
            return kExitFailure;
        }
        messages.HoldRepeats();
    }

    // The settings as they stand before the run changes any of them.
    const std::optional<std::string> settings = ScenarioText(doc, run);
    if (!settings) return kExitFailure;
    if (options.writeScenario) return WriteScenarioFile(*options.writeScenario, *settings) ? kExitSuccess : kExitFailure;
    if (!MakeResultFolders(options.tidy)) return kExitFailure;

    RunRecord record;
    record.program = "quillbrook-run";
    record.version = QUILLBROOK_VERSION;
    record.build = QUILLBROOK_BUILD_ID;
    record.commandLine = options.commandLine;
    record.started = std::chrono::system_clock::now();
    const auto start = std::chrono::steady_clock::now();

    ProgressBar progress(stderr);
    const bool showProgress = !options.quiet && ::isatty(::fileno(stderr)) == 1;
    if (showProgress) {
        doc.SetProgress(&progress);
        messages.progress = &progress;
        runLog.progress = &progress;
    }
    const bool monteCarlo = run.monteCarlo != 0;
    bool written = monteCarlo ? doc.RunMonteCarlo(run.iterations, doc.m_Years) : doc.RunSingle(doc.m_Years);
    progress.Finish();
    doc.SetProgress(nullptr);
    messages.progress = nullptr;
    runLog.progress = nullptr;
    const bool ran = (!monteCarlo || run.iterations > 0) && !doc.m_RunStopped;
    if (options.tidy && ran) written = WriteTidyStreamTable(doc, monteCarlo, "results/tidy/stream.csv") && written;
    if (options.tidy && ran && doc.m_UseForestModel == 1)
        written = WriteTidyForestTable(doc, monteCarlo, "results/tidy/forest.csv") && written;

    record.elapsedSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    record.inputFiles = RecordedInputs(doc);
    written = WriteScenarioFile(kRunRecordPath, *settings + "\n" + RunRecordText(record)) && written;

    if (ran) PrintRunSummary(stdout, doc, monteCarlo, options.tidy);
    if (doc.m_RunStopped)
        std::fprintf(stderr, "quillbrook-run: the run was stopped before its end; no result files were written\n");
    else if (!written)
        std::fprintf(stderr, "quillbrook-run: some result files could not be written\n");
    return written ? kExitSuccess : kExitFailure;
}

}  // namespace qb::cli
