#include "stream/SectionTree.h"

#include <utility>
#include <vector>

namespace qb {

namespace {

// The ancestor of `node` at `depth` (not below the node's own depth),
// reached by jump pointers in a logarithmic number of steps.
const SectionNode* AncestorAt(const SectionNode* node, int depth) {
    while (node->m_Depth > depth) {
        if (node->m_Jump != nullptr && node->m_Jump->m_Depth >= depth)
            node = node->m_Jump;
        else
            node = node->m_Downstream;
    }
    return node;
}

// Sets the new node's depth and jump pointer from its parent's: the jump
// skips twice as far as the parent's when the parent's jump and that jump's
// own jump cover equal spans (skew-binary jumps), else it is the parent.
void LinkAncestors(SectionNode& node) {
    SectionNode* parent = node.m_Downstream;
    if (parent == nullptr) {
        node.m_Depth = 0;
        node.m_Jump = nullptr;
        return;
    }
    node.m_Depth = parent->m_Depth + 1;
    SectionNode* jump = parent->m_Jump;
    if (jump != nullptr && jump->m_Jump != nullptr &&
        parent->m_Depth - jump->m_Depth == jump->m_Depth - jump->m_Jump->m_Depth)
        node.m_Jump = jump->m_Jump;
    else
        node.m_Jump = parent;
}

// Deletes the subtrees below `top`, each node after its upstream subtrees
// (first, then second), without recursion; `top` itself keeps its section.
void DeleteUpstream(SectionNode& top) {
    // Nodes whose subtrees are still to be deleted, with the child to look
    // at next: 0 the first, 1 the second, 2 none left (delete the node).
    std::vector<std::pair<SectionNode*, int>> stack;
    stack.emplace_back(&top, 0);
    while (!stack.empty()) {
        auto& [node, next] = stack.back();
        if (next == 0) {
            next = 1;
            if (node->m_FirstUpstream) stack.emplace_back(node->m_FirstUpstream.get(), 0);
        } else if (next == 1) {
            next = 2;
            if (node->m_SecondUpstream) stack.emplace_back(node->m_SecondUpstream.get(), 0);
        } else {
            SectionNode* done = node;
            stack.pop_back();
            if (done == &top) break;
            SectionNode* parent = done->m_Downstream;
            // Its children are gone, so its destructor deletes only the section.
            if (parent->m_FirstUpstream.get() == done)
                parent->m_FirstUpstream.reset();
            else
                parent->m_SecondUpstream.reset();
        }
    }
}

}  // namespace

bool PrecedesInPreOrder(const SectionNode* a, const SectionNode* b) {
    if (a == b) return false;
    // An ancestor comes before every node of its subtrees.
    if (a->m_Depth < b->m_Depth && AncestorAt(b, a->m_Depth) == a) return true;
    if (b->m_Depth < a->m_Depth && AncestorAt(a, b->m_Depth) == b) return false;
    // Otherwise compare the two children of the lowest common ancestor that
    // lead to them: the first subtree comes before the second.
    const int depth = a->m_Depth < b->m_Depth ? a->m_Depth : b->m_Depth;
    const SectionNode* x = AncestorAt(a, depth);
    const SectionNode* y = AncestorAt(b, depth);
    // Jump pointers depend on depth alone, so x and y jump in step.
    while (x->m_Downstream != y->m_Downstream) {
        if (x->m_Jump != y->m_Jump && x->m_Jump != nullptr && y->m_Jump != nullptr) {
            x = x->m_Jump;
            y = y->m_Jump;
        } else {
            x = x->m_Downstream;
            y = y->m_Downstream;
        }
    }
    return x->m_Downstream->m_FirstUpstream.get() == x;
}

SectionNode::~SectionNode() {
    DeleteUpstream(*this);
    m_Section.reset();
}

SectionTree::~SectionTree() { Clear(); }

SectionTree::SectionTree(SectionTree&& other) noexcept
    : m_Root(std::move(other.m_Root)), m_Count(other.m_Count), m_FirstById(std::move(other.m_FirstById)) {
    other.m_Count = 0;
    other.m_FirstById.clear();
}

SectionTree& SectionTree::operator=(SectionTree&& other) noexcept {
    if (this != &other) {
        Clear();
        m_Root = std::move(other.m_Root);
        m_Count = other.m_Count;
        m_FirstById = std::move(other.m_FirstById);
        other.m_Count = 0;
        other.m_FirstById.clear();
    }
    return *this;
}

void SectionTree::Clear() {
    m_Root.reset();
    m_Count = 0;
    m_FirstById.clear();
}

SectionNode* SectionTree::Insert(SectionNode* parent, std::unique_ptr<Section> section) {
    std::unique_ptr<SectionNode>* slot = nullptr;
    if (parent == nullptr) {
        if (!m_Root) slot = &m_Root;
    } else if (!parent->m_FirstUpstream) {
        slot = &parent->m_FirstUpstream;
    } else if (!parent->m_SecondUpstream) {
        slot = &parent->m_SecondUpstream;
    }
    if (slot == nullptr || !section) return nullptr;

    auto node = std::make_unique<SectionNode>();
    node->m_Downstream = parent;
    LinkAncestors(*node);
    node->m_Section = std::move(section);
    node->m_Section->m_pNode = node.get();
    *slot = std::move(node);
    SectionNode* added = slot->get();
    ++m_Count;

    auto [entry, isNew] = m_FirstById.try_emplace(added->m_Section->m_Id, added);
    if (!isNew && PrecedesInPreOrder(added, entry->second)) entry->second = added;
    return added;
}

SectionNode* SectionTree::FindById(int id) const {
    const auto found = m_FirstById.find(id);
    return found != m_FirstById.end() ? found->second : nullptr;
}

void SectionTree::VisitUpstreamFirst(const std::function<void(Section&)>& action) const {
    if (!m_Root) return;
    std::vector<std::pair<SectionNode*, int>> stack;
    stack.emplace_back(m_Root.get(), 0);
    while (!stack.empty()) {
        auto& [node, next] = stack.back();
        if (next == 0) {
            next = 1;
            if (node->m_FirstUpstream) stack.emplace_back(node->m_FirstUpstream.get(), 0);
        } else if (next == 1) {
            next = 2;
            if (node->m_SecondUpstream) stack.emplace_back(node->m_SecondUpstream.get(), 0);
        } else {
            Section& section = *node->m_Section;
            stack.pop_back();
            action(section);
        }
    }
}

}  // namespace qb
