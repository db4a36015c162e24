#pragma once
// Opening a basin in a document that may already hold one.

#include <string>

namespace qb {

class CFenlowDoc;

struct BasinOpening {
    bool opened = false;    // the file was read without a problem
    bool replaced = false;  // the open basin was cleared for it (what it read stays)
};

// Opens the basin description file at `path` in place of the open basin.
// A file that cannot be opened at all is reported and leaves the open basin
// untouched; otherwise the open basin is cleared (CFenlowDoc::ClearBasin)
// and the file read as OpenBasinFile reads it, what it read before a problem
// staying.
BasinOpening OpenBasinReplacing(CFenlowDoc& doc, const std::string& path);

}  // namespace qb
