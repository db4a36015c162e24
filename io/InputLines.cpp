#include "io/InputLines.h"

#include "core/CLocaleScope.h"

#include <cstring>

namespace qb {

bool IsSkippedLine(const std::string& line) {
    // A line read whole is never empty: it holds at least its line break.
    // It is empty only when it starts with a NUL byte, which is no blank, no
    // line break and no ";", so the line is data (and then malformed).
    if (line.empty()) return false;
    const char c = line[0];
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ';';
}

bool ReadLinePiece(std::FILE* file, std::string& line) {
    char buffer[kMaxLinePiece + 1];
    if (std::fgets(buffer, sizeof buffer, file) == nullptr) return false;
    // A NUL byte inside the line ends it, as for any C string.
    line.assign(buffer, std::strlen(buffer));
    return true;
}

bool ReadDataLine(std::FILE* file, std::string& line) {
    while (ReadLinePiece(file, line))
        if (!IsSkippedLine(line)) return true;
    return false;
}

bool ScanCountLine(const std::string& line, int& count) {
    CLocaleScope cLocale;
    return std::sscanf(line.c_str(), "count=%i", &count) == 1;
}

}  // namespace qb
