#include "forest/TreeStore.h"

#include "forest/Tree.h"

#include <algorithm>
#include <cstddef>
#include <new>

namespace qb {

struct TreeStore::Slot {
    alignas(Tree) std::byte bytes[sizeof(Tree)];
};

namespace {

// Slots of the first block a plot gets, and the least any later block gets.
constexpr std::uint32_t kFirstBlock = 16;

}  // namespace

TreeStore::TreeStore() = default;

TreeStore::~TreeStore() = default;

void TreeStore::AddBlock(std::uint32_t size) {
    auto block = std::make_unique_for_overwrite<Slot[]>(size);
    for (std::uint32_t i = size; i-- > 0;) m_Free.push_back(&block[i]);
    m_Blocks.push_back(std::move(block));
}

Tree* TreeStore::Place(const Tree& tree) {
    Tree* placed = new (m_Free.back()->bytes) Tree(tree);
    m_Free.pop_back();
    return placed;
}

Tree* TreeStore::Add(const Tree& tree) {
    // Blocks grow with the store, so that a plot filling up from bare ground
    // takes a handful of blocks, not one per 16 trees.
    if (m_Free.empty()) AddBlock(std::max(kFirstBlock, m_Held / 2));
    ++m_Held;
    return Place(tree);
}

void TreeStore::Remove(Tree* tree) {
    tree->~Tree();
    m_Free.push_back(reinterpret_cast<Slot*>(tree));
    --m_Held;
}

void TreeStore::Compact(Tree** trees, std::uint32_t count) {
    // Freeing the other blocks is only sound when the list names every tree
    // held; a store asked otherwise stays as it is.
    if (count != m_Held) return;
    const std::vector<std::unique_ptr<Slot[]>> old = std::move(m_Blocks);
    m_Blocks.clear();
    m_Free.clear();
    // The new block's slots are taken in address order, so the trees fill
    // its front in list order.
    AddBlock(std::max(kFirstBlock, count + count / 4));
    for (std::uint32_t i = 0; i < count; ++i) {
        Tree* moved = Place(*trees[i]);
        trees[i]->~Tree();
        trees[i] = moved;
    }
}

}  // namespace qb
