// Blocks 1 to 3 of the forest summary report: the simulation summary with
// the short summary, the long summary, and the basal area by species.

#include "forest/RiparianForest.h"
#include "reports/ForestReportBlocks.h"
#include "stream/Reach.h"

#include <fmt/format.h>
#include <fmt/printf.h>

namespace qb {

namespace report_format {

std::string Real(double value) { return fmt::sprintf("%g", value); }
std::string Real4(double value) { return fmt::sprintf("%.4g", value); }

}  // namespace report_format

namespace {

using report_format::Real;
using report_format::Real4;

const char* const kQuantityColumns = "\tCount\t\tBA m2/ha\tLA (m2/m2)\tBiomass (tons/ha)\n";
const char* const kTreesNote =
    "This summary includes all live trees >10cm DBH only.  Information on\n"
    "smaller trees, seedlings, can be found in the size class matrix summaries.\n";

std::string RunLine(const DataObj& stats) {
    return fmt::format("Number of Iterations: {}, number years: {}, and print interval: {}\n", stats.m_Iterations,
                       stats.m_Years, stats.m_PrintInterval);
}

std::string RmaLines(const RiparianForest& f) {
    std::string t = "***************************RMA*******************************\n";
    t += fmt::format("RMA Management Regime: 0 = none, 1 = cut, 2= cut and thin: {}\n", f.m_RmaRegime);
    t += "RMA no-cut width: " + Real(f.m_NoCutWidth) + "\n";
    t += "RMA partial cut width: " + Real(f.m_RmaWidth - f.m_NoCutWidth) + "\n";
    t += "RMA total width: " + Real(f.m_RmaWidth) + "\n";
    if (f.m_RmaCutInterval != 0) {
        t += fmt::format("Years between clearcut: {}\n", f.m_RmaCutInterval);
        t += "Minimum leave requirements for the RMA include the following: \n";
        t += "Minimum Basal area in m^2/ha: " + Real(f.m_RmaCutBasalArea) + "\n";
        t += fmt::format("Minimum Minimum number of leave trees: {}\n", f.m_RmaCutLeaveTrees);
        t += " with a minimum diameter (cm): " + Real(f.m_RmaLeaveDbh) + "\n";
        t += fmt::format("Number to plant in the partial cut zone after a clear cut: {}\n", f.m_RmaPlantPerHa);
        t += fmt::format("Years between thin: {}\n", f.m_RmaThinInterval);
        t += "Minimum basal area of " + Real(f.m_RmaThinBasalArea) +
             fmt::format(" and minimum number trees of {}\n", f.m_RmaThinLeaveTrees);
        t += " for a thin.\n";
    }
    return t;
}

std::string RipLines(const RiparianForest& f) {
    std::string t = "***************************RIP*******************************\n";
    t += fmt::format(" RIP Management Regime: {}\n", f.m_RipRegime);
    if (f.m_RipRegime != 0) {
        t += fmt::format("Years between clearcut: {}\n", f.m_RipCutInterval);
        t += "RIP width: " + Real(f.m_TotalWidth - f.m_RmaWidth) + "\n";
        t += "Minimum basal area in m^2/ha: " + Real(f.m_RipCutBasalArea) + "\n";
        t += fmt::format("Minumum number of leave trees {} that are at least ", f.m_RipCutLeaveTrees) +
             Real(f.m_RipLeaveDbh) + " in diamter (cm).\n";
        t += fmt::format("Number to plant after cut (per hectare): {}\n", f.m_RipPlantPerHa);
        t += fmt::format("Years between thins: {}\n", f.m_RipThinInterval);
        t += "Minimum basal are of " + Real(f.m_RipThinBasalArea) +
             fmt::format(" and number of trees to leave {}\n", f.m_RipThinLeaveTrees);
        t += " for a thin.\n";
    }
    return t;
}

std::string FallLines(const RiparianForest& f) {
    std::string t = "******************Tree Fall Regime***************************\n";
    t += fmt::format("Fall Regime: {}", f.m_FallRegime) + "\tDistance to Random Fall: " +
         Real(f.m_RandomFallDistance) + "\tMean Fall Ange: " + Real(f.m_FallMean) +
         "\tFall Angle SD: " + Real(f.m_FallSd) + "\n";
    t += "ripZone\tPMS\tBiomax\tmaxTrees/hc\n";
    for (int k = 1; k <= f.m_Rows && k <= kSubZones; ++k) {
        const auto z = static_cast<std::size_t>(k - 1);
        t += fmt::format("{}\t", k) + Real(f.m_Pms[z]) + "\t" + Real(f.m_MaxBiomass[z]) + "\t" +
             fmt::format("{}\t\n", f.m_MaxTrees[z]);
    }
    return t + "\n\n";
}

std::string ShortSummaryLines(const DataObj& stats) {
    std::string t = "*************************Short Summary**********************\n";
    t += "NOTE: Count is count live trees / ha.\n";
    t += kTreesNote;
    t += "************************************************************\n\n";
    t += kQuantityColumns;
    t += "Year\tMean\tSD\tMean\tSD\tMean\tSD\tMean\tSD\n";
    const PairTable* table = stats.m_ShortSummary.get();
    const int zones = table != nullptr ? table->Groups() : 0;
    for (int z = 0; z < zones; ++z) {
        t += "Subzone: " + stats.ZoneTitle(z) + "\n";
        for (int r = 0; r < table->Rows(); ++r) {
            t += fmt::format("{}\t", stats.YearOfRow(r));
            for (int q = 0; q < kStandQuantities; ++q)
                t += Real4(table->Mean(r, z, q)) + "\t" + Real4(table->Sd(r, z, q)) + "\t";
            t += "\n";
        }
    }
    return t + "\n";
}

}  // namespace

std::string SimulationSummaryBlock(const DataObj& stats, const Reach& reach) {
    const RiparianForest& f = *stats.m_Forest;
    std::string t = "*************************Simulation Summary******************\n";
    t += RunLine(stats);
    t += "Reach ID: " + reach.m_Name + fmt::format(", Riparian Side (1 left, 2 right): {}\n", f.m_Side);
    t += "Total Riparian Width: " + Real(f.m_TotalWidth) + " and total length: " + Real(reach.m_Length) +
         fmt::format(" and elevation: {}\n", reach.m_Elevation);
    t += "\n";
    t += RmaLines(f);
    t += RipLines(f);
    t += FallLines(f);
    t += ShortSummaryLines(stats);
    return t;
}

std::string LongSummaryBlock(const DataObj& stats, const SpeciesLabels& species) {
    std::string t = "\t\n\n";
    t += "**********************LONG SUMMARY************************************\n";
    t += "\tNOTE: Count is live trees / ha that are >=10 cm DBH.\n";
    t += kTreesNote;
    t += "**********************************************************************\n\n";
    t += kQuantityColumns;
    t += "Species\tMean\tSD\tMean\tSD\tMean\tSD\tMean\tSD\n";
    const PairTable* table = stats.m_LongSummary.get();
    for (int r = 0; table != nullptr && r < table->Rows(); ++r) {
        t += fmt::format("Year: {}\n", stats.YearOfRow(r));
        std::array<float, 2 * kStandQuantities> totals{};
        for (int s = 0; s < kSpeciesColumns; ++s) {
            t += species[static_cast<std::size_t>(s)] + "   ";
            for (int q = 0; q < kStandQuantities; ++q) {
                const float mean = table->Mean(r, s, q);
                const float sd = table->Sd(r, s, q);
                totals[static_cast<std::size_t>(2 * q)] += mean;
                totals[static_cast<std::size_t>(2 * q + 1)] += sd;
                t += Real4(mean) + "\t" + Real4(sd) + "\t";
            }
            t += "\n";
        }
        t += "Total\t";
        for (float total : totals) t += Real4(total) + "\t";
        t += "\n";
    }
    return t + "\n";
}

std::string BasalAreaBySpeciesBlock(const DataObj& stats, const SpeciesLabels& species) {
    std::string t = "\t\n\n";
    t += "**********************Wanna graph basal area?***************************\n";
    t += "Added to make graphing of basal area by spp through time easier.\n";
    t += "Basal area by species is in m^2 / hectare.\n";
    t += kTreesNote;
    t += "*************************Run's Initial Conditions**********************\n";
    t += RunLine(stats);
    t += std::string(71, '*') + "\n\n";
    t += "Year\t";
    for (const std::string& label : species) t += label + "\t";
    t += "Total\t\n";
    const PairTable* table = stats.m_LongSummary.get();
    for (int r = 0; table != nullptr && r < table->Rows(); ++r) {
        t += fmt::format("{}\t", stats.YearOfRow(r));
        float total = 0.0f;
        for (int s = 0; s < kSpeciesColumns; ++s) {
            const float mean = table->Mean(r, s, 1);
            total += mean;
            t += Real4(mean) + "\t";
        }
        t += Real4(total) + "\t\n";
    }
    return t + "\n";
}

}  // namespace qb
