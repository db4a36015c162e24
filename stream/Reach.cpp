/*
 * Links both bank forests to their reach and sets the values derived from forest type and
 * elevation.
 */
#include "stream/Reach.h"

#include "forest/Tree.h"

namespace qb {

Reach::Reach() {
    m_LeftForest.m_Side = 1;
    m_LeftForest.m_pReach = this;
    m_RightForest.m_Side = 2;
    m_RightForest.m_pReach = this;
}

Reach::~Reach() = default;

void Reach::SetForestType(int code) {
    const int column = RiparianForest::SiteColumnOfClass(code);
    for (RiparianForest* forest : {&m_LeftForest, &m_RightForest}) {
        forest->m_SiteColumn.fill(column);
        forest->m_SiteColumnWarned = false;
    }
}

// Exactly 1000 m is not high; call again after m_Elevation changes.
void Reach::UpdateHighElevation() { m_HighElevation = m_Elevation > kHighElevation ? 1 : 0; }

}  // namespace qb
