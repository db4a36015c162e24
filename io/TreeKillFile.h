#pragma once
// Tree kill files: lists of dead trees, read as tree sources and written
// after a single run.

namespace qb {

class CFenlowDoc;

// Writes every reach's killed trees under results/forest/; false when a
// file could not be written. (Not yet implemented.)
bool WriteTreeKillFiles(CFenlowDoc& doc);

}  // namespace qb
