/*
 * Exercises the section tree: placing sections under a downstream parent, looking them up by id,
 * stepping from reach to reach across sections, and visiting or deleting them upstream first.
 * Trees are grown by passing Insert the node returned by an earlier call or search, with null
 * standing for the root's missing parent. Small trees are checked against orders written by hand,
 * random ones against plain recursive reference functions, and one very long chain checks that
 * depth does not exhaust the stack. Sections that record their own deletion make ownership and
 * teardown order visible.
 */
#include "stream/Reach.h"
#include "stream/Section.h"
#include "stream/SectionTree.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace qb {
namespace {

std::unique_ptr<Section> MakeSection(int id) {
    auto section = std::make_unique<Section>();
    section->m_Id = id;
    return section;
}

// Records the order in which sections are deleted.
class RecordingSection : public Section {
public:
    // Only a reference is kept, so the vector must be declared before the tree and outlive every
    // section that writes to it.
    RecordingSection(int id, std::vector<int>& deleted) : m_Deleted(deleted) { m_Id = id; }
    ~RecordingSection() override { m_Deleted.push_back(m_Id); }

private:
    std::vector<int>& m_Deleted;
};

TEST(NetworkTest, NextReachWalksASectionAndEndsAtTheOutlet) {
    SectionTree tree;
    Reach a, b, c, stray;
    SectionNode* node = tree.Insert(nullptr, MakeSection(1));
    ASSERT_NE(node, nullptr);
    Section& section = *node->m_Section;
    EXPECT_EQ(section.m_pNode, node);
    section.m_Reaches = {&a, &b, &c};

    EXPECT_EQ(section.NextReach(&a), &b);
    EXPECT_EQ(section.NextReach(&b), &c);
    EXPECT_EQ(section.NextReach(&c), nullptr);
    // A reach the section does not hold gives null too, so null alone does not prove that the
    // outlet was reached.
    EXPECT_EQ(section.NextReach(&stray), nullptr);
}

TEST(NetworkTest, UpstreamSectionsAreVisitedFirstAndFlowIntoTheirParent) {
    SectionTree tree;
    Reach r1, r2a, r2b, r3, r4;
    SectionNode* root = tree.Insert(nullptr, MakeSection(1));
    SectionNode* two = tree.Insert(root, MakeSection(2));
    SectionNode* three = tree.Insert(root, MakeSection(3));
    SectionNode* four = tree.Insert(two, MakeSection(4));
    ASSERT_TRUE(root && two && three && four);
    root->m_Section->m_Reaches = {&r1};
    two->m_Section->m_Reaches = {&r2a, &r2b};
    three->m_Section->m_Reaches = {&r3};
    four->m_Section->m_Reaches = {&r4};

    std::vector<int> visited;
    tree.VisitUpstreamFirst([&](Section& s) { visited.push_back(s.m_Id); });
    // Both upstream branches come before their parent, first one first: 4 flows into 2, then 2 and
    // 3 flow into 1.
    EXPECT_EQ(visited, (std::vector<int>{4, 2, 3, 1}));

    // The last reach of a section continues at the first reach of the one downstream, so r4 leads
    // to r2a, not r2b.
    EXPECT_EQ(four->m_Section->NextReach(&r4), &r2a);
    EXPECT_EQ(two->m_Section->NextReach(&r2b), &r1);
    EXPECT_EQ(three->m_Section->NextReach(&r3), &r1);
    EXPECT_EQ(root->m_Section->NextReach(&r1), nullptr);
    EXPECT_EQ(four->m_Downstream, two);
    EXPECT_EQ(root->m_Downstream, nullptr);

    EXPECT_EQ(tree.Count(), 4);
    EXPECT_EQ(tree.FindById(4), four);
    EXPECT_EQ(tree.FindById(3), three);
    EXPECT_EQ(tree.FindById(9), nullptr);
}

TEST(NetworkTest, AThirdChildOrASecondRootIsNotPlaced) {
    SectionTree tree;
    SectionNode* root = tree.Insert(nullptr, MakeSection(1));
    tree.Insert(root, MakeSection(2));
    tree.Insert(root, MakeSection(3));
    // Insert reports a refusal by returning null, and the count and the id lookup stay as if the
    // call had not happened: 1, 2 and 3 remain.
    EXPECT_EQ(tree.Insert(root, MakeSection(4)), nullptr);
    EXPECT_EQ(tree.Insert(nullptr, MakeSection(5)), nullptr);
    EXPECT_EQ(tree.Count(), 3);
    EXPECT_EQ(tree.FindById(4), nullptr);
    EXPECT_EQ(tree.FindById(5), nullptr);
}

TEST(NetworkTest, FindByIdSearchesPreOrder) {
    SectionTree tree;
    SectionNode* root = tree.Insert(nullptr, MakeSection(1));
    SectionNode* left = tree.Insert(root, MakeSection(2));
    SectionNode* right = tree.Insert(root, MakeSection(7));
    SectionNode* deep = tree.Insert(left, MakeSection(7));  // a repeated id: the first subtree wins
    ASSERT_TRUE(right && deep);
    // Pre-order is 1, 2, 7 (under 2), 7 (under 1), so the node inserted last is the one found.
    EXPECT_EQ(tree.FindById(7), deep);
}

TEST(NetworkTest, SectionsAreDeletedUpstreamFirst) {
    std::vector<int> deleted;
    {
        SectionTree tree;
        SectionNode* root = tree.Insert(nullptr, std::make_unique<RecordingSection>(1, deleted));
        SectionNode* two = tree.Insert(root, std::make_unique<RecordingSection>(2, deleted));
        tree.Insert(root, std::make_unique<RecordingSection>(3, deleted));
        tree.Insert(two, std::make_unique<RecordingSection>(4, deleted));
        tree.Insert(two, std::make_unique<RecordingSection>(5, deleted));
        EXPECT_EQ(tree.Insert(two, std::make_unique<RecordingSection>(6, deleted)), nullptr);
        EXPECT_EQ(deleted, (std::vector<int>{6}));  // the section that found no place
        deleted.clear();

        tree = SectionTree();  // as the document empties its network
        EXPECT_EQ(deleted, (std::vector<int>{4, 5, 2, 3, 1}));
        EXPECT_EQ(tree.Count(), 0);
        EXPECT_EQ(tree.Root(), nullptr);
    }
    EXPECT_EQ(deleted.size(), 5u);
}


// The pre-order search and post-order visit the tree's index and loops must
// match, written the plain recursive way over small trees.
SectionNode* ReferenceFind(SectionNode* node, int id) {
    if (node == nullptr) return nullptr;
    if (node->m_Section->m_Id == id) return node;
    if (SectionNode* found = ReferenceFind(node->m_FirstUpstream.get(), id)) return found;
    return ReferenceFind(node->m_SecondUpstream.get(), id);
}

void ReferenceVisit(const SectionNode* node, std::vector<const Section*>& order) {
    if (node == nullptr) return;
    ReferenceVisit(node->m_FirstUpstream.get(), order);
    ReferenceVisit(node->m_SecondUpstream.get(), order);
    order.push_back(node->m_Section.get());
}

TEST(NetworkTest, IndexedSearchAndLoopsMatchTheRecursiveOrder) {
    // Trees grown as the basin reader grows them: each new section goes under
    // the section FindById gives for a downstream id, with ids repeated so
    // that later nodes often precede earlier ones of the same id in pre-order.
    std::uint32_t state = 12345;
    // A fixed seed and unsigned arithmetic, which wraps modulo 2^32, give the same trees in each
    // run. The shift drops the low bits, which repeat with short periods in such a generator; the
    // result lies in 0 to n - 1.
    auto next = [&state](std::uint32_t n) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % n;
    };
    for (int trial = 0; trial < 200; ++trial) {
        std::vector<int> deleted;
        {
            SectionTree tree;
            const int size = 1 + static_cast<int>(next(60));
            const int ids = 1 + static_cast<int>(next(12));
            for (int i = 0; i < size; ++i) {
                const int id = 1 + static_cast<int>(next(static_cast<std::uint32_t>(ids)));
                // Runs from 0 to ids while section ids start at 1, so 0 finds no parent. Null then
                // places the root in an empty tree, and in a later round makes Insert refuse the
                // section.
                const int downstream = static_cast<int>(next(static_cast<std::uint32_t>(ids + 1)));
                SectionNode* parent = tree.FindById(downstream);
                ASSERT_EQ(parent, ReferenceFind(tree.Root(), downstream));
                tree.Insert(parent, std::make_unique<RecordingSection>(id, deleted));
            }
            // 0 and ids + 1 are never inserted, which covers the lookup of absent ids as well.
            for (int id = 0; id <= ids + 1; ++id) ASSERT_EQ(tree.FindById(id), ReferenceFind(tree.Root(), id));
            std::vector<const Section*> expected, visited;
            ReferenceVisit(tree.Root(), expected);
            tree.VisitUpstreamFirst([&](Section& s) { visited.push_back(&s); });
            ASSERT_EQ(visited, expected);
            EXPECT_EQ(tree.Count(), static_cast<int>(expected.size()));
            expected.clear();
            ReferenceVisit(tree.Root(), expected);
            // The ids are copied out now because the section pointers dangle once the tree is
            // replaced.
            std::vector<int> expectedIds;
            for (const Section* s : expected) expectedIds.push_back(s->m_Id);
            // Clears the ids left by refused insertions, which would otherwise precede those of
            // the teardown.
            deleted.clear();
            tree = SectionTree();
            ASSERT_EQ(deleted, expectedIds);  // deleted upstream first, as visited
        }
    }
}

