#include "stream/TreeFall.h"

#include "core/FenlowDoc.h"
#include "core/ModelContext.h"
#include "forest/RiparianForest.h"
#include "forest/Tree.h"
#include "stream/Breakage.h"
#include "stream/Log.h"
#include "stream/Reach.h"
#include "stream/WoodBudget.h"

#include <cmath>

namespace qb {

namespace {

// Degrees to radians as the fall geometry has always used it.
constexpr double kRadiansPerDegree = 0.0174533;
// The in-channel piece of a fallen tree has this top diameter, cm, when the
// stem does not cross the far bank (the default minimum top diameter).
constexpr float kChannelPieceTop = 10.0f;
// Frustum factor of the tree's in-channel piece (pi / 120000, to 6 digits).
constexpr double kTreeFrustumFactor = 0.0000261799;
constexpr float kFallEpsilon = 0.00001f;
// Impact breaks: trunc(ImpactDraw x 5), so 0 to 4.
constexpr double kImpactBreakChoices = 5.0;

// Breaks `piece` once on impact and appends it, broken, to the run logs with
// one of its two pieces; returns the other, which may break again, or none
// when neither piece is in play.
std::unique_ptr<Log> BreakOnce(CFenlowDoc& doc, std::unique_ptr<Log> piece) {
    auto basePiece = std::make_unique<Log>(*piece);
    auto topPiece = std::make_unique<Log>(*piece);
    basePiece->m_DistMoved = 0.0f;
    topPiece->m_DistMoved = 0.0f;
    // Only the pieces of a log in play enter the wood budget; a log lying
    // wholly on the banks yields pieces that lie there too.
    WoodBudget* budget = piece->m_InPlay ? &doc.m_WoodBudget : nullptr;
    if (budget != nullptr) budget->AddBroken(*piece);
    SplitOnImpact(*basePiece, *topPiece, budget);

    piece->m_InPlay = false;
    piece->m_Broken = true;
    doc.m_RunLogs.push_back(std::move(piece));

    const bool baseInPlay = basePiece->m_InPlay;
    const bool topInPlay = topPiece->m_InPlay;
    if (baseInPlay && topInPlay) {
        if (Random().ImpactDraw.Draw() > 0.5) {
            doc.m_RunLogs.push_back(std::move(basePiece));
            return topPiece;
        }
        doc.m_RunLogs.push_back(std::move(topPiece));
        return basePiece;
    }
    if (baseInPlay) {
        doc.m_RunLogs.push_back(std::move(topPiece));
        return basePiece;
    }
    if (topInPlay) {
        doc.m_RunLogs.push_back(std::move(basePiece));
        return topPiece;
    }
    doc.m_RunLogs.push_back(std::move(basePiece));
    doc.m_RunLogs.push_back(std::move(topPiece));
    return nullptr;
}

}  // namespace

void PrepareSourceTree(Tree& tree) {
    ChooseFallAngle(tree);
    if (tree.m_DistToBank == 0.0f) {
        const float width = tree.m_pForest != nullptr ? tree.m_pForest->m_TotalWidth : RiparianForest().m_TotalWidth;
        tree.m_DistToBank = static_cast<float>(Random().UnitDraw.Draw() * width);
    }
    if (tree.m_DistDownStream == 0.0f) {
        const float length = tree.m_pReach != nullptr ? tree.m_pReach->m_Length : 0.0f;
        tree.m_DistDownStream = static_cast<float>(Random().UnitDraw.Draw() * length);
    }
}

bool Fall(Tree& tree) {
    const double height = tree.m_LogHeight;
    const double toBank = tree.m_DistToBank;
    const double angle = tree.m_TreeFallAngle;
    const double width = tree.m_pReach != nullptr ? tree.m_pReach->m_Width : 0.0;

    if (angle > 90.0 && angle < 270.0 && height > toBank) {
        // Share of the stem's length that points towards the stream.
        const double towards = std::cos(std::fabs(angle - 180.0) * kRadiansPerDegree);
        if (height * towards > toBank) {
            tree.m_LengthToChannel = static_cast<float>(toBank / towards);
            tree.m_LengthBeyondChannel =
                toBank + width < height * towards ? static_cast<float>(height - (toBank + width) / towards) : 0.0f;
            return true;
        }
    }
    tree.m_LengthToChannel = tree.m_LogHeight;
    tree.m_LengthBeyondChannel = tree.m_LogHeight;
    return false;
}

void ChannelPiece(Tree& tree) {
    const float beyond = tree.m_LengthBeyondChannel;
    tree.m_ChannelTopDiameter = beyond >= kFallEpsilon ? kChannelPieceTop + tree.m_Taper * beyond : kChannelPieceTop;
    tree.m_ChannelBaseDiameter = tree.m_BaseDiameter - tree.m_Taper * tree.m_LengthToChannel;
    tree.m_ChannelLength = tree.m_LogHeight - tree.m_LengthToChannel - beyond;
    const double top = tree.m_ChannelTopDiameter;
    const double base = tree.m_ChannelBaseDiameter;
    const double volume = tree.m_ChannelLength * (top * top + base * base + top * base) * kTreeFrustumFactor;
    tree.m_ChannelVolume = volume > kFallEpsilon ? static_cast<float>(volume) : 0.0f;
}

void AddRecruit(CFenlowDoc& doc, std::unique_ptr<Log> log) {
    if (log->m_InPlay) doc.m_WoodBudget.AddRecruited(*log);
    const int breaks = static_cast<int>(Random().ImpactDraw.Draw() * kImpactBreakChoices);
    std::unique_ptr<Log> current = std::move(log);
    for (int i = 0; i < breaks && current != nullptr; ++i) current = BreakOnce(doc, std::move(current));
    if (current != nullptr) doc.m_RunLogs.push_back(std::move(current));
}

void FallAndRecruit(CFenlowDoc& doc, int year) {
    for (const auto& entry : doc.m_RunTrees) {
        Tree& tree = *entry;
        if (tree.TreeYrDied > year || !tree.m_Standing) continue;
        const bool reached = Fall(tree);
        auto log = std::make_unique<Log>(tree, year);
        tree.m_Standing = false;
        tree.m_YrTreeFell = year;
        if (reached) {
            tree.m_Recruited = true;
            ChannelPiece(tree);
            AddRecruit(doc, std::move(log));
        } else {
            // Both out lengths are its whole length: it lies on the bank,
            // out of play, and goes at the next compaction.
            tree.m_Recruited = false;
            tree.m_ChannelVolume = 0.0f;
            doc.m_RunLogs.push_back(std::move(log));
        }
    }
}

}  // namespace qb
