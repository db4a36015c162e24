#pragma once
// One 25 m x 25 m cell of the gap model beside a reach: its own trees and
// their yearly cycle of mortality, growth and regeneration (or management),
// the placement of new trees, the canopy and crowding that drive growth, and
// the per-hectare stand values the statistics read. Row r of a bank forest
// covers 25 r .. 25 r + 25 m from the bank and is sub-zone r; column c covers
// 25 c .. 25 c + 25 m downstream from the upstream end of the reach.

#include "core/PtrArray.h"
#include "forest/RiparianForest.h"
#include "forest/Tree.h"
#include "forest/TreeStore.h"

#include <array>

namespace qb {

class Species;

// Side of a plot, m.
inline constexpr float kPlotSide = 25.0f;
// Plots in one hectare: 10000 / (25 x 25).
inline constexpr float kPlotsPerHa = 16.0f;
// Smallest distance between two trees of a plot, m.
inline constexpr double kMinTreeSpacing = 1.0;
// Attempts to find a free spot for a new tree.
inline constexpr int kPlacementAttempts = 101;
// Most regeneration passes in one year.
inline constexpr int kMaxRegenerationPasses = 50;
// Smallest DBH of a tree counted in the >= 10 cm stand values and handed to the fall, cm.
inline constexpr float kStandDbh = 10.0f;
// Species slots regeneration walks.
inline constexpr int kRegenerationSlots = 4;

// Placement and regeneration modes: the whole plot, its partial-cut part,
// its RIP part, its no-cut part.
inline constexpr int kWholePlot = 0;
inline constexpr int kPartialCutPart = 1;
inline constexpr int kRipPart = 2;
inline constexpr int kNoCutPart = 3;

// Zones of the zone and DBH tallies.
inline constexpr int kZoneAll = 0;
inline constexpr int kZoneNoCut = 1;
inline constexpr int kZonePartialCut = 2;
inline constexpr int kZoneRma = 3;
inline constexpr int kZoneRip = 4;
inline constexpr int kTallyZones = 5;
// Columns of the DBH tallies: living (all, conifer, deciduous), died this
// year (all, conifer, deciduous).
inline constexpr int kDbhCategories = 6;

// DBH tallies of a plot by zone (rows) and category (columns).
struct DbhTotals {
    std::array<std::array<float, kDbhCategories>, kTallyZones> sums{};  // cm: sums of DBH
    std::array<std::array<int, kDbhCategories>, kTallyZones> counts{};  // trees
};

// A non-negative count rounded half up: 1 is added when the fractional part
// is 0.5 or more, then the fraction is dropped.
int RoundHalfUp(double value);

class Plot {
public:
    Plot();
    virtual ~Plot();
    Plot(const Plot&) = delete;
    Plot& operator=(const Plot&) = delete;

    // --- the yearly step ---
    // Mortality, growth, then management (managed forest) or regeneration.
    void StepPlot(int year);
    // Tests every living tree; dead trees that can reach the stream are
    // handed to the fall as copies.
    void ApplyMortality(int year);
    // Canopy, crowding, then one diameter growth step of every growing tree.
    void Grow(int year);
    // Passes of new saplings over the whole plot (mode 0) or its no-cut part
    // (mode 3) until their leaf area index reaches 1, at most 50 passes.
    void Regenerate(int year, int mode);

    // --- canopy and stand values ---
    // Sorts the trees tallest first; then the leaf area above each living
    // tree and its light factors, and the biomass per hectare.
    void UpdateCanopy();
    // m_Crowding (and m_CrowdingNoCut) from the biomass per hectare and the
    // sub-zone's maximum biomass.
    void UpdateCrowding();
    // m_Lai, m_Lai10 and m_LaiNoCut from the living trees' leaf areas.
    void UpdateLeafAreaIndex();
    // Every per-hectare stand value of the living trees.
    void UpdateStandTotals();
    // Tallies of living trees >= 10 cm by zone.
    void CollectZoneTotals();
    // DBH sums and counts by zone of living trees and of trees that died in `year`.
    void CollectDbhTotals(int year);
    // Zeroes the stand values (at an iteration reset).
    void ClearStatistics();
    // Appends a copy of `tree` (its id included) to the plot's trees, in the
    // plot's own store, and returns it.
    Tree* AddTree(const Tree& tree);
    // Deletes every tree and empties the list.
    void DeleteTrees();
    // Deletes the trees that are not alive; the living keep their order, and
    // are moved together in that order.
    void PurgeDeadTrees();
    // Asks the memory system for the fields of the plot's trees that the
    // yearly step reads (a hint: it changes no value).
    void PrefetchTrees() const;
    // Stable sort of m_Trees by height, tallest first (equal heights keep
    // their order).
    void SortByHeight();

    // --- placement ---
    // Living-or-standing trees counted against the tree limit: in mode 3 those
    // within the no-cut width per no-cut fraction, else all (kept in m_StemCount).
    int CountStems(int mode);
    // A random position in the plot (0), its partial-cut (1), RIP (2) or no-cut
    // (3) part. Any other mode reports on standard output and leaves it unchanged.
    void MakeNewPosition(Tree& tree, int mode);
    // Stocking test, then up to 101 random positions; true when the tree got
    // a position at least 1 m from every living-or-standing tree.
    bool TryPlace(Tree& tree, int mode);
    // Zone fractions of a managed forest's plot from its RMA and no-cut
    // widths, then the tree limit.
    void SetZoneFractions();
    // m_MaxTreesPerPlot from the sub-zone's maximum trees per hectare.
    void SetMaxTrees();

