#pragma once
// One stem of the riparian forest: a living tree of a gap-model plot, a dead
// tree waiting to fall, or a tree read from a tree source file. The record
// carries its own allometry (height, stem taper, basal area, leaf area,
// biomass), its moisture and light multipliers, the yearly diameter growth
// and the mortality test; the plot decides when each runs.

#include <cstdint>
#include <string>

namespace qb {

class Plot;
class Reach;
class RiparianForest;
class Species;

// Breast height, m: the height at which DBH is measured.
inline constexpr float kBreastHeight = 1.37f;
// Area of a gap-model plot, m2 (25 m x 25 m).
inline constexpr float kPlotArea = 625.0f;

// The light responses already worked out in one canopy pass under the
// leaf area index above the current tree, by species: the trees that share
// a leading run of shading trees share the index, and then the response.
struct LightResponseMemo {
    // The response of `species` under `lai`, from the memo or worked out by `compute`.
    template <class F>
    float Get(const Species& species, float lai, F compute) {
        if (!(lai == m_Lai)) {
            m_Lai = lai;
            m_Used = 0;
        }
        for (int e = 0; e < m_Used; ++e)
            if (m_Species[e] == &species) return m_Response[e];
        const float response = compute();
        if (m_Used < kEntries) {
            m_Species[m_Used] = &species;
            m_Response[m_Used++] = response;
        }
        return response;
    }

private:
    static constexpr int kEntries = 4;
    float m_Lai = -1.0f;
    int m_Used = 0;
    const Species* m_Species[kEntries] = {};
    float m_Response[kEntries] = {};
};

class Tree {
public:
    // A new tree takes the next id of the NextTreeId counter.
    Tree();
    // Member-wise copy, id included: a tree and its copies are one tree.
    Tree(const Tree&) = default;
    Tree& operator=(const Tree&) = default;

    // m_Height from m_DBH by the species's height curve for the tree's reach
    // elevation, geographic region and site column.
    void ComputeHeight();
    // The height if it is not yet set, then taper, log height (a tree that
    // can yield no log is marked fallen), base diameter and basal area.
    void RefreshStem();
    // RefreshStem for the copy of a tree that has just died, then a fall
    // angle by its bank's fall regime when it has none yet.
    void PrepareDeadTree();
    // For a living tree: height, leaf area, foliage, plot leaf-area share,
    // biomass and basal area from m_DBH.
    void RefreshAllometry();
    // m_WaterFactor from the moisture stress of the tree's sub-zone.
    void UpdateWaterFactor();
    // m_LightFactor from m_LaiAbove and, inside the no-cut width of a managed
    // plot that has one, m_LightFactorNoCut from m_LaiAboveNoCut.
    // The memos, when given, save working out a response they already hold
    // (one for each of the two indices).
    void UpdateLightFactors(LightResponseMemo* memo = nullptr, LightResponseMemo* memoNoCut = nullptr);
    // A new sapling: a drawn DBH of 5..10 cm, growth from year + SapLagTime.
    void InitSapling(int year);
    // One year's diameter growth in `year` under the crowding and light
    // multipliers the plot supplies (0..1).
    void GrowDiameter(int year, float crowding, float light);
    // Whether the tree dies this year (intrinsic or stress mortality).
    bool MortalityTest() const;

    // Row of the species's HeightBetas for the tree's sub-zone; `high`
    // selects the high-elevation class.
    int HeightBetaRow(bool high) const;
    // Sub-zone (0..3) whose settings apply: the plot's row with the forest
    // model on, else sub-zone 0.
    int SubZone() const;

