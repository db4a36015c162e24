#include "forest/Species.h"

#include "core/FenlowDoc.h"
#include "core/ModelContext.h"

namespace qb {

void Species::UpdateSurvival() {
    // Real division: AgeMax 0 gives 1 - infinity.
    AnnualSurvival = static_cast<float>(1.0 - 4.0 / static_cast<double>(AgeMax));
}

float Species::DegreeDayFactor(float degreeDays) const {
    // With DDMin = DDMax the parabola is 0/0 at its only point; the factor is
    // then the value it has at either end, 0.
    if (DDMax == DDMin) return 0.0f;
    const double dd = degreeDays;
    const double range = static_cast<double>(DDMax) - static_cast<double>(DDMin);
    const double factor = 4.0 * (dd - DDMin) * (DDMax - dd) / (range * range);
    if (factor < 0.0) return 0.0f;
    if (factor > 1.0) return 1.0f;
    return static_cast<float>(factor);
}

void Species::BuildDegreeDayFactors(int count, const std::vector<float>& tgiByYear) {
    const std::size_t n = count > 0 ? static_cast<std::size_t>(count) : 0;
    DegreeDayFactors.assign(n, 0.0f);
    for (std::size_t y = 0; y < n && y < tgiByYear.size(); ++y)
        DegreeDayFactors[y] = DegreeDayFactor(tgiByYear[y]);
}

void Species::BuildDegreeDayFactors(int count) {
    static const std::vector<float> none;
    const CFenlowDoc* doc = CurrentDocument();
    BuildDegreeDayFactors(count, doc != nullptr ? doc->m_TgiByYear : none);
}

}  // namespace qb
