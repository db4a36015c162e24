#pragma once
// The basin description file (.bsn).

#include <string>

namespace qb {

class CFenlowDoc;

// Reads a basin description file into the document; false when the open
// fails. (Only the open for now: the sections are not yet read.)
bool OpenBasinFile(CFenlowDoc& doc, const std::string& path);

}  // namespace qb
