#pragma once
// Tree fall and recruitment: every dead standing tree falls; the stem's
// reach towards the stream and the channel width decide how much of it lies
// on the near bank, in the channel and beyond the far bank. Either way the
// fallen tree becomes a log, which lies across the channel when the stem
// reached it and wholly on the bank otherwise. A stem that reaches the
// channel breaks on impact into up to five pieces.

#include "stream/FallAngle.h"

#include <memory>

namespace qb {

class CFenlowDoc;
class Log;
class Tree;

// Completes the copy of a tree source file tree for an iteration: a fall
// angle when it has none, a distance to the bank when it is 0 (a share of the
// bank forest's width) and a downstream position when it is 0 (a share of the
// reach length).
void PrepareSourceTree(Tree& tree);

// Fells the dead standing trees whose death year has come, in list order,
// and adds their logs to the run logs.
void FallAndRecruit(CFenlowDoc& doc, int year);

// Lays the fallen stem across the stream: sets the stem lengths to the near
// bank and beyond the far bank. True when the stem reaches the channel;
// otherwise both lengths are the whole log height.
bool Fall(Tree& tree);

// The in-channel piece of a tree that reached the channel: its length, end
// diameters and volume, kept with the tree.
void ChannelPiece(Tree& tree);

// Breaks a freshly recruited log on impact 0 to 4 times (ImpactDraw) and
// adds the pieces, and every piece broken on the way, to the run logs.
void AddRecruit(CFenlowDoc& doc, std::unique_ptr<Log> log);

}  // namespace qb
