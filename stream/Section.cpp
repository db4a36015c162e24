/*
 * Finds the next reach downstream, first in the section's own list and then through its tree node.
 */
#include "stream/Section.h"

#include "stream/SectionTree.h"

#include <algorithm>

namespace qb {

Reach* Section::NextReach(const Reach* reach) const {
    const auto at = std::find(m_Reaches.begin(), m_Reaches.end(), reach);
    if (at == m_Reaches.end()) return nullptr;
    if (at + 1 != m_Reaches.end()) return *(at + 1);
    if (m_pNode == nullptr || m_pNode->m_Downstream == nullptr) return nullptr;
    const Section& downstream = *m_pNode->m_Downstream->m_Section;
    // An empty downstream section is not skipped to reach the one below.
    return downstream.m_Reaches.empty() ? nullptr : downstream.m_Reaches.front();
}

}  // namespace qb
