#pragma once
// Saving the settings in force as a scenario file from the desktop program:
// never onto a file the open basin was read from, and never leaving a
// half-written file in place of the old one.

#include <optional>
#include <string>

namespace qb {

class CFenlowDoc;

// The input file of the open basin (as the document recorded it) that `path`
// names, through any spelling, link or hard link; nothing when it names none.
// `basinPath` is the basin description file opened, which counts too.
std::optional<std::string> InputFileAt(const CFenlowDoc& doc, const std::string& basinPath, const std::string& path);

// Writes `text` to a temporary file beside `path` and renames it over
// `path`. False after an "Error" message when either step fails; the old file
// is then unchanged and the temporary file removed.
bool WriteFileWhole(const std::string& path, const std::string& text);

}  // namespace qb
