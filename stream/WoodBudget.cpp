#include "stream/WoodBudget.h"

#include "core/FenlowDoc.h"
#include "stream/Log.h"

#include <fmt/format.h>

#include <cmath>

namespace qb {

void WoodBudget::StartIteration(const std::vector<std::unique_ptr<Log>>& runLogs) {
    *this = WoodBudget();
    for (const auto& log : runLogs)
        if (log->m_InPlay) m_Initial += log->m_Volume;
}

void WoodBudget::AddRecruited(const Log& log) { m_Recruited += log.m_Volume; }

void WoodBudget::AddBroken(const Log& log) { m_BrokenOut += log.m_Volume; }

void WoodBudget::AddExported(const Log& log) { m_Exported += log.m_Volume; }

void WoodBudget::AddPiece(double volumeBeforeRule, const Log& piece) {
    m_PiecesIn += volumeBeforeRule;
    AfterSizeRule(volumeBeforeRule, piece);
}

void WoodBudget::AfterSizeRule(double volumeBeforeRule, const Log& log) {
    if (log.m_InPlay) {
        m_Trimmed += volumeBeforeRule - log.m_Volume;
    } else if (log.m_Decomposed) {
        m_Discarded += volumeBeforeRule;
    } else {
        // Out of play without being removed: it lies wholly outside the
        // channel, after whatever the rule trimmed from it.
        m_Trimmed += volumeBeforeRule - log.m_Volume;
        m_OutOfChannel += log.m_Volume;
    }
}

double VolumeInPlay(const CFenlowDoc& doc) {
    double volume = 0.0;
    for (const auto& log : doc.m_RunLogs)
        if (log->m_InPlay) volume += log->m_Volume;
    return volume;
}

std::string CheckWoodBalance(const CFenlowDoc& doc) {
    const WoodBudget& b = doc.m_WoodBudget;
    const double inPlay = VolumeInPlay(doc);
    const double entered = b.Entered();
    const double accounted = inPlay + b.Left();
    // Every tally is a difference of 32-bit volumes, exact in double; what
    // remains is the rounding of the double sums, far below this.
    const double tolerance = 1e-6 * (entered + accounted) + 1e-9;
    if (std::isfinite(entered) && std::isfinite(accounted) && std::fabs(entered - accounted) <= tolerance)
        return {};
    return fmt::format(
        "wood budget out of balance by {:.9g} m3: initial {:.9g} + recruited {:.9g} + pieces {:.9g} = {:.9g}, "
        "but in play {:.9g} + decayed {:.9g} + trimmed {:.9g} + discarded {:.9g} + out of channel {:.9g} "
        "+ exported {:.9g} + broken {:.9g} = {:.9g}",
        entered - accounted, b.m_Initial, b.m_Recruited, b.m_PiecesIn, entered, inPlay, b.m_Decayed,
        b.m_Trimmed, b.m_Discarded, b.m_OutOfChannel, b.m_Exported, b.m_BrokenOut, accounted);
}

std::string FindNonFiniteLogField(const CFenlowDoc& doc) {
    for (std::size_t i = 0; i < doc.m_RunLogs.size(); ++i) {
        const Log& log = *doc.m_RunLogs[i];
        const struct {
            const char* name;
            float value;
        } fields[] = {
            {"m_Length", log.m_Length},
            {"m_TopDia", log.m_TopDia},
            {"m_BaseDia", log.m_BaseDia},
            {"m_Taper", log.m_Taper},
            {"m_Volume", log.m_Volume},
            {"m_ChannelVolume", log.m_ChannelVolume},
            {"m_ReservedValue", log.m_ReservedValue},
            {"m_BfwRatio", log.m_BfwRatio},
            {"m_Position", log.m_Position},
            {"m_DistMoved", log.m_DistMoved},
            {"m_BaseOutLength", log.m_BaseOutLength},
            {"m_TopOutLength", log.m_TopOutLength},
        };
        for (const auto& field : fields)
            if (!std::isfinite(field.value))
                return fmt::format("run log {} (id {}): {} is {}", i, log.m_LogId, field.name,
                                   static_cast<double>(field.value));
    }
    return {};
}

}  // namespace qb
