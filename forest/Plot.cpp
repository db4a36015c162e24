// The plot's yearly step: mortality (handing the dead trees that can reach
// the stream to the fall), growth, and regeneration or management; and the
// plot's ownership of its trees.

#include "forest/Plot.h"

#include "core/FenlowDoc.h"
#include "core/ModelContext.h"
#include "forest/RiparianForest.h"
#include "forest/Tree.h"
#include "stream/Reach.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

namespace qb {

int RoundHalfUp(double value) {
    const double whole = std::trunc(value);
    return static_cast<int>(whole) + (value - whole >= 0.5 ? 1 : 0);
}

Plot::Plot() = default;

Plot::~Plot() { DeleteTrees(); }

Tree* Plot::AddTree(const Tree& tree) {
    Tree* added = m_Store.Add(tree);
    m_Trees.Add(added);
    return added;
}

void Plot::DeleteTrees() {
    for (Tree* tree : m_Trees) m_Store.Remove(tree);
    m_Trees.Clear();
}

void Plot::PurgeDeadTrees() {
    std::vector<Tree*> living;
    living.reserve(m_Trees.Count());
    for (Tree* tree : m_Trees) {
        if (tree->m_Alive)
            living.push_back(tree);
        else
            m_Store.Remove(tree);
    }
    m_Store.Compact(living.data(), static_cast<std::uint32_t>(living.size()));
    m_Trees.Clear();
    for (Tree* tree : living) m_Trees.Add(tree);
}

void Plot::PrefetchTrees() const {
    constexpr std::ptrdiff_t kLine = 64;  // bytes of a cache line
    for (const Tree* tree : m_Trees) {
        // The yearly step's fields run from m_pSpecies to m_Cut.
        const char* first = reinterpret_cast<const char*>(&tree->m_pSpecies);
        const char* last = reinterpret_cast<const char*>(&tree->m_Cut);
        for (std::ptrdiff_t at = 0; at < last - first; at += kLine) __builtin_prefetch(first + at);
        __builtin_prefetch(last);
    }
}

void Plot::SortByHeight() {
    // A stable insertion sort in place: the list is nearly sorted from one
    // year to the next, so this is about one pass and allocates nothing. Its
    // order is the one order a stable sort by height can give.
    Tree** trees = m_Trees.MutableItems();
    const std::uint32_t n = m_Trees.Count();
    for (std::uint32_t i = 1; i < n; ++i) {
        Tree* tree = trees[i];
        std::uint32_t j = i;
        while (j > 0 && trees[j - 1]->m_Height < tree->m_Height) {
            trees[j] = trees[j - 1];
            --j;
        }
        trees[j] = tree;
    }
}

void Plot::StepPlot(int year) {
    ApplyMortality(year);
    Grow(year);
    if (m_pForest != nullptr && m_pForest->IsManaged())
        Manage(year);
    else
        Regenerate(year, kWholePlot);
}

namespace {

// Hands one prepared copy of a dead tree to the fall and, in a single run,
// records a copy of it with the reach's killed trees.
void HandToFall(CFenlowDoc& doc, Reach* reach, std::unique_ptr<Tree> copy) {
    copy->PrepareDeadTree();
    if (reach != nullptr && doc.m_SingleRunDone == 1 && !doc.m_MonteCarloRunning)
        reach->m_KilledTrees.Add(*copy);
    doc.m_RunTrees.push_back(std::move(copy));
}

}  // namespace

void Plot::ApplyMortality(int year) {
    CFenlowDoc* doc = CurrentDocument();
    Reach* reach = m_pForest != nullptr ? m_pForest->m_pReach : nullptr;
    for (Tree* tree : m_Trees) {
        if (!tree->m_Alive || !tree->MortalityTest()) continue;
        tree->m_Alive = false;
        tree->TreeYrDied = year;

        const bool reachesStream = m_pForest != nullptr && reach != nullptr &&
                                   tree->m_DistToBank <= m_pForest->m_TotalWidth &&
                                   tree->m_DistDownStream <= reach->m_Length &&
                                   tree->m_DBH >= kStandDbh;
        if (!reachesStream || doc == nullptr) {
            tree->m_Standing = false;
            tree->m_Recruited = false;
            continue;
        }

        HandToFall(*doc, reach, std::make_unique<Tree>(*tree));
        // One forest standing for both banks: the tree also falls on the right.
        if (reach->m_MirrorForest != 0 && m_pForest == &reach->m_LeftForest) {
            auto mirrored = std::make_unique<Tree>(*tree);
            mirrored->m_pPlot = nullptr;
            mirrored->m_pForest = &reach->m_RightForest;
            mirrored->RipZone = reach->m_RightForest.m_Side;
            HandToFall(*doc, reach, std::move(mirrored));
        }
        tree->m_Standing = false;
    }
}

void Plot::Grow(int year) {
    UpdateCanopy();
    UpdateCrowding();
    const bool managed = m_pForest != nullptr && m_pForest->IsManaged();
    for (Tree* tree : m_Trees) {
        if (!tree->m_Alive || tree->m_GrowthStartYear > year) continue;
        if (managed && m_NoCutFraction > 0.0f && InNoCutWidth(*tree))
            tree->GrowDiameter(year, m_CrowdingNoCut, tree->m_LightFactorNoCut);
        else
            tree->GrowDiameter(year, m_Crowding, tree->m_LightFactor);
    }
}

void Plot::ClearStatistics() {
    m_Count10PerHa = 0;
    m_BasalAreaPerHa = 0.0f;
    m_BasalArea10PerHa = 0.0f;
    m_Lai10 = 0.0f;
    m_Biomass10PerHa = 0.0f;
    m_Lai = 0.0f;
    m_BasalAreaSum = 0.0f;
    m_BiomassPerHa = 0.0f;
    m_Crowding = 0.0f;
    m_LeaveBasalArea = 0.0f;
    m_LeaveCount = 0;
    m_Count10 = 0;
    m_LaiNoCut = 0.0f;
}

}  // namespace qb
