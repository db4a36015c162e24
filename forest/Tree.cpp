#include "forest/Tree.h"

#include "core/FenlowDoc.h"
#include "core/ModelContext.h"
#include "forest/Plot.h"
#include "forest/RiparianForest.h"
#include "forest/Species.h"
#include "stream/FallAngle.h"
#include "stream/Reach.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace qb {

namespace {

// Basal area per cm2 of DBH squared, m2 (pi / 40000).
constexpr double kBasalAreaPerDbh2 = 0.000078539815;
// Stress mortality: a stressed tree dies when its draw reaches this (p = 0.368).
constexpr double kStressSurvivalDraw = 0.632;
// A growth step below this share of its optimum counts as stressed.
constexpr double kStressIncrementShare = 0.05;

// Light response of a species under a leaf area index `lai` above the tree:
// 0 at and below the compensation point, rising towards Shade_a, at most 1.
double LightResponse(const Species& s, double lai) {
    const double available = std::exp(-0.26 * lai);
    const double rise = std::min(0.0, -static_cast<double>(s.Shade_b) * (available - s.Shade_c));
    return std::min(1.0, s.Shade_a * (1.0 - std::exp(rise)));
}

// exp and pow through a record of their last call: the same arguments,
// bit for bit, give the recorded result.
template <class Call>
double Recall(Call& call, double x, double (*f)(double)) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
    if (bits != call.arg) call = {bits, f(x)};
    return call.value;
}

template <class Call>
double RecallPow(Call& call, double base, double exponent) {
    const std::uint64_t b = std::bit_cast<std::uint64_t>(base);
    const std::uint64_t e = std::bit_cast<std::uint64_t>(exponent);
    if (b != call.base || e != call.exponent) call = {b, e, std::pow(base, exponent)};
    return call.value;
}

double Exp(double x) { return std::exp(x); }

}  // namespace

Tree::Tree() : m_TreeId(Ids().NextTreeId++) {}

int Tree::SubZone() const {
    const CFenlowDoc* doc = CurrentDocument();
    if (doc != nullptr && doc->m_UseForestModel == 1 && m_pPlot != nullptr) return m_pPlot->m_Row;
    return 0;
}

int Tree::HeightBetaRow(bool high) const {
    const int column = m_pForest != nullptr ? m_pForest->HeightSiteColumn(SubZone()) : 0;
    return 6 * (high ? 1 : 0) + 3 * BasinWide().GeographicRegion + column;
}

void Tree::ComputeHeight() {
    // The height curve counts a reach at exactly 1000 m as high.
    const bool high = m_pReach != nullptr && m_pReach->m_Elevation >= kHighElevation;
    const auto& b = m_pSpecies->HeightBetas[HeightBetaRow(high)];
    const double rise = 1.0 - Recall(m_CurveExp, static_cast<double>(b[1]) * m_DBH, Exp);
    m_Height = static_cast<float>(1.37 + b[0] * RecallPow(m_CurvePow, rise, static_cast<double>(b[2])));
}

void Tree::RefreshStem() {
    if (m_Height < 0.00001f) ComputeHeight();

    // A stem without diameter or without height above breast height has no
    // taper and yields no log (the taper formula would divide by zero).
    if (m_DBH == 0.0f || m_Height <= kBreastHeight) {
        m_Taper = 0.0f;
        m_LogHeight = 0.0f;
    } else {
        m_Taper = static_cast<float>(m_DBH / (static_cast<double>(m_Height) - 1.37));
        const double logHeight =
            m_Height - static_cast<double>(BasinWide().MinTopDiameter) / m_Taper;
        m_LogHeight = logHeight < 0.0 ? 0.0f : static_cast<float>(logHeight);
    }

    if (m_LogHeight < static_cast<double>(BasinWide().MinLogLength) + 0.00001) {
        m_Standing = false;
        m_YrTreeFell = TreeYrDied;
        m_Recruited = false;
    }
    m_BaseDiameter = m_Taper * m_Height;
    m_BasalArea = static_cast<float>(static_cast<double>(m_DBH) * m_DBH * kBasalAreaPerDbh2);
}

void Tree::PrepareDeadTree() {
    RefreshStem();
    ChooseFallAngle(*this);
}

void Tree::ComputeLeafArea() {
    const Species& s = *m_pSpecies;
    const double x = 1.0 - std::exp(-static_cast<double>(s.LA_2) * m_DBH);
    m_LeafArea = static_cast<float>(static_cast<double>(s.LSR) * s.LA_1 * x * x);
    // Foliage and plot share follow from the leaf area as stored.
    const double leafArea = m_LeafArea;
    // Without a leaf area per kg of foliage there is no foliage to weigh.
    m_FoliageBiomass = s.FoliageBiomassC == 0.0f
                           ? 0.0f
                           : static_cast<float>(leafArea * s.FoliageType / s.FoliageBiomassC);
    m_LaiShare = static_cast<float>(leafArea / kPlotArea);
}

