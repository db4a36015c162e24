#pragma once
// The names of a reach's result files. Each reach writes its files under the
// safe form of its name. Two reaches whose names give the same file name
// (the same name twice in a basin, or names that differ only in letter case
// or in characters the safe form replaces) would write into one file and the
// later would overwrite the earlier's results; the later reaches get "_2",
// "_3", ... appended instead, in basin order. Names are compared without
// regard to letter case so that the same basin writes the same files on
// every file system.

#include <string>

namespace qb {

class CFenlowDoc;
class Reach;

// Gives every reach of the document its file stem. Runs at the start of
// every run, before anything is written.
void AssignReachFileStems(CFenlowDoc& doc);

// Notes in the run log every reach whose files carry a suffix. Runs when the
// run has written its files (the annual loop starts the run log afresh).
void NoteReachFileStems(const CFenlowDoc& doc);

// The file stem of a reach: the one assigned, else the safe form of its name.
std::string ReachFileStem(const Reach& reach);

}  // namespace qb
