#pragma once
// One stem of the riparian forest. (Only identity and the flags the driver
// reads for now; allometry, growth and mortality come with the forest model.)

namespace qb {

class Tree {
public:
    Tree();
    // Member-wise copy: the copy keeps the id (a tree and its copies are one tree).
    Tree(const Tree&) = default;
    Tree& operator=(const Tree&) = default;

    int m_TreeId;            // from the NextTreeId counter
    bool m_Alive = true;     // living
    bool m_Standing = true;  // not yet fallen, removed or discarded
};

}  // namespace qb