void Tree::ComputeBiomass() {
    const Species& s = *m_pSpecies;
    const double d = m_DBH;
    double wood = 0.0;
    if (s.IsDeciduous()) {
        if (d > 40.0) {
            wood = 0.91416633 * std::exp(2.5951 * std::log(d) - 3.0396);
        } else {
            const double v = d * d * m_Height * 0.01;
            wood = 2.09 * v + 0.02 - 0.0015 * v * v;
        }
    } else if (d > 0.0) {
        // At DBH 0 the log-log curve is 0 (for a positive slope); ln 0 is not taken.
        wood = std::exp(s.WoodBio_a + s.WoodBio_b * std::log(d));
    }
    m_WoodBiomass = static_cast<float>(wood);
    m_Biomass = m_FoliageBiomass + m_WoodBiomass;
}

void Tree::RefreshAllometry() {
    if (!m_Alive) return;
    ComputeHeight();
    ComputeLeafArea();
    ComputeBiomass();
    m_BasalArea = static_cast<float>(static_cast<double>(m_DBH) * m_DBH * kBasalAreaPerDbh2);
}

void Tree::UpdateWaterFactor() {
    if (m_pForest == nullptr) return;
    const Species& sp = *m_pSpecies;
    const double s = m_pForest->m_Pms[SubZone()];
    const int w = sp.WMIN;
    const int a = sp.Water_a;
    const int b = sp.Water_b;
    if (s >= w) {
        m_WaterFactor = 0.0f;
        return;
    }
    const double p = static_cast<double>(w - b) / static_cast<double>(b - a);
    const double f = std::pow(w - s, p) * (s - a) /
                     (static_cast<double>(b - a) * std::pow(static_cast<double>(w - b), p));
    // A degenerate response (Water_a = Water_b) has no finite value: no growth.
    m_WaterFactor = std::isfinite(f) && f >= 0.00001 ? static_cast<float>(f) : 0.0f;
}

void Tree::UpdateLightFactors(LightResponseMemo* memo, LightResponseMemo* memoNoCut) {
    const Species& sp = *m_pSpecies;
    const auto response = [&sp](LightResponseMemo* known, float lai) {
        const auto compute = [&sp, lai] { return static_cast<float>(LightResponse(sp, lai)); };
        return known != nullptr ? known->Get(sp, lai, compute) : compute();
    };
    m_LightFactor = response(memo, m_LaiAbove);
    if (m_pForest != nullptr && m_pForest->IsManaged() && m_pPlot != nullptr &&
        m_pPlot->m_NoCutFraction > 0.0f && m_DistToBank <= m_pForest->m_NoCutWidth)
        m_LightFactorNoCut = response(memoNoCut, m_LaiAboveNoCut);
}

void Tree::InitSapling(int year) {
    m_DBH = static_cast<float>(Random().SaplingDbhDraw.Draw());
    m_GrowthStartYear = year + m_pSpecies->SapLagTime;
}

void Tree::GrowDiameter(int year, float crowding, float light) {
    if (!m_Alive || year < m_GrowthStartYear) return;
    const Species& sp = *m_pSpecies;

    // Growth counts a reach as high only above 1000 m.
    const bool high = m_pReach != nullptr && m_pReach->m_Elevation > kHighElevation;
    const auto& beta = sp.HeightBetas[HeightBetaRow(high)];
    const double b0 = beta[0];
    const double b1 = beta[1];
    const double b2 = beta[2];
    const double d = m_DBH;
    const double h = m_Height;
    // The height curve's own terms at this DBH (worked out by ComputeHeight
    // at the same DBH, unless its row differs).
    const double k = Recall(m_CurveExp, b1 * d, Exp);
    const double s = RecallPow(m_CurvePow, 1.0 - k, b2);
    const double q = std::pow(1.0 - k, b2 - 1.0);

    const double sizeLimit = std::max(0.0, 1.0 - (100.0 * h * d) / (100.0 * b0 * sp.DBHMax));
    // d(D^2 H')/dD with H' = 100 b0 S, the height above breast height in cm.
    const double divisor = 100.0 * b0 * d * (2.0 * s - b1 * b2 * d * k * q);
    double increment = 0.0;
    if (divisor > 0.0) {
        const double optimal = sp.G * m_LeafArea * sizeLimit / divisor;
        const std::size_t y = static_cast<std::size_t>(year);
        const double degreeDays =
            year >= 0 && y < sp.DegreeDayFactors.size() ? sp.DegreeDayFactors[y] : 0.0;
        m_OptimalIncrement = static_cast<float>(optimal);
        // The year's increment scales the optimum as the tree stores it.
        increment = static_cast<double>(m_OptimalIncrement) * degreeDays * m_WaterFactor * crowding * light;
    } else {
        // No growth where the equation has no meaning (a zero or negative
        // divisor, as for DBH 0 or a non-rising height curve).
        m_OptimalIncrement = 0.0f;
    }
    m_Increment = increment < 0.0 ? 0.0f : static_cast<float>(increment);
    m_DBH = static_cast<float>(d + m_Increment);
    RefreshAllometry();
}

bool Tree::MortalityTest() const {
    const double u1 = Random().PlotUnitDraw.Draw();
    if (u1 > m_pSpecies->AnnualSurvival) return true;
    if (kStressIncrementShare * m_OptimalIncrement > m_Increment)
        return Random().PlotUnitDraw.Draw() >= kStressSurvivalDraw;
    return false;
}

}  // namespace qb
