// Management of a riparian forest: the regimes and per-plot targets set up
// for a run, and the yearly management step of a plot with its clear cuts,
// thinnings and planting in the RMA's partial-cut part and in the RIP zone.

#include "forest/Management.h"

#include "core/FenlowDoc.h"
#include "core/ModelContext.h"
#include "forest/Plot.h"
#include "forest/RiparianForest.h"
#include "forest/Species.h"
#include "forest/SpeciesList.h"
#include "forest/Tree.h"

#include <cstdio>

namespace qb {

int DeriveRegime(int cutInterval, int thinInterval) {
    if (cutInterval == 0 && thinInterval == 0) return kRegimeNone;
    if (cutInterval > 0 && thinInterval == 0) return kRegimeCut;
    if (cutInterval > 0 && thinInterval > 0) return kRegimeCutAndThin;
    return kRegimeNone;
}

bool IsIntervalYear(int year, int interval) { return interval > 0 && year % interval == 0; }

void RiparianForest::SetUpManagement() {
    m_RmaRegime = DeriveRegime(m_RmaCutInterval, m_RmaThinInterval);
    m_RipRegime = DeriveRegime(m_RipCutInterval, m_RipThinInterval);
    const bool managed = m_RmaRegime > kRegimeNone || m_RipRegime > kRegimeNone;
    m_pStats->m_Managed = managed;

    if (!managed) {
        // An unmanaged forest keeps no management settings (the species to
        // plant in the RMA excepted): every tree is then in zones 0 and 4.
        m_RmaWidth = 0.0f;
        m_NoCutWidth = 0.0f;
        m_RmaLeaveDbh = 0.0f;
        m_RmaCutInterval = 0;
        m_RmaThinInterval = 0;
        m_RmaCutBasalArea = 0.0f;
        m_RmaThinBasalArea = 0.0f;
        m_RmaCutLeaveTrees = 0;
        m_RmaThinLeaveTrees = 0;
        m_RmaPlantPerHa = 0;
        m_RipWidth = 0.0f;
        m_RipLeaveDbh = 0.0f;
        m_RipCutInterval = 0;
        m_RipThinInterval = 0;
        m_RipPlantSpecies = 0;
        m_RipCutBasalArea = 0.0f;
        m_RipThinBasalArea = 0.0f;
        m_RipCutLeaveTrees = 0;
        m_RipThinLeaveTrees = 0;
        m_RipPlantPerHa = 0;
        ForEachPlot([](Plot& plot) { plot.SetMaxTrees(); });
        return;
    }
    ForEachPlot([](Plot& plot) {
        plot.SetZoneFractions();
        plot.SetManagementTargets();
    });
}

void Plot::SetManagementTargets() {
    const RiparianForest& f = *m_pForest;
    const double perPlot = m_PlotsPerHa;
    m_RmaCutMinBasalArea = static_cast<float>(f.m_RmaCutBasalArea * static_cast<double>(m_RmaFraction) / perPlot);
    m_RmaThinMinBasalArea = static_cast<float>(f.m_RmaThinBasalArea * static_cast<double>(m_RmaFraction) / perPlot);
    m_RmaCutMinLeaveTrees = RoundHalfUp(f.m_RmaCutLeaveTrees * static_cast<double>(m_RmaFraction) / perPlot);
    m_RmaThinMinLeaveTrees = RoundHalfUp(f.m_RmaThinLeaveTrees * static_cast<double>(m_RmaFraction) / perPlot);
    m_RmaPlantCount = RoundHalfUp(f.m_RmaPlantPerHa * static_cast<double>(m_PartialCutFraction) / perPlot);
    m_RipCutMinBasalArea = static_cast<float>(f.m_RipCutBasalArea * static_cast<double>(m_RipFraction) / perPlot);
    m_RipThinMinBasalArea = static_cast<float>(f.m_RipThinBasalArea * static_cast<double>(m_RipFraction) / perPlot);
    m_RipCutMinLeaveTrees = RoundHalfUp(f.m_RipCutLeaveTrees * static_cast<double>(m_RipFraction) / perPlot);
    m_RipThinMinLeaveTrees = RoundHalfUp(f.m_RipThinLeaveTrees * static_cast<double>(m_RipFraction) / perPlot);
    m_RipPlantCount = RoundHalfUp(f.m_RipPlantPerHa * static_cast<double>(m_RipFraction) / perPlot);
}

void Plot::Manage(int year) {
    if (m_RmaFraction > 0.0f) ManageRma(year);
    if (m_RipFraction > 0.0f) ManageRip(year);
}

void Plot::ManageRma(int year) {
    const RiparianForest& f = *m_pForest;
    if (m_PartialCutFraction > 0.0f) {
        if ((f.m_RmaRegime == kRegimeCut || f.m_RmaRegime == kRegimeCutAndThin) &&
            IsIntervalYear(year, f.m_RmaCutInterval)) {
            ClearCut(year, 1);
            Plant(year, 1);
        } else if (f.m_RmaRegime == kRegimeCutAndThin && IsIntervalYear(year, f.m_RmaThinInterval)) {
            Thin(year, 1);
        }
    }
    // The no-cut part regenerates naturally; the partial-cut part only by planting.
    if (m_NoCutFraction > 0.0f) Regenerate(year, kNoCutPart);
}

void Plot::ManageRip(int year) {
    const RiparianForest& f = *m_pForest;
    if ((f.m_RipRegime == kRegimeCut || f.m_RipRegime == kRegimeCutAndThin) &&
        IsIntervalYear(year, f.m_RipCutInterval)) {
        ClearCut(year, 2);
        Plant(year, 2);
    } else if (f.m_RipRegime == kRegimeCutAndThin && IsIntervalYear(year, f.m_RipThinInterval)) {
        Thin(year, 2);
    }
}

void Plot::SumLeaveTrees() {
    double basalArea = 0.0;
    int count = 0;
    if (m_NoCutFraction > 0.0f) {
        for (const Tree* tree : m_Trees) {
            if (!tree->m_Alive || tree->m_DBH < m_pForest->m_RmaLeaveDbh || !InNoCutWidth(*tree)) continue;
            basalArea += tree->m_BasalArea;
            ++count;
        }
    }
    m_LeaveBasalArea = static_cast<float>(basalArea);
    m_LeaveCount = count;
}

void Plot::CutAboveLeaveTrees(int year, int zone, float requiredBasalArea, int requiredCount) {
    const RiparianForest& f = *m_pForest;
    double basalArea = 0.0;  // m2 left so far
    int count = 0;           // trees left so far
    if (zone == 1) {
        // The no-cut leave trees count towards the RMA's requirements.
        SumLeaveTrees();
        basalArea = m_LeaveBasalArea;
        count = m_LeaveCount;
    }
    const auto eligible = [&f, zone](const Tree& tree) {
        if (!tree.m_Alive) return false;
        if (zone == 1)
            return tree.m_DBH >= f.m_RmaLeaveDbh && tree.m_DistToBank > f.m_NoCutWidth &&
                   tree.m_DistToBank <= f.m_RmaWidth;
        return tree.m_DBH >= f.m_RipLeaveDbh && tree.m_DistToBank > f.m_RmaWidth;
    };
    // The shortest eligible trees are left until both requirements are met;
    // every taller eligible tree is cut.
    for (std::uint32_t i = m_Trees.Count(); i-- > 0;) {
        Tree& tree = *m_Trees[i];
        if (!eligible(tree)) continue;
        if (basalArea >= requiredBasalArea && count >= requiredCount) {
            tree.m_Alive = false;
            tree.m_Standing = false;
            tree.TreeYrDied = year;
            tree.m_Cut = true;
        } else {
            basalArea += tree.m_BasalArea;
            ++count;
        }
    }
}

void Plot::ClearCut(int year, int zone) {
    // The trees are sorted tallest first whatever the zone, an invalid one included.
    SortByHeight();
    switch (zone) {
    case 1: CutAboveLeaveTrees(year, zone, m_RmaCutMinBasalArea, m_RmaCutMinLeaveTrees); break;
    case 2: CutAboveLeaveTrees(year, zone, m_RipCutMinBasalArea, m_RipCutMinLeaveTrees); break;
    default: std::fputs("Plot::ClearCut - ERROR in the default of the switch statements!!!!\n", stdout); break;
    }
    UpdateStandTotals();
}

void Plot::Thin(int year, int zone) {
    SortByHeight();
    switch (zone) {
    case 1: CutAboveLeaveTrees(year, zone, m_RmaThinMinBasalArea, m_RmaThinMinLeaveTrees); break;
    case 2: CutAboveLeaveTrees(year, zone, m_RipThinMinBasalArea, m_RipThinMinLeaveTrees); break;
    default: std::fputs("Plot::Thin - ERROR in the default of the switch statements!!!!\n", stdout); break;
    }
    UpdateStandTotals();
}

void Plot::Plant(int year, int zone) {
    const CFenlowDoc* doc = CurrentDocument();
    int speciesNumber = 0;
    int count = 0;
    int mode = kPartialCutPart;
    switch (zone) {
    case 1:
        speciesNumber = m_pForest->m_RmaPlantSpecies;
        count = m_RmaPlantCount;
        mode = kPartialCutPart;
        break;
    case 2:
        speciesNumber = m_pForest->m_RipPlantSpecies;
        count = m_RipPlantCount;
        mode = kRipPart;
        break;
    default:
        std::fputs("PlOT:: ERROR - in Plant - in default\n", stdout);
        count = 0;
        break;
    }
    // With no species loaded there is nothing to plant.
    const Species* species = doc != nullptr ? FindSpeciesByNumber(doc->m_SpeciesList, speciesNumber) : nullptr;
    for (int k = 0; k < count && species != nullptr; ++k) {
        Tree tree = NewTree(*species, year);
        tree.InitSapling(year);
        if (!TryPlace(tree, mode)) continue;
        tree.UpdateWaterFactor();
        tree.RefreshAllometry();
        AddTree(tree);
    }
    UpdateStandTotals();
}

}  // namespace qb
