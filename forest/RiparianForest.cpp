#include "forest/RiparianForest.h"

#include "core/Messages.h"
#include "forest/Plot.h"
#include "stream/Reach.h"

#include <fmt/format.h>

namespace qb {

RiparianForest::RiparianForest() : m_pStats(std::make_unique<DataObj>(*this)) {}

RiparianForest::~RiparianForest() = default;

int RiparianForest::SiteColumnOfClass(int siteClass) {
    switch (siteClass) {
    case 1:
    case 2: return 0;
    case 3: return 1;
    case 4:
    case 5: return 2;
    default: return -1;
    }
}

void RiparianForest::SetSiteColumns() {
    for (int z = 0; z < kSubZones; ++z) m_SiteColumn[z] = SiteColumnOfClass(m_SiteClass[z]);
    m_SiteColumnWarned = false;
}

int RiparianForest::HeightSiteColumn(int subZone) {
    const int column = m_SiteColumn[subZone];
    if (column >= 0) return column;
    if (!m_SiteColumnWarned) {
        m_SiteColumnWarned = true;
        const std::string reach = m_pReach != nullptr ? m_pReach->m_Name : std::string();
        const char* bank = m_Side == 2 ? "right" : "left";
        ShowWarning(fmt::format("Reach {}, {} bank: sub-zone {} has no height-curve site column "
                                "(site class or forest type outside 1..5); site column 0 is used.",
                                reach, bank, subZone + 1),
                    "Warning");
    }
    return 0;
}

}  // namespace qb
