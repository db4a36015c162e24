#pragma once
// The list of input files a document has read: every reader calls
// RecordInputFile once it has opened a file, so that a run can say exactly
// which files (and, through their digests, which contents) it used.

#include <string>
#include <vector>

namespace qb {

class CFenlowDoc;

// Appends `path` to the current document's list of input files read (nothing
// when no document is registered, as in a reader used on its own).
void RecordInputFile(const std::string& path);

// The document's input files, each once, in the order first read.
std::vector<std::string> DistinctInputFiles(const CFenlowDoc& doc);

}  // namespace qb
