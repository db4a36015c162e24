#pragma once
// A section of the stream network: a chain of reaches, listed from upstream
// to downstream, held by one node of the section tree.

#include <array>
#include <vector>

namespace qb {

class Reach;
struct SectionNode;

class Section {
public:
    Section() = default;
    virtual ~Section() = default;
    Section(const Section&) = delete;
    Section& operator=(const Section&) = delete;

    // The reach downstream of `reach`: the next one of this section, else the
    // first reach of the downstream section; none at the basin outlet, for a
    // reach not in this section, or when the downstream section has no reaches.
    Reach* NextReach(const Reach* reach) const;

    SectionNode* m_pNode = nullptr;       // own node of the tree; none if not placed
    int m_Id = 0;                         // section id from the basin file, 1..sections
    std::array<float, 3> m_ReservedReals{};  // reserved reals 1-3 of the basin file; unused
    std::array<int, 3> m_ReservedInts{};     // reserved integers 1-3 of the basin file; unused
    std::vector<Reach*> m_Reaches;        // reaches upstream to downstream (not owned)
};

}  // namespace qb
