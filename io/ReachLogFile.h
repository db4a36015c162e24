#pragma once
// Reach log files (.RLF): the logs lying in a reach at the start of a run.

#include <string>

namespace qb {

class CFenlowDoc;
class Reach;

// Reads a reach log file for `reach` (may be null) into doc.m_InitialLogs.
// Returns 1 on success, 0 on an error (after its message), -1 when the file
// ends early. Each accepted log sends a "New Log:" line to the run log.
int ReadReachLogFile(CFenlowDoc& doc, const std::string& path, Reach* reach);

}  // namespace qb
