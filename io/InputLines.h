#pragma once
// The line rules shared by the basin, tree kill, reach log and flow files:
// lines are read at most 254 characters at a time (a longer line is read in
// pieces, each counting as a line), and a line whose first character is a
// space, a tab, a carriage return, a line feed or ";" is skipped.

#include "io/InputFileRecord.h"

#include <cstdio>
#include <string>

namespace qb {

// Longest piece of a line read at once, in characters.
inline constexpr int kMaxLinePiece = 254;

// True when the line is skipped by the line rules.
bool IsSkippedLine(const std::string& line);

// Reads the next piece of a line, line break included where it fits.
// False at the end of the file.
bool ReadLinePiece(std::FILE* file, std::string& line);

// Reads the next line that is not skipped. False at the end of the file.
bool ReadDataLine(std::FILE* file, std::string& line);

// Scans "count=%i" (blanks allowed after the equals sign). False when the
// line does not match.
bool ScanCountLine(const std::string& line, int& count);

// True when `path`, after following links, names a regular file (not a
// directory, a device such as /dev/zero, a pipe or a socket, which could be
// read for ever or block).
bool IsRegularFile(const std::string& path);

// An open input file, closed when it goes out of scope. Only regular files
// are opened.
class InputFile {
public:
    explicit InputFile(const std::string& path);
    ~InputFile() {
        if (m_File) std::fclose(m_File);
    }
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    explicit operator bool() const { return m_File != nullptr; }
    std::FILE* get() const { return m_File; }
    // True when the path exists but is not a regular file.
    bool NotRegular() const { return m_NotRegular; }
    // "Error opening file: PATH", with " (not a regular file)" when so.
    std::string OpenErrorText() const;

private:
    std::string m_Path;
    std::FILE* m_File = nullptr;
    bool m_NotRegular = false;
};

}  // namespace qb
