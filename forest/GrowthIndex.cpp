// The yearly temperature growth index series of a run, drawn once and shared
// by every iteration, and the species' degree-day factors made from it.

#include "core/FenlowDoc.h"
#include "core/ModelContext.h"
#include "forest/ForestSetUp.h"
#include "forest/Species.h"

#include <algorithm>

namespace qb {

void BuildGrowthIndex(CFenlowDoc& doc) {
    const int years = std::max(doc.m_Years, 0);
    doc.m_TgiByYear.assign(static_cast<std::size_t>(years) + 1, 0.0f);

    // Values beyond three standard deviations of the mean are drawn again;
    // the index is never negative.
    const double mean = doc.m_TgiMean;
    const double sd = doc.m_TgiSd;
    const double lower = std::max(0.0, mean - 3.0 * sd);
    const double upper = mean + 3.0 * sd;
    Normal& draw = RunRandom().TgiDraw;
    draw.SetMean(mean);
    draw.SetStdDev(sd);
    for (float& tgi : doc.m_TgiByYear) {
        double x = draw.Draw();
        while (x < lower || x > upper) x = draw.Draw();
        tgi = static_cast<float>(x);
    }

    for (const auto& species : doc.m_SpeciesList) species->BuildDegreeDayFactors(years + 1, doc.m_TgiByYear);
}

}  // namespace qb
