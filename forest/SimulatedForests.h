#pragma once
// The bank forests the forest model simulates: every reach's left forest,
// and its right forest unless the left one stands for both banks.

#include "core/FenlowDoc.h"
#include "stream/Reach.h"

namespace qb {

// Calls f(RiparianForest&) for each simulated forest, in reach order, the
// left forest of a reach before its right.
template <class F>
void ForEachSimulatedForest(const CFenlowDoc& doc, F f) {
    for (const auto& reach : doc.m_Reaches) {
        f(reach->m_LeftForest);
        if (reach->m_MirrorForest == 0) f(reach->m_RightForest);
    }
}

}  // namespace qb
