#pragma once
// The stream network: a binary tree of sections, rooted at the basin outlet.
// (Ownership only for now; the tree operations come with the network.)

#include <memory>
#include <vector>

namespace qb {

class Section {
public:
    virtual ~Section() = default;
    int m_Id = 0;
};

class SectionTree {
public:
    std::vector<std::unique_ptr<Section>> m_Sections;
};

}  // namespace qb
