#pragma once
// The basin description file (.bsn): the tree kill and reach log file lists,
// the sections of the stream network and the reaches, in bracketed sections
// of numbered entry lines. Reading only appends to the document.

#include <string>

namespace qb {

class CFenlowDoc;

// Reads a basin description file into the document. False when the file
// cannot be opened, when a line that should start a section does not start
// with "[", or after an unknown section header; every problem is reported
// through the message sink, and what was read before it stays.
bool OpenBasinFile(CFenlowDoc& doc, const std::string& path);

}  // namespace qb
