#pragma once
// Fixtures shared by the tests of the wood in the stream: twins of the
// model's random streams that tell a test what a stream draws next, and a
// small stream network built in code.

#include "core/FenlowDoc.h"
#include "core/RandomVariate.h"
#include "stream/Log.h"
#include "stream/Reach.h"
#include "stream/Section.h"
#include "stream/SectionTree.h"

#include <memory>

namespace qb::test {

// A uniform stream started from the same seed as one of the model's: in a
// fresh model context its draws are the model stream's next draws.
class UniformTwin {
public:
    UniformTwin(double lower, double upper, int seed) : m_Uniform(m_Shared, lower, upper, seed) {}
    double Draw() { return m_Uniform.Draw(); }

private:
    VariateShared m_Shared;
    Uniform m_Uniform;
};

// The same for a normal stream (its own spare deviate, so only while no
// other normal stream of the model is drawn from in between).
class NormalTwin {
public:
    NormalTwin(double mean, double sd, int seed) : m_Normal(m_Shared, mean, sd, seed) {}
    double Draw() { return m_Normal.Draw(); }

private:
    VariateShared m_Shared;
    Normal m_Normal;
};

// Twins of the fresh context's PercentDraw (the first automatic seed),
// UnitDraw and ImpactDraw.
inline UniformTwin PercentTwin() { return UniformTwin(0.0, 100.0, 1000000); }
inline UniformTwin UnitTwin() { return UniformTwin(0.0, 1.0, 2); }
inline UniformTwin ImpactTwin() { return UniformTwin(0.0, 1.0, 6); }

// Adds a section to the document's network, upstream of `downstream` (or as
// the root when it is none).
inline Section& AddSection(CFenlowDoc& doc, Section* downstream, int id) {
    auto section = std::make_unique<Section>();
    section->m_Id = id;
    Section* placed = section.get();
    doc.m_SectionTree.Insert(downstream != nullptr ? downstream->m_pNode : nullptr, std::move(section));
    return *placed;
}

// Adds a reach at the downstream end of `section`.
inline Reach& AddReach(CFenlowDoc& doc, Section& section, float length, float width) {
    doc.m_Reaches.push_back(std::make_unique<Reach>());
    Reach& reach = *doc.m_Reaches.back();
    reach.m_Length = length;
    reach.m_Width = width;
    section.m_Reaches.push_back(&reach);
    return reach;
}

// A log in play in `reach`, its volumes and ratio computed.
inline std::unique_ptr<Log> MakeLog(Reach* reach, float length, float top, float base, float baseOut = 0.0f,
                                    float topOut = 0.0f) {
    auto log = std::make_unique<Log>();
    log->m_pReach = reach;
    log->m_Length = length;
    log->m_TopDia = top;
    log->m_BaseDia = base;
    log->m_BaseOutLength = baseOut;
    log->m_TopOutLength = topOut;
    log->UpdateVolumes();
    log->UpdateBfwRatio(2);
    return log;
}

}  // namespace qb::test
