#pragma once
// Opening a basin in a document that may already hold one.

#include <string>

namespace qb {

class CFenlowDoc;

// Opens the basin description file at `path` in place of the open basin.
// A file that cannot be opened at all is reported and leaves the open basin
// untouched; otherwise the open basin is cleared (CFenlowDoc::ClearBasin)
// and the file read as OpenBasinFile reads it. False when that read fails;
// what it read before the problem stays.
bool OpenBasinReplacing(CFenlowDoc& doc, const std::string& path);

}  // namespace qb
