#pragma once
// The shape the tree kill and reach log files share: a count line
// "count=%i" and then that many entry lines, by the line rules of
// io/InputLines.h, with the same messages for an unreadable file, a bad
// count line and a file that ends early.

#include "core/CLocaleScope.h"
#include "core/Messages.h"
#include "io/InputLines.h"

#include <string>

namespace qb {

// Calls entry(line, k) for the entry lines k = 1..count of the file at
// `path`; `section` ("[trees]", "[logs]") names the file in messages. An
// entry returns false, after its own message, to stop the reading. Returns
// 1 when every entry was read, 0 on an error, -1 when the file ends early.
template <class Entry>
int ReadCountedFile(const std::string& path, const std::string& section, Entry entry) {
    InputFile file(path);
    if (!file) {
        ShowError(file.OpenErrorText(), "File Error");
        return 0;
    }
    CLocaleScope cLocale;
    std::string line;
    int count = 0;
    if (!ReadDataLine(file.get(), line) || !ScanCountLine(line, count)) {
        ShowError("Invalid Count reading Section: " + section + ", Line:  " + line, "File Error");
        return 0;
    }
    for (int k = 1; k <= count; ++k) {
        if (!ReadDataLine(file.get(), line)) {
            ShowError("Premature End of File reading file: " + section + " ", "File Error");
            return -1;
        }
        if (!entry(line, k)) return 0;
    }
    return 1;
}

}  // namespace qb
