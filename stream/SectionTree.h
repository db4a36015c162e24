#pragma once
// The stream network: a binary tree of sections rooted at the basin outlet.
// A node's children are the (at most two) sections flowing into it from
// upstream. The tree owns its nodes and each node owns its section.
//
// No operation recurses, so a chain of any length cannot overflow the
// stack, and a section is found by id through an index in constant time.

#include "stream/Section.h"

#include <functional>
#include <memory>
#include <unordered_map>

namespace qb {

struct SectionNode {
    SectionNode() = default;
    // Deletes the upstream subtrees, upstream first (first subtree, second
    // subtree, then each node), then the section.
    ~SectionNode();
    SectionNode(const SectionNode&) = delete;
    SectionNode& operator=(const SectionNode&) = delete;

    std::unique_ptr<SectionNode> m_FirstUpstream;   // first upstream child, or none
    std::unique_ptr<SectionNode> m_SecondUpstream;  // second upstream child, or none
    SectionNode* m_Downstream = nullptr;            // downstream parent; none at the root
    std::unique_ptr<Section> m_Section;             // the section of this node

    // Depth below the root (0 at the root) and a jump pointer to an ancestor,
    // chosen so that any ancestor is reached in a logarithmic number of steps.
    int m_Depth = 0;
    SectionNode* m_Jump = nullptr;
};

class SectionTree {
public:
    SectionTree() = default;
    ~SectionTree();
    SectionTree(SectionTree&& other) noexcept;
    // Deletes the current nodes (upstream first) before taking other's.
    SectionTree& operator=(SectionTree&& other) noexcept;
    SectionTree(const SectionTree&) = delete;
    SectionTree& operator=(const SectionTree&) = delete;

    // Places `section` upstream of `parent` (its first free child slot), or
    // as the root when `parent` is none and the tree is empty. Returns the new
    // node, which the section also records, or none when there is no place
    // for it: a second root or a third child; such a section is deleted.
    SectionNode* Insert(SectionNode* parent, std::unique_ptr<Section> section);
    // The first node, in pre-order from the root, whose section has `id`.
    SectionNode* FindById(int id) const;
    // Number of nodes.
    int Count() const { return m_Count; }
    // Calls `action` for every section, each after all sections upstream of
    // it: first subtree, second subtree, then the node.
    void VisitUpstreamFirst(const std::function<void(Section&)>& action) const;

    SectionNode* Root() const { return m_Root.get(); }

private:
    void Clear();

    std::unique_ptr<SectionNode> m_Root;  // the basin outlet's node
    int m_Count = 0;
    // For each id, the first node with that id in pre-order.
    std::unordered_map<int, SectionNode*> m_FirstById;
};

// True when `a` comes before `b` in pre-order (the node, its first
// subtree, its second subtree). Both must be nodes of one tree.
bool PrecedesInPreOrder(const SectionNode* a, const SectionNode* b);

}  // namespace qb
