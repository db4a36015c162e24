#include "stream/Decomposition.h"

#include "core/FenlowDoc.h"
#include "forest/Species.h"
#include "stream/Log.h"
#include "stream/WoodBudget.h"

#include <algorithm>
#include <cmath>

namespace qb {

namespace {

// Constants of the frustum solved for its top diameter at fixed length L and
// taper t, with k0 = pi / 120000 (volume in m3 from cm and m):
// k0 L (d^2 + d (d + L t) + (d + L t)^2) = V.
constexpr double k12K0 = 0.00031415926;            // 12 k0
constexpr double k3K0Squared = 2.0561677117112935e-9;  // 3 k0^2
constexpr double k3K0 = 0.000078539815;            // 3 k0
constexpr double k6K0 = 0.00015707963;             // 6 k0

// Ends a log that no diameter can give its decayed volume.
void EndLog(Log& log, WoodBudget* budget) {
    if (budget != nullptr) budget->AddDecayed(log.m_Volume);
    log.m_Decomposed = true;
    log.m_InPlay = false;
}

}  // namespace

double DecayRate(float aquaticRate, float terrestrialRate, double outShare) {
    if (terrestrialRate > aquaticRate)
        return aquaticRate + outShare * (static_cast<double>(terrestrialRate) - aquaticRate);
    return aquaticRate;
}

void Decompose(Log& log, WoodBudget* budget) {
    const double length = log.m_Length;
    const double taper = log.m_Taper;
    if (!(length > 0.0)) {
        // No length to spread the remaining wood over.
        EndLog(log, budget);
        return;
    }
    const double outShare = std::min((static_cast<double>(log.m_BaseOutLength) + log.m_TopOutLength) / length, 1.0);
    const double rate = DecayRate(log.m_pSpecies->DecompRate, log.m_pSpecies->TerDecompRate, outShare);
    const double volume = log.m_Volume * std::exp(-rate);

    const double radicand = k12K0 * length * volume - k3K0Squared * (length * length) * (length * length) * taper * taper;
    const double top = (std::sqrt(radicand) - k3K0 * length * length * taper) / (k6K0 * length);
    if (!(radicand >= 0.0) || !std::isfinite(top)) {
        EndLog(log, budget);
        return;
    }

    const float before = log.m_Volume;
    log.m_TopDia = static_cast<float>(top);
    log.m_BaseDia = static_cast<float>(top + length * taper);
    const float decayed = FrustumVolume(log.m_TopDia, log.m_BaseDia, log.m_Length);
    log.ApplySizeRule();
    if (budget != nullptr) {
        budget->AddDecayed(static_cast<double>(before) - decayed);
        budget->AfterSizeRule(decayed, log);
    }
}

void DecomposeLogs(CFenlowDoc& doc, int /*year*/) {
    for (const auto& entry : doc.m_RunLogs) {
        Log& log = *entry;
        // A log without a species has no decay rates.
        if (!log.m_InPlay || log.m_pReach == nullptr || log.m_pSpecies == nullptr) continue;
        Decompose(log, &doc.m_WoodBudget);
        if (log.m_Decomposed) log.m_InPlay = false;
    }
}

}  // namespace qb
