#pragma once
// Limits on what the input files together may hold, so that no basin can
// exhaust the memory or make a run take unbounded time: the readers stop
// with an error naming the limit when a file would pass it.

#include <cstddef>

namespace qb {

// Sections and reaches of a basin file are capped by the document's
// m_MaxSections and m_MaxReaches: 1 000 000 and 100 000. Trees of all tree kill files and of all initial forest files together, and
// logs of all reach log files together, are capped by the document's
// m_MaxInputTrees and m_MaxInputLogs: 2 000 000 each, as many logs as a run
// keeps in play.

}  // namespace qb

#include <string>

namespace qb {

class CFenlowDoc;

// Trees read so far from the tree kill files and the initial forest files.
std::size_t InputTreeCount(const CFenlowDoc& doc);

// The error of a file whose trees would pass the document's limit.
std::string TooManyTreesText(const CFenlowDoc& doc, const std::string& path);
// The error of a file whose logs would pass the document's limit.
std::string TooManyLogsText(const CFenlowDoc& doc, const std::string& path);

}  // namespace qb
