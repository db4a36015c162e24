// Setting up, replanting, stepping and purging the simulated bank forests.

#include "forest/ForestSetUp.h"

#include "core/FenlowDoc.h"
#include "core/ModelContext.h"
#include "forest/InitialForest.h"
#include "forest/Management.h"
#include "forest/Plot.h"
#include "forest/RiparianForest.h"
#include "forest/SimulatedForests.h"
#include "forest/Tree.h"
#include "stream/Reach.h"


namespace qb {

void SetUpForest(CFenlowDoc& doc, int iterations, int years) {
    doc.m_Years = years;
    for (const auto& reach : doc.m_Reaches) reach->UpdateHighElevation();
    ForEachSimulatedForest(doc, [&doc, iterations, years](RiparianForest& forest) {
        forest.BuildPlots();
        forest.SetUpManagement();
        forest.SetSiteColumns();
        forest.m_pStats->SetUpRun(iterations, years, doc.m_PrintInterval);
        if (forest.m_RmaRegime > kRegimeNone || forest.m_RipRegime > kRegimeNone) forest.SetAreaFactors();
    });
}

void ClearForests(CFenlowDoc& doc) {
    for (const auto& reach : doc.m_Reaches) {
        for (RiparianForest* forest : {&reach->m_LeftForest, &reach->m_RightForest}) {
            forest->ForEachPlot([](Plot& plot) {
                plot.DeleteTrees();
                plot.ClearStatistics();
            });
        }
    }
}

void PlantInitialForests(CFenlowDoc& doc) {
    ForEachSimulatedForest(doc, [&doc](RiparianForest& forest) {
        Reach& reach = *forest.m_pReach;
        for (int r = 0; r < forest.m_Rows && r < kSubZones; ++r) {
            const std::string& name = forest.m_InitialForestFiles[static_cast<std::size_t>(r)];
            if (name.empty()) continue;
            const int entry = FindInitialForest(doc, name);
            if (entry < 0) {
                TheRunLog().AddLine("No match found");
                continue;
            }
            const InitialForest& stand = doc.m_InitialForests[static_cast<std::size_t>(entry)];
            for (const auto& plot : forest.m_Plots[static_cast<std::size_t>(r)]) {
                for (const Tree* model : stand.trees) {
                    // A full plot takes no further tree (and draws nothing for
                    // one), so a stand of any size costs no more than a plot holds.
                    if (plot->CountStems(kWholePlot) >= plot->m_MaxTreesPerPlot) break;
                    Tree tree(*model);
                    tree.m_pForest = &forest;
                    tree.m_ReachId = reach.m_ReachNumber;
                    tree.m_pReach = &reach;
                    tree.m_pPlot = plot.get();
                    tree.RipZone = forest.m_Side;
                    if (!plot->TryPlace(tree, kWholePlot)) continue;
                    tree.RefreshAllometry();
                    tree.UpdateWaterFactor();
                    plot->AddTree(tree);
                }
            }
        }
    });
}

void StepForests(CFenlowDoc& doc, int year) {
    // The plots step in their usual order; each plot's trees are asked for
    // one plot ahead, so that they arrive while the plot before steps.
    Plot* previous = nullptr;
    ForEachSimulatedForest(doc, [year, &previous](RiparianForest& forest) {
        forest.ForEachPlot([year, &previous](Plot& plot) {
            plot.PrefetchTrees();
            if (previous != nullptr) previous->StepPlot(year);
            previous = &plot;
        });
    });
    if (previous != nullptr) previous->StepPlot(year);
}

void PurgeForests(CFenlowDoc& doc) {
    ForEachSimulatedForest(doc, [](RiparianForest& forest) { forest.PurgeDeadTrees(); });
}

}  // namespace qb
