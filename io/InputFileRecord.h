#pragma once
// The list of input files a document has read: every reader calls
// RecordInputFile once it has opened a file, so that a run can say exactly
// which files (and, through their digests, which contents) it used.

#include <optional>
#include <string>
#include <vector>

namespace qb {

class CFenlowDoc;

// Appends `path` to the current document's list of input files read (nothing
// when no document is registered, as in a reader used on its own). The first
// time a path is opened its SHA-256 is taken, so that the digest is that of
// the content read even when the run later writes a file of that name (a
// single run rewrites the tree kill files under results/forest/).
void RecordInputFile(const std::string& path);

// The document's input files, each once, in the order first read.
std::vector<std::string> DistinctInputFiles(const CFenlowDoc& doc);

// The SHA-256 of an input file as it was when first opened; nothing when the
// document has not opened it or it could not be read for the digest.
std::optional<std::string> InputFileDigest(const CFenlowDoc& doc, const std::string& path);

}  // namespace qb
