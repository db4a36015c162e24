#pragma once
// Opening an input for reading without ever blocking: a pipe (FIFO) opened
// for reading waits for a writer, and a device may be read for ever. The
// file is opened with O_NONBLOCK, checked to be a regular file through the
// open descriptor (so a path swapped between the look and the open cannot
// slip through), and only then set back to blocking reads.

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>

namespace qb {

struct RegularFileOpen {
    std::FILE* file = nullptr;  // open for binary reading, or null
    bool notRegular = false;    // the path exists but names no regular file
    int error = 0;              // errno of a failed open
};

// Opens `path` for reading when it names (through links) a regular file.
// The caller closes `file`.
RegularFileOpen OpenRegularFile(const std::string& path);

// The text of a regular file or of a pipe whose writer is there (a shell's
// `<(...)`), at most `limit` bytes and one more to tell that it is longer.
// A pipe is read as its writer writes and ends when the writer closes it; a
// pipe without a writer when it is opened is refused at once rather than
// waited on. Nothing, with the reason in *why, when it cannot be read;
// *missing is set when nothing is there to open.
std::optional<std::string> ReadFileOrPipe(const std::string& path, std::size_t limit, std::string* why,
                                          bool* missing = nullptr);

// What a settings file is called in its errors: "scenario" with "a
// scenario file", under the title "Scenario Error".
struct SettingsFileKind {
    const char* name;         // "scenario"
    const char* withArticle;  // "a scenario file"
    const char* title;        // "Scenario Error"
};

// The text of a settings file as ReadFileOrPipe reads it; nothing, after
// an Error, when it cannot be opened or read or holds more than `limit`
// bytes.
std::optional<std::string> ReadSettingsFile(const std::string& path, std::size_t limit, const SettingsFileKind& kind);

}  // namespace qb
