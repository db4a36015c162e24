#pragma once
// The memory a plot's trees live in: blocks of tree slots owned by the plot,
// so that one plot's trees lie together instead of scattered over the heap
// among every other plot's trees, logs and dead-tree copies. The yearly steps
// walk a plot's trees in list order; Compact moves them into one block in
// that order, so that the walk reads memory front to back. Where a tree lies
// changes nothing the model computes: only the list order does, and the
// store never touches the list order.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace qb {

class Tree;

class TreeStore {
public:
    TreeStore();
    ~TreeStore();
    TreeStore(const TreeStore&) = delete;
    TreeStore& operator=(const TreeStore&) = delete;

    // A copy of `tree` (its id included) in a free slot.
    Tree* Add(const Tree& tree);
    // Destroys a tree this store holds and frees its slot.
    void Remove(Tree* tree);
    // Moves the `count` trees of `trees`, which must be every tree held here,
    // into one block in that order, rewrites `trees` to their new places and
    // frees every other slot (nothing is done when the count differs). The
    // block keeps room for a quarter more trees to come.
    void Compact(Tree** trees, std::uint32_t count);

private:
    struct Slot;
    // A new block of `size` slots, its slots free in address order.
    void AddBlock(std::uint32_t size);
    // A copy of `tree` in the next free slot (there must be one).
    Tree* Place(const Tree& tree);

    std::vector<std::unique_ptr<Slot[]>> m_Blocks;
    std::vector<Slot*> m_Free;  // free slots, the lowest address last (taken first)
    std::uint32_t m_Held = 0;
};

}  // namespace qb
