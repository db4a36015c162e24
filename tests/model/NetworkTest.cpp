#include "stream/Reach.h"
#include "stream/Section.h"
#include "stream/SectionTree.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(visited, (std::vector<int>{4, 2, 3, 1}));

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

}  // namespace
}  // namespace qb