    // --- regeneration ---
    // 1 for L <= 3, 2 for L <= 5, 3 for L <= 8, 4 for L <= 10, else 5.
    static int ShadeClass(float lai);
    // Saplings of `species` that establish in one pass of `mode` in `year`,
    // under the leaf area index of the last UpdateLeafAreaIndex (draws from
    // PlotUnitDraw once the site and the year allow the species).
    int SaplingCount(const Species& species, int mode, int year);

    // --- management ---
    // Per-plot targets from the forest's per-hectare requirements.
    void SetManagementTargets();
    // The management step of a managed forest's plot.
    void Manage(int year);
    void ManageRma(int year);
    void ManageRip(int year);
    // Cuts the eligible trees of zone 1 (partial cut) or 2 (RIP) beyond the
    // shortest ones that meet the leave-tree requirements.
    void ClearCut(int year, int zone);
    // The same with the thinning requirements.
    void Thin(int year, int zone);
    // Plants the zone's number of trees of its species.
    void Plant(int year, int zone);
    // m_LeaveBasalArea and m_LeaveCount of the no-cut leave trees.
    void SumLeaveTrees();

    // Whether the tree stands within the forest's no-cut width.
    bool InNoCutWidth(const Tree& tree) const {
        return m_pForest != nullptr && tree.m_DistToBank <= m_pForest->m_NoCutWidth;
    }

    RiparianForest* m_pForest = nullptr;  // forest that owns the plot (not owned)
    TPtrArray<Tree> m_Trees;              // the plot's trees, living and dead, in m_Store (added by AddTree)
    int m_Row = 0;                        // row = sub-zone index, 0 nearest the bank
    int m_Column = 0;                     // column along the reach
    int m_StemCount = 0;                  // living-or-standing trees at the last whole-plot count
    float m_PlotsPerHa = kPlotsPerHa;     // 1/ha: plots per hectare
    int m_Count10PerHa = 0;               // trees/ha: living trees >= 10 cm DBH, rounded
    float m_BasalAreaPerHa = 0.0f;        // m2/ha: basal area of all living trees
    float m_BasalArea10PerHa = 0.0f;      // m2/ha: basal area of living trees >= 10 cm
    float m_Lai10 = 0.0f;                 // m2/m2: leaf area index of living trees >= 10 cm
    float m_Biomass10PerHa = 0.0f;        // kg/ha: biomass of living trees >= 10 cm
    int m_Count10 = 0;                    // living trees >= 10 cm in the plot
    float m_Lai = 0.0f;                   // m2/m2: leaf area index of all living trees
    float m_BasalAreaSum = 0.0f;          // m2: basal area of all living trees in the plot
    float m_Area = kPlotSide * kPlotSide; // m2: plot area
    float m_RmaFraction = 0.0f;           // 0..1: share inside the RMA total width
    float m_NoCutFraction = 0.0f;         // 0..1: share inside the no-cut width
    float m_PartialCutFraction = 0.0f;    // 0..1: share in the partial-cut part of the RMA
    float m_RipFraction = 0.0f;           // 0..1: share beyond the RMA (the RIP zone)
    float m_BiomassPerHa = 0.0f;          // kg/ha: biomass of all living trees
    float m_Crowding = 0.0f;              // 0..1: crowding multiplier of the plot
    float m_CrowdingNoCut = 0.0f;         // 0..1: crowding multiplier of the no-cut part
    int m_MaxTreesPerPlot = 65;           // most living-or-standing trees the plot accepts
    float m_LeaveBasalArea = 0.0f;        // m2: basal area of the no-cut leave trees
    int m_LeaveCount = 0;                 // number of the no-cut leave trees
    float m_RmaCutMinBasalArea = 0.0f;    // m2: basal area a cut leaves in the RMA
    float m_RmaThinMinBasalArea = 0.0f;   // m2: basal area a thinning leaves in the RMA
    int m_RmaCutMinLeaveTrees = 0;        // trees a cut leaves in the RMA
    int m_RmaThinMinLeaveTrees = 0;       // trees a thinning leaves in the RMA
    int m_RmaPlantCount = 0;              // trees planted in the partial-cut part
    float m_LaiNoCut = 0.0f;              // m2/m2: leaf area index of the no-cut part
    float m_BiomassNoCutPerHa = 0.0f;     // kg/ha: biomass of the no-cut part
    float m_RipCutMinBasalArea = 0.0f;    // m2: basal area a cut leaves in the RIP part
    float m_RipThinMinBasalArea = 0.0f;   // m2: basal area a thinning leaves in the RIP part
    int m_RipCutMinLeaveTrees = 0;        // trees a cut leaves in the RIP part
    int m_RipThinMinLeaveTrees = 0;       // trees a thinning leaves in the RIP part
    int m_RipPlantCount = 0;              // trees planted in the RIP part
    // Living trees >= 10 cm by zone: count, basal area m2, leaf area m2, biomass kg.
    std::array<std::array<float, kTallyZones>, 4> m_ZoneTotals{};
    DbhTotals m_DbhTotals;  // DBH sums and counts of trees >= 10 cm by zone and category

private:
    // The shared walk of a clear cut and a thinning, over trees sorted tallest first.
    void CutAboveLeaveTrees(int year, int zone, float requiredBasalArea, int requiredCount);
    // A new tree of `species` belonging to this plot, established in `year`
    // (not yet one of its trees: AddTree adds it once it is placed).
    Tree NewTree(const Species& species, int year) const;

    TreeStore m_Store;  // the memory of the trees of m_Trees
};

}  // namespace qb
