/*
 * Builds logs from fallen trees or other logs and keeps their derived values in step with their
 * geometry. UpdateVolumes turns length, end diameters, taper and out lengths into volumes, and
 * takes a log with no stem in the channel out of play. FitToChannel alters just out lengths and
 * flags, so the volumes are stale until ApplySizeRule runs. For a log it keeps, ApplySizeRule
 * calls UpdateVolumes before UpdateBfwRatio, because the ratio can depend on the flag that
 * UpdateVolumes sets.
 */
#include "stream/Log.h"

#include "core/ModelContext.h"
#include "forest/Species.h"
#include "forest/Tree.h"
#include "stream/Reach.h"

#include <algorithm>

namespace qb {

// Equal ends of 20 cm over 10 m give (400 + 400 + 400) x 10 x kFrustumFactor, about 0.314 m3.
float FrustumVolume(float a, float b, float l) { return (a * a + b * b + a * b) * l * kFrustumFactor; }

Log::Log() : m_LogId(Ids().logCounter++) {}

Log::Log(const Tree& tree, int year)
    : m_LogId(Ids().logCounter++),
      m_ReachNumber(tree.m_ReachId),
      m_pReach(tree.m_pReach),
      m_pSpecies(tree.m_pSpecies),
      m_SpeciesName(tree.m_pSpecies ? tree.m_pSpecies->Acronym : std::string()),
      m_Length(tree.m_LogHeight),
      m_TopDia(BasinWide().MinTopDiameter),
      // 1.37 in double, as the tree's own taper DBH / (height - 1.37) uses it.
      m_BaseDia(static_cast<float>(tree.m_DBH + 1.37 * tree.m_Taper)),
      m_Taper(tree.m_Taper),
      m_YrRecruited(year),
      m_Position(tree.m_DistDownStream),
      m_BaseOutLength(tree.m_LengthToChannel),
      m_TopOutLength(tree.m_LengthBeyondChannel) {
    UpdateVolumes();
}

// Each field is listed by hand: one added to the class but not here would silently start at its
// default in the copy.
Log::Log(const Log& other)
    : m_LogId(Ids().logCounter++),
      m_ReachNumber(other.m_ReachNumber),
      m_pReach(other.m_pReach),
      m_pSpecies(other.m_pSpecies),
      m_SpeciesName(other.m_SpeciesName),
      m_Length(other.m_Length),
      m_TopDia(other.m_TopDia),
      m_BaseDia(other.m_BaseDia),
      m_Taper(other.m_Taper),
      m_Volume(other.m_Volume),
      m_ChannelVolume(other.m_ChannelVolume),
      m_YrRecruited(other.m_YrRecruited),
      m_Age(other.m_Age),
      m_ReservedValue(other.m_ReservedValue),
      m_BfwRatio(other.m_BfwRatio),
      m_Position(other.m_Position),
      m_DistMoved(other.m_DistMoved),
      m_LeftReach(other.m_LeftReach),
      m_ReservedFlag(other.m_ReservedFlag),
      m_InPlay(other.m_InPlay),
      m_OutOfChannel(other.m_OutOfChannel),
      m_Exported(other.m_Exported),
      m_Broken(other.m_Broken),
      m_Decomposed(other.m_Decomposed),
      m_BaseOutLength(other.m_BaseOutLength),
      m_TopOutLength(other.m_TopOutLength) {}

namespace {

float ReachWidth(const Log& log) { return log.m_pReach ? log.m_pReach->m_Width : 0.0f; }

}  // namespace

void Log::UpdateVolumes() {
    // A log of no length has no taper to derive; it keeps taper 0.
    if (m_Taper <= 0.0f && m_Length > 0.0f) m_Taper = (m_BaseDia - m_TopDia) / m_Length;
    m_Volume = FrustumVolume(m_TopDia, m_BaseDia, m_Length);

    const float out = m_BaseOutLength + m_TopOutLength;
    if (out <= kLogEpsilon) {
        m_ChannelVolume = m_Volume;
        m_BaseOutLength = 0.0f;
        m_TopOutLength = 0.0f;
        return;
    }
    const float length = m_Length;
    if (m_BaseOutLength + kLogEpsilon < length && m_TopOutLength + kLogEpsilon < length &&
        out + kLogEpsilon < length) {
        // The diameters at the channel edges follow the taper inward. Base 40 cm, top 10 cm and 15
        // m give taper 2; with 3 m out at the base and 2 m at the top, the channel part runs from
        // 34 to 14 cm over 10 m.
        const float baseEnd = m_BaseDia - m_BaseOutLength * m_Taper;
        const float topEnd = m_TopDia + m_TopOutLength * m_Taper;
        m_ChannelVolume = FrustumVolume(topEnd, baseEnd, length - out);
        return;
    }
    m_OutOfChannel = true;
    m_BaseOutLength = length;
    m_TopOutLength = length;
    m_ChannelVolume = 0.0f;
    m_InPlay = false;
    m_BfwRatio = 0.0f;
}

void Log::FitToChannel() {
    const float length = m_Length;
    const float width = ReachWidth(*this);
    const float out = m_BaseOutLength + m_TopOutLength;
    if (out + kLogEpsilon >= length) {
        m_OutOfChannel = true;
        m_BaseOutLength = length;
        m_TopOutLength = length;
        m_InPlay = false;
    } else if (width + kLogEpsilon >= length) {
        // No longer than the channel is wide: it cannot rest on both banks.
        if (m_BaseOutLength > kLogEpsilon && m_TopOutLength > kLogEpsilon) {
            if (m_BaseOutLength < m_TopOutLength)
                m_BaseOutLength = 0.0f;
            else
                m_TopOutLength = 0.0f;
        }
    } else if (out + width > length + kLogEpsilon) {
        // Longer than the channel is wide but with a channel part shorter
        // than the width: it spans the channel with equal overhangs.
        const float overhang = std::max(length - width, 0.0f) / 2.0f;
        // Length 12 and width 8 with 1 and 5 m out: 6 + 8 exceeds 12, so each end gets 2 and 8 m
        // lie inside.
        m_BaseOutLength = overhang;
        m_TopOutLength = overhang;
    }
}

void Log::ApplySizeRule() {
    const float minLength = BasinWide().MinLogLength;
    const float minTop = BasinWide().MinTopDiameter;
    auto gone = [this] {
        m_Decomposed = true;
        m_InPlay = false;
        UpdateVolumes();
    };
    if (m_Length + kLogEpsilon < minLength) {
        gone();
        return;
    }
    if (m_TopDia >= minTop) {
        m_Decomposed = false;
        UpdateVolumes();
        UpdateBfwRatio(1);
        return;
    }
    // The top is too thin: keep the part whose diameter is at least the
    // minimum. Without taper no part of the stem reaches it.
    const float usable = m_Taper > 0.0f ? (m_BaseDia - minTop) / m_Taper : 0.0f;
    if (usable < minLength) {
        gone();
        return;
    }
    // The tip is what goes, so the cut comes off the top out length: base 30, minimum 10 and taper
    // 2 keep 10 m, and a 13 m log with 5 m out at the top has 2 m left there.
    const float cut = std::max(m_Length - usable, 0.0f);
    m_TopOutLength = std::max(m_TopOutLength - cut, 0.0f);
    m_Decomposed = false;
    m_Length = usable;
    m_TopDia = minTop;
    UpdateVolumes();
    UpdateBfwRatio(2);
}

void Log::UpdateBfwRatio(int kind) {
    const float width = ReachWidth(*this);
    auto ratio = [this, width] { return width > 0.0f ? m_Length / width : kZeroWidthBfwRatio; };
    if (kind == 1) {
        if (m_OutOfChannel) {
            m_BfwRatio = -1.0f;
            m_InPlay = false;
        } else if (!(m_BfwRatio > kLogEpsilon)) {
            // A positive ratio is kept even if length or width has changed since; the 0 that Move
            // sets on a log passing the reach end is what forces a new one.
            m_BfwRatio = ratio();
        }
    } else if (kind == 2) {
        m_BfwRatio = ratio();
    } else {
        m_BfwRatio = -1.0f;
    }
}

void Log::PrepareInitialLog() {
    FitToChannel();
    ApplySizeRule();
}

void Log::SetRandomPosition() {
    if (m_Position <= 0.0f) {
        const float length = m_pReach ? m_pReach->m_Length : 0.0f;
        // The draw is made even when the length is 0, so the random sequence advances once for
        // each log whose position is not positive.
        m_Position = static_cast<float>(Random().UnitDraw.Draw() * length);
    }
}

}  // namespace qb