TEST(NetworkTest, ALongChainIsSearchedVisitedAndDeletedWithoutRecursion) {
    // Deep enough that a recursive destructor or search overflows the stack.
    constexpr int kLength = 300000;
    SectionTree tree;
    SectionNode* node = nullptr;
    // FindById(0) gives null and places the root; each later section goes under the one before. A
    // search that walked the chain would take about 4.5 * 10^10 steps over the 300000 insertions.
    for (int id = 1; id <= kLength; ++id) node = tree.Insert(tree.FindById(id - 1), MakeSection(id));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->m_Depth, kLength - 1);
    EXPECT_EQ(tree.FindById(kLength), node);
    EXPECT_EQ(tree.Count(), kLength);
    int first = 0;
    long long visits = 0;
    tree.VisitUpstreamFirst([&](Section& s) {
        if (visits++ == 0) first = s.m_Id;
    });
    EXPECT_EQ(first, kLength);
    EXPECT_EQ(visits, kLength);
    // A repeated id deep in the chain is still found at the first node.
    EXPECT_TRUE(PrecedesInPreOrder(tree.FindById(1), node));
    EXPECT_NE(tree.Insert(node, MakeSection(2)), nullptr);
    EXPECT_EQ(tree.FindById(2)->m_Depth, 1);
}

}  // namespace
}  // namespace qb
