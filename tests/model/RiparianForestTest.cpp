#include "forest/RiparianForest.h"
#include "stream/Reach.h"

#include <gtest/gtest.h>

namespace qb {
namespace {

TEST(RiparianForestTest, NewReachHasTwoDefaultForestsLinkedBackToIt) {
    const Reach reach;
    EXPECT_EQ(reach.m_ReachNumber, 0);
    EXPECT_EQ(reach.m_MirrorForest, 1);
    EXPECT_EQ(reach.m_Elevation, 500);
    EXPECT_EQ(reach.m_HighElevation, 0);
    EXPECT_FLOAT_EQ(reach.m_JamDensity, 5.0f);
    EXPECT_FLOAT_EQ(reach.m_MoversK, 0.1f);
    EXPECT_EQ(reach.m_LoadLogFile, "LogA_L.RLF");
    EXPECT_EQ(reach.m_SaveLogFile, "LogA_S.RLF");
    EXPECT_TRUE(reach.m_KilledTrees.empty());

    int side = 1;
    for (const RiparianForest* f : {&reach.m_LeftForest, &reach.m_RightForest}) {
        SCOPED_TRACE(side);
        EXPECT_EQ(f->m_Side, side++);
        EXPECT_EQ(f->m_pReach, &reach);
        EXPECT_FLOAT_EQ(f->m_TotalWidth, 75.0f);
        EXPECT_EQ(f->m_Rows, -1);
        EXPECT_EQ(f->m_PlotsPerRow, -1);
        EXPECT_TRUE(f->m_Plots.empty());
        ASSERT_TRUE(f->m_pStats);
        EXPECT_FALSE(f->IsManaged());
        EXPECT_EQ(f->m_FallRegime, 0);
        EXPECT_FLOAT_EQ(f->m_FallMean, 180.0f);
        EXPECT_FLOAT_EQ(f->m_FallSd, 10.0f);
        EXPECT_FLOAT_EQ(f->m_RandomFallDistance, 10.0f);
        for (int z = 0; z < kSubZones; ++z) {
            EXPECT_EQ(f->m_SiteClass[z], 1);
            EXPECT_EQ(f->m_SiteColumn[z], 0);
            EXPECT_FLOAT_EQ(f->m_Pms[z], 5.0f);
            EXPECT_FLOAT_EQ(f->m_MaxBiomass[z], 10000.0f);
            EXPECT_EQ(f->m_MaxTrees[z], 5000);
            EXPECT_TRUE(f->m_InitialForestFiles[z].empty());
        }
        EXPECT_FLOAT_EQ(f->m_RmaWidth, 20.0f);
        EXPECT_FLOAT_EQ(f->m_NoCutWidth, 6.0f);
        EXPECT_FLOAT_EQ(f->m_RmaLeaveDbh, 20.0f);
        EXPECT_EQ(f->m_RmaPlantSpecies, 1);
        EXPECT_FLOAT_EQ(f->m_RmaCutBasalArea, 20.0f);
        EXPECT_FLOAT_EQ(f->m_RmaThinBasalArea, 26.0f);
        EXPECT_EQ(f->m_RmaCutLeaveTrees, 45);
        EXPECT_EQ(f->m_RmaThinLeaveTrees, 45);
        EXPECT_EQ(f->m_RmaPlantPerHa, 1000);
        EXPECT_EQ(f->m_RipPlantSpecies, 1);
        EXPECT_EQ(f->m_RipPlantPerHa, 1000);
        EXPECT_FLOAT_EQ(f->m_RipWidth, 0.0f);
        EXPECT_EQ(f->m_RmaRegime, 0);
        EXPECT_EQ(f->m_RipRegime, 0);
        EXPECT_FLOAT_EQ(f->m_HaFactorTotal, 0.0f);
        EXPECT_FLOAT_EQ(f->m_TotalArea, 0.0f);
    }
}

TEST(RiparianForestTest, SiteClassesAndForestTypesGiveSiteColumns) {
    const std::vector<std::pair<int, int>> cases = {{1, 0}, {2, 0}, {3, 1}, {4, 2}, {5, 2},
                                                    {0, -1}, {6, -1}, {-3, -1}};
    for (const auto& [code, column] : cases) {
        SCOPED_TRACE(code);
        RiparianForest forest;
        forest.m_SiteClass = {code, 1, 3, 5};
        forest.SetSiteColumns();
        EXPECT_EQ(forest.m_SiteColumn, (std::array<int, kSubZones>{column, 0, 1, 2}));

        Reach reach;
        reach.SetForestType(code);
        for (const RiparianForest* f : {&reach.m_LeftForest, &reach.m_RightForest})
            EXPECT_EQ(f->m_SiteColumn, (std::array<int, kSubZones>{column, column, column, column}));
    }
}

TEST(RiparianForestTest, HighElevationMeansAbove1000m) {
    Reach reach;
    for (const auto& [elevation, high] : std::vector<std::pair<int, int>>{{1000, 0}, {1001, 1}, {0, 0}}) {
        reach.m_Elevation = elevation;
        reach.UpdateHighElevation();
        EXPECT_EQ(reach.m_HighElevation, high) << elevation;
    }
}

}  // namespace
}  // namespace qb
