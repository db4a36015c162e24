#pragma once
// Tree fall and recruitment of fallen trees into the channel as logs.

namespace qb {

class CFenlowDoc;
class Tree;

// Completes a tree of a tree source file before a run: fall angle, distance
// to the bank and downstream position where unset. (Not yet implemented.)
void PrepareSourceTree(Tree& tree);
// Fells the trees due this year and recruits those reaching the channel.
// (Not yet implemented.)
void FallAndRecruit(CFenlowDoc& doc, int year);

}  // namespace qb
