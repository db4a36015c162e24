#pragma once
// Shared set-up of the fuzz targets: a scratch working directory holding
// the shipped species files, a sink that swallows messages, and a helper
// that writes each input to a file for the path-based readers.

#include "core/Messages.h"
#include "core/ModelContext.h"
#include "core/RunLog.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace qb::fuzz {

class QuietSink final : public MessageSink {
public:
    void Show(const Message&) override {}
};

class QuietRunLog final : public RunLog {
public:
    void AddLine(const std::string&) override {}
    void ClearLines() override {}
    void SetRefresh(bool) override {}
    void Refresh() override {}
};

// Once per process: a private working directory with the species files.
inline void EnterScratchDirectory() {
    static bool done = false;
    if (done) return;
    done = true;
    static QuietSink sink;
    static QuietRunLog log;
    SetMessageSink(&sink);
    SetRunLog(&log);
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("quillbrook-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Gone when the fuzzer exits (a crash keeps it, with the input that crashed).
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::current_path(dir.parent_path(), ignored);
        std::filesystem::remove_all(dir, ignored);
    });
    for (const char* name : {"psme.ini", "tshe.ini", "thpl.ini", "alru.ini"})
        std::filesystem::copy_file(std::filesystem::path(QUILLBROOK_EXAMPLES) / name, dir / name,
                                   std::filesystem::copy_options::overwrite_existing);
    std::filesystem::current_path(dir);
}

// Writes the input to `name` in the working directory and returns the name.
inline std::string WriteInput(const char* name, const std::uint8_t* data, std::size_t size) {
    std::FILE* file = std::fopen(name, "wb");
    if (file != nullptr) {
        if (size > 0) std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    return name;
}

}  // namespace qb::fuzz
