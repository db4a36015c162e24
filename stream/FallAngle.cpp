#include "stream/FallAngle.h"

#include "core/ModelContext.h"
#include "forest/RiparianForest.h"
#include "forest/Tree.h"

namespace qb {

namespace {

// Fall regimes of a riparian forest.
constexpr int kDirectionalFall = 1;
constexpr int kBothFalls = 2;  // random beyond the random-fall distance, directional within it

// An angle at or below this counts as not chosen.
constexpr float kNoAngle = 0.00001f;

}  // namespace

double ClampFallAngle(double angle) {
    if (angle > 360.0) return 360.0;
    if (angle <= 0.00001) return 1.0;
    return angle;
}

bool ChooseFallAngle(Tree& tree) {
    if (tree.m_TreeFallAngle > kNoAngle) return false;

    static const RiparianForest defaults;
    const RiparianForest& forest = tree.m_pForest != nullptr ? *tree.m_pForest : defaults;
    RandomStreams& random = Random();
    random.FallAngleNormal.SetMean(forest.m_FallMean);
    random.FallAngleNormal.SetStdDev(forest.m_FallSd);

    double angle = 0.0;
    if (forest.m_FallRegime == kDirectionalFall)
        angle = random.FallAngleNormal.Draw();
    else if (forest.m_FallRegime == kBothFalls)
        angle = tree.m_DistToBank > forest.m_RandomFallDistance ? random.FallAngleUniform.Draw()
                                                               : random.FallAngleNormal.Draw();
    else
        angle = random.FallAngleUniform.Draw();

    tree.m_TreeFallAngle = static_cast<float>(ClampFallAngle(angle));
    return true;
}

}  // namespace qb
