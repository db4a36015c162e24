#include "io/InputLines.h"

#include "core/CLocaleScope.h"

#include <cstring>

namespace qb {

bool IsSkippedLine(const std::string& line) {
    if (line.empty()) return true;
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
