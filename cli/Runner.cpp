#include "cli/Runner.h"

#include "cli/ConsoleSinks.h"
#include "core/FenlowDoc.h"
#include "core/ModelContext.h"
#include "io/BasinFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace qb::cli {

int RunQuillbrook(const RunnerOptions& options) {
    StderrMessageSink messages;
    EchoRunLog runLog;
    SetMessageSink(&messages);
    SetRunLog(&runLog);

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

    CFenlowDoc doc;
    if (options.printInterval) doc.m_PrintInterval = *options.printInterval;
    const int years = options.years.value_or(doc.m_Years);

    if (!OpenBasinFile(doc, options.basin)) return kExitFailure;

    bool written = true;
    if (options.iterations) {
        written = doc.RunMonteCarlo(*options.iterations, years);
    } else {
        written = doc.RunSingle(years);
    }

    SetMessageSink(nullptr);
    SetRunLog(nullptr);
    return written ? kExitSuccess : kExitFailure;
}

}  // namespace qb::cli
