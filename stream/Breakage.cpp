#include "stream/Breakage.h"

#include "core/FenlowDoc.h"
#include "core/ModelContext.h"
#include "forest/Species.h"
#include "reports/LogSummaries.h"
#include "stream/Log.h"
#include "stream/Reach.h"
#include "stream/WoodBudget.h"

#include <cmath>
#include <memory>

namespace qb {

namespace {

// Logs longer than this (m) break sqrt(L) from one end.
constexpr float kLongLog = 4.0f;
// Fraction returned when four draws of the break fraction fall outside 0..1.
constexpr double kDefaultBreakFraction = 0.6;
constexpr int kBreakFractionTries = 4;

// Sets the two pieces' lengths and diameters for a base piece of `baseLength`
// m, then shares the out lengths and applies the size rule to both.
void CutAt(Log& basePiece, Log& topPiece, float baseLength, WoodBudget* budget) {
    const float length = basePiece.m_Length;
    const float taper = basePiece.m_Taper;
    const float baseDia = basePiece.m_BaseDia;
    const float topDia = basePiece.m_TopDia;
    const float cutDia = baseDia - baseLength * taper;

    basePiece.m_Length = baseLength;
    basePiece.m_BaseDia = baseDia;
    basePiece.m_TopDia = cutDia;
    basePiece.m_BfwRatio = 0.0f;
    topPiece.m_Length = length - baseLength;
    topPiece.m_BaseDia = cutDia;
    topPiece.m_TopDia = topDia;
    topPiece.m_BfwRatio = 0.0f;

    ShareOutLengths(basePiece, topPiece);
    for (Log* piece : {&basePiece, &topPiece}) {
        const float before = FrustumVolume(piece->m_TopDia, piece->m_BaseDia, piece->m_Length);
        piece->ApplySizeRule();
        if (budget != nullptr) budget->AddPiece(before, *piece);
    }
}

void MarkWhollyOutside(Log& piece) {
    piece.m_InPlay = false;
    piece.m_OutOfChannel = true;
    piece.m_BaseOutLength = piece.m_Length;
    piece.m_TopOutLength = piece.m_Length;
}

}  // namespace

double BreakChance(const Log& log) {
    const Species& species = *log.m_pSpecies;
    const double chance = static_cast<double>(species.LogBreakA) *
                          (log.m_Age - static_cast<double>(log.m_TopDia) / species.LogBreakB);
    // Negative, or not a number when LogBreakB is 0: no chance.
    return chance > 0.0 ? chance : 0.0;
}

bool BreakTest(Log& log, int year) {
    log.m_Age = year - log.m_YrRecruited;
    const double chance = BreakChance(log);
    return Random().PercentDraw.Draw() <= chance;
}

double BreakFraction() {
    Normal& draw = Random().BreakFractionDraw;
    for (int i = 0; i < kBreakFractionTries; ++i) {
        const double f = draw.Draw();
        if (f >= 0.0 && f <= 1.0) return f;
    }
    double f = draw.Draw();
    if (f >= 0.0) return kDefaultBreakFraction;
    while (f < 0.0) f = draw.Draw();
    return f;
}

float BreakLength(float length, int kind) {
    if (kind == kYearlyBreakKind) {
        if (length > kLongLog) return std::sqrt(length);
        return static_cast<float>(Random().UnitDraw.Draw() * length);
    }
    if (kind == kImpactBreakKind) return static_cast<float>(length * (1.0 - BreakFraction()));
    return length;
}

void SplitForBreakage(Log& basePiece, Log& topPiece, WoodBudget* budget) {
    const float length = basePiece.m_Length;
    const float cut = BreakLength(length, kYearlyBreakKind);
    const bool onlyTopOutside =
        topPiece.m_TopOutLength > kLogEpsilon && basePiece.m_BaseOutLength <= kLogEpsilon;
    CutAt(basePiece, topPiece, onlyTopOutside ? cut : length - cut, budget);
}

void SplitOnImpact(Log& basePiece, Log& topPiece, WoodBudget* budget) {
    const float length = basePiece.m_Length;
    const float cut = BreakLength(length, kImpactBreakKind);
    CutAt(basePiece, topPiece, length - cut, budget);
}

void ShareOutLengths(Log& basePiece, Log& topPiece) {
    const float baseOut = basePiece.m_BaseOutLength;
    const float topOut = topPiece.m_TopOutLength;
    if (baseOut <= kLogEpsilon && topOut <= kLogEpsilon) {
        basePiece.m_BaseOutLength = basePiece.m_TopOutLength = 0.0f;
        topPiece.m_BaseOutLength = topPiece.m_TopOutLength = 0.0f;
    } else if (baseOut < basePiece.m_Length && topOut < topPiece.m_Length) {
        basePiece.m_BaseOutLength = baseOut;
        basePiece.m_TopOutLength = 0.0f;
        topPiece.m_BaseOutLength = 0.0f;
        topPiece.m_TopOutLength = topOut;
    } else if (baseOut >= basePiece.m_Length) {
        const float rest = baseOut - basePiece.m_Length;
        MarkWhollyOutside(basePiece);
        topPiece.m_BaseOutLength = rest;
        topPiece.m_TopOutLength = topOut;
    } else {
        const float rest = topOut - topPiece.m_Length;
        MarkWhollyOutside(topPiece);
        basePiece.m_BaseOutLength = baseOut;
        basePiece.m_TopOutLength = rest;
    }
}

void BreakLogs(CFenlowDoc& doc, int year, bool isPrintYear, int printRow) {
    const bool counting = doc.m_BreakageSummaryOn == 1 && isPrintYear;
    // Pieces appended during the step are not tested this year.
    const std::size_t count = doc.m_RunLogs.size();
    for (std::size_t i = 0; i < count; ++i) {
        Log* log = doc.m_RunLogs[i].get();
        // A log without a species has no breakage parameters.
        if (!log->m_InPlay || log->m_pReach == nullptr || log->m_pSpecies == nullptr) continue;
        Reach& reach = *log->m_pReach;
        if (counting) ++reach.m_BreakCandidates;
        if (!BreakTest(*log, year)) continue;
        if (counting) ++reach.m_BreakCount;

        auto basePiece = std::make_unique<Log>(*log);
        auto topPiece = std::make_unique<Log>(*log);
        basePiece->m_DistMoved = 0.0f;
        topPiece->m_DistMoved = 0.0f;
        doc.m_WoodBudget.AddBroken(*log);
        SplitForBreakage(*basePiece, *topPiece, &doc.m_WoodBudget);
        log->m_InPlay = false;
        log->m_Broken = true;
        doc.m_RunLogs.push_back(std::move(basePiece));
        doc.m_RunLogs.push_back(std::move(topPiece));
    }
    if (counting) AccumulateLogSummaries(doc, printRow);
}

}  // namespace qb