    // The fields the yearly steps read and write come first, so that they
    // share as few cache lines as they can; the rest follow.
    Species* m_pSpecies = nullptr;     // species record (not owned)
    RiparianForest* m_pForest = nullptr;  // bank forest of the tree (not owned)
    Reach* m_pReach = nullptr;         // reach of the tree (not owned)
    Plot* m_pPlot = nullptr;           // plot holding the tree; none for file trees and mirrors
    float m_DBH = 0.0f;                // cm: diameter at breast height (1.37 m)
    float m_Height = 0.0f;             // m: total height
    float m_Increment = 0.11f;         // cm: DBH increment of the last growth step, >= 0
    float m_OptimalIncrement = 1.0f;   // cm: optimal DBH increment of the last growth step
    float m_LeafArea = 0.0f;           // m2: leaf area
    float m_LaiShare = 0.0f;           // m2/m2: leaf area per plot area
    float m_FoliageBiomass = 0.0f;     // kg: foliage biomass
    float m_WoodBiomass = 0.0f;        // kg: wood biomass
    float m_Biomass = 0.0f;            // kg: foliage plus wood biomass
    float m_BasalArea = 0.0f;          // m2: basal area
    float m_WaterFactor = 1.0f;        // 0..1: soil-moisture growth multiplier
    float m_LightFactor = 1.0f;        // 0..1: light growth multiplier
    float m_LightFactorNoCut = 0.0f;   // 0..1: light multiplier from m_LaiAboveNoCut
    float m_LaiAbove = 0.0f;           // m2/m2: leaf area index of the taller trees of the plot
    float m_LaiAboveNoCut = 0.0f;      // m2/m2: the same within the no-cut width, per no-cut fraction
    float m_DistToBank = 0.0f;         // m: distance from the stream bank
    float m_DistDownStream = 0.0f;     // m: distance from the upstream end of the reach
    int m_GrowthStartYear = 0;         // yr: first year in which the tree grows
    int TreeYrDied = -1;               // yr: year of death; -1 while alive
    bool m_Alive = true;               // living
    bool m_Standing = true;            // not yet fallen, removed or discarded
    bool m_Cut = false;                // removed by a clear cut or a thinning

private:
    // The height curve's two transcendental terms as last worked out, with
    // their arguments (compared bit for bit): the growth step takes the same
    // terms at the same DBH, and reads them here instead of working them out
    // again. They start at arguments whose results are exact (exp 0, 1^1).
    struct RecalledCall {
        std::uint64_t arg;
        double value;
    };
    struct RecalledPow {
        std::uint64_t base;
        std::uint64_t exponent;
        double value;
    };
    static constexpr std::uint64_t kOneBits = 0x3FF0000000000000ULL;  // 1.0
    RecalledCall m_CurveExp{0, 1.0};                  // exp(b1 DBH)
    RecalledPow m_CurvePow{kOneBits, kOneBits, 1.0};  // (1 - exp(b1 DBH)) ^ b2

public:
    int m_TreeId;                      // identifier from the NextTreeId counter
    int m_ReachId = 0;                 // the reach's number
    int m_SpeciesNumber = 0;           // SpeciesNumber of the species
    std::string species;               // species Acronym
    int RipZone = 1;                   // bank: 1 upstream left, 2 upstream right
    float m_Taper = 0.0f;              // cm/m: loss of diameter per m of stem
    float m_LogHeight = 0.0f;          // m: stem height where the diameter falls to MinTopDiameter
    float m_BaseDiameter = 0.0f;       // cm: diameter at the ground
    float m_ChannelLength = 0.0f;      // m: length of the stem piece lying in the channel
    float m_ChannelTopDiameter = 0.0f;   // cm: diameter of that piece at its far end
    float m_ChannelBaseDiameter = 0.0f;  // cm: diameter of that piece at its near end
    int m_TreeCount = 0;               // identical trees a tree-file line stands for
    int m_YearEstablished = 0;         // yr: year of regeneration, planting or initial forest
    bool m_Recruited = false;          // the fall brought it into the channel
    float m_TreeFallAngle = -1.0f;     // degrees: fall direction; -1 = not yet chosen
    int m_YrTreeFell = -1;             // yr: year it fell; -1 = not fallen
    float m_ChannelVolume = 0.0f;      // m3: volume of the in-channel piece
    float m_LengthBeyondChannel = 0.0f;  // m: stem length beyond the far bank
    float m_LengthToChannel = 0.0f;    // m: stem length from the base to the near bank

private:
    void ComputeLeafArea();
    void ComputeBiomass();
};

}  // namespace qb
