#pragma once
// One piece of large wood lying in or across the channel of a reach: a
// truncated cone with its length, end diameters and taper, and the lengths
// of stem lying outside the channel at either end. This file holds the
// record, its construction and copying, and the geometry rules every step
// shares: volumes, the fit to the channel, the size rule and the
// length-to-width ratio.

#include <cstdint>
#include <string>

namespace qb {

class Reach;
class Species;
class Tree;

// Lengths and volumes are compared with this tolerance. It is a double, so a
// length plus the tolerance is summed and compared in double, as the tree's
// stem rule does: in float, 0.99999 + 0.00001 rounds up to 1.
inline constexpr double kLogEpsilon = 0.00001;
// pi / 120000 as a 32-bit float: frustum volume in m3 from diameters in cm
// and length in m.
inline constexpr float kFrustumFactor = 0.00002617994f;

// Length-to-width ratio of any log in a channel of no width: it spans the
// channel many times over (a finite value, so no infinity reaches the
// movement equation or the outputs).
inline constexpr float kZeroWidthBfwRatio = 1000.0f;

// Volume (m3) of a frustum with end diameters a and b (cm) and length l (m).
float FrustumVolume(float a, float b, float l);

class Log {
public:
    // An empty log (for the reach log file reader): in play, every number 0.
    Log();
    // The log made from a tree that falls in `year`.
    Log(const Tree& tree, int year);
    // Copies every field but the id, which is new.
    Log(const Log& other);
    Log& operator=(const Log&) = delete;

    // Recomputes the taper (if unset), the volume and the channel volume.
    void UpdateVolumes();
    // Fits the out lengths to the reach's channel width.
    void FitToChannel();
    // Trims the log to the minimum top diameter, or removes it when too short.
    void ApplySizeRule();
    // kind 1: refresh the ratio; kind 2: recompute it; other: -1.
    void UpdateBfwRatio(int kind);
    // FitToChannel, then ApplySizeRule: run on every initial log at run start.
    void PrepareInitialLog();
    // A random position along the reach when the position is not positive.
    void SetRandomPosition();

    // Length of the part inside the channel, m.
    float ChannelLength() const { return m_Length - m_BaseOutLength - m_TopOutLength; }

    std::uint32_t m_LogId;           // from the process-wide log counter
    int m_ReachNumber = 0;           // copied from the tree or reach; always 0
    Reach* m_pReach = nullptr;       // the reach the log lies in (not owned)
    Species* m_pSpecies = nullptr;   // decay and breakage parameters (not owned)
    std::string m_SpeciesName;       // species acronym
    float m_Length = 0.0f;           // m: total length
    float m_TopDia = 0.0f;           // cm: small-end diameter
    float m_BaseDia = 0.0f;          // cm: large-end diameter
    float m_Taper = 0.0f;            // cm per m of length
    float m_Volume = 0.0f;           // m3: the whole log
    float m_ChannelVolume = 0.0f;    // m3: the part inside the channel
    int m_YrRecruited = 0;           // year created; minus the age for logs of a reach log file
    int m_Age = 0;                   // years since recruitment
    float m_ReservedValue = 0.0f;    // from a reach log file; not used by the steps
    float m_BfwRatio = 0.0f;         // length / reach width; -1 out of the channel; 0 to recompute
    float m_Position = 0.0f;         // m from the upstream end of the reach; distance left in a move
    float m_DistMoved = 0.0f;        // m travelled in all
    bool m_LeftReach = false;        // carried past the end of its reach this year
    std::uint8_t m_ReservedFlag = 0; // from a reach log file; not used by the steps
    bool m_InPlay = true;            // takes part in the yearly steps
    bool m_OutOfChannel = false;     // lies wholly outside the channel
    bool m_Exported = false;         // left the basin
    bool m_Broken = false;           // broke into two pieces
    bool m_Decomposed = false;       // fell below the minimum size
    float m_BaseOutLength = 0.0f;    // m of stem outside the channel at the base end
    float m_TopOutLength = 0.0f;     // m of stem outside the channel at the top end
};

}  // namespace qb
