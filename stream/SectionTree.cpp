#include "stream/SectionTree.h"

namespace qb {

namespace {

SectionNode* FindInSubtree(SectionNode* node, int id) {
    if (node == nullptr) return nullptr;
    if (node->m_Section->m_Id == id) return node;
    if (SectionNode* found = FindInSubtree(node->m_FirstUpstream.get(), id)) return found;
    return FindInSubtree(node->m_SecondUpstream.get(), id);
}

int CountSubtree(const SectionNode* node) {
    if (node == nullptr) return 0;
    return 1 + CountSubtree(node->m_FirstUpstream.get()) + CountSubtree(node->m_SecondUpstream.get());
}

void VisitSubtree(const SectionNode* node, const std::function<void(Section&)>& action) {
    if (node == nullptr) return;
    VisitSubtree(node->m_FirstUpstream.get(), action);
    VisitSubtree(node->m_SecondUpstream.get(), action);
    action(*node->m_Section);
}

}  // namespace

SectionNode::~SectionNode() {
    m_FirstUpstream.reset();
    m_SecondUpstream.reset();
    m_Section.reset();
}

SectionTree::~SectionTree() { Clear(); }

SectionTree& SectionTree::operator=(SectionTree&& other) noexcept {
    if (this != &other) {
        Clear();
        m_Root = std::move(other.m_Root);
    }
    return *this;
}

void SectionTree::Clear() { m_Root.reset(); }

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
    node->m_Section = std::move(section);
    node->m_Section->m_pNode = node.get();
    *slot = std::move(node);
    return slot->get();
}

SectionNode* SectionTree::FindById(int id) const { return FindInSubtree(m_Root.get(), id); }

int SectionTree::Count() const { return CountSubtree(m_Root.get()); }

void SectionTree::VisitUpstreamFirst(const std::function<void(Section&)>& action) const {
    VisitSubtree(m_Root.get(), action);
}

}  // namespace qb
