// Blocks 4 to 8 of the forest summary report: the three size-class tables,
// the mean annual DBH and the annual mortality rate by zone.

#include "forest/RiparianForest.h"
#include "reports/ForestReportBlocks.h"

#include <fmt/format.h>
#include <fmt/printf.h>

namespace qb {

namespace {

using report_format::Real;
using report_format::Real4;

// The result carries its own line break, so callers add "\n" just where a blank line should
// follow. The count must not be negative, because the cast would turn it into a huge length; the
// calls below pass 61 to 75.
std::string Stars(int n) { return std::string(static_cast<std::size_t>(n), '*') + "\n"; }

// Kept in one place so that the three banners word the interval rule identically. The upper bound
// is exclusive: a DBH of exactly 10 cm belongs to class 1, not class 0.
const char* const kClassIntervalNotes =
    "The 10cm size class interval does not include the top of the interval\n"
    "For example, the first size class 0 is: 0<= DBH <10 cm.\n";

std::string SizeClassBanner(SizeClassKind kind) {
    switch (kind) {
    case SizeClassKind::Live:
        return Stars(71) + "Trees per hectare for each species by DBH size classes.\n" +
               "Note that all live trees are counted, even the seedlings!!!\n" + kClassIntervalNotes +
               "Note that last size class, 20  is all DBH's >= 200 cm.\n" +
               "The last row, 0, is the total for that column.\n" + Stars(71);
    case SizeClassKind::BasalArea:
        // The first literal is wrapped in std::string because + cannot join two plain character
        // pointers; the Stars call plays that part in the other two cases.
        return std::string("************Basal Area Summary by Dia Size Class*******************\n") +
               "Basal area per hectare for each species by DBH size classes.\n" + kClassIntervalNotes +
               "Note that last size class, 21  is all DBH's >= 200 cm.\n" + Stars(67);
    case SizeClassKind::Dead:
        return Stars(75) + "DEAD Trees per hectare (died this year) for each species by DBH size" + " classes.\n" +
               kClassIntervalNotes + "Note that last size class, 21  is all DBH's >= 200 cm.\n" +
               "Also, logged trees are not included.\n" + Stars(74);
    }
    // Reached just for a value outside the three enumerators; the block then has an empty banner.
    return {};
}

// Hands out a borrowed pointer that stats still owns. It is null when that table was not built,
// and SizeClassBlock tests for this before it reads any rows.
const SizeClassTable* SizeClassesOf(const DataObj& stats, SizeClassKind kind) {
    switch (kind) {
    case SizeClassKind::Live: return stats.m_LiveSizeClasses.get();
    case SizeClassKind::BasalArea: return stats.m_BasalAreaSizeClasses.get();
    case SizeClassKind::Dead: return stats.m_DeadSizeClasses.get();
    }
    return nullptr;
}

// The paragraph on the zones of blocks 7 and 8; `what` is "means" or
// "mortality", `firstZone` the words after "unmanaged, the first zone is ".
std::string ZoneNotes(const DataObj& stats, const char* firstZone, const char* what) {
    // Dereferenced ahead of the managed test, so stats needs a forest even when the unmanaged text
    // is chosen.
    const RiparianForest& f = *stats.m_Forest;
    std::string t = "This summary is also by riparian zone.  Since the riparian forest was \n";
    if (stats.m_Managed == 0) {
        t += std::string("unmanaged, the first zone is ") + firstZone + " the entire riparian side \n";
        // Zone 0 is the whole side, so it is left out of the count: with 5 zones the text says 4
        // remaining.
        t += fmt::format("and the remaining {} zones are the means \n", stats.m_NumZones - 1);
        t += "for each row of plots (25m wide) closest to farthest from the stream.\n";
        // The widths below describe a managed layout, so the unmanaged text ends here.
        return t;
    }
    t += fmt::format("managed.  The first zone is the {} for the entire riparian side \n", what);
    t += fmt::format("and the next four zones are the {} for: no-cut portion, partial \n", what);
    t += "cut portion, RMA total (no-cut and partial cut), and the upland forest. \n";
    t += "Riparian zone widths were: total riparian width " + Real(f.m_TotalWidth) + ", \n";
    // The partial-cut width is not stored but derived from the two others: an RMA width of 30 with
    // a no-cut width of 10 prints 20.
    t += "no-cut width:  " + Real(f.m_NoCutWidth) + ", " + "partial cut width: " +
         Real(f.m_RmaWidth - f.m_NoCutWidth) + ", \n";
    t += "and the remainer is the upland forest width.\n";
    return t;
}

// The rows of one zone of a fixed-width table: the year in 9 characters,
// then every pair's mean and SD in 9 characters with `digits` significant digits.
std::string ZoneRows(const DataObj& stats, const PairTable& table, int zone, int digits) {
    std::string t = "Subzone: " + stats.ZoneTitle(zone) + "\n";
    for (int r = 0; r < table.Rows(); ++r) {
        t += fmt::sprintf("%9d", stats.YearOfRow(r));
        // The '*' in the format takes its precision from the argument ahead of each value. With 4
        // digits, 12.3456 prints as 12.35, right-aligned in 9 characters.
        for (int k = 0; k < table.Pairs(); ++k)
            t += fmt::sprintf("%9.*g%9.*g", digits, static_cast<double>(table.Mean(r, zone, k)), digits,
                              static_cast<double>(table.Sd(r, zone, k)));
        t += "\n";
    }
    return t + "\n";
}

// Each head is 18 characters wide to span one Mean and StdD pair of 9 each. A group has three
// heads, so two groups give six pairs, which must agree with the Pairs() of the table printed
// below for the columns to line up.
std::string GroupHeads(int groups) {
    std::string t = fmt::sprintf("%5s", "-----");
    for (int g = 0; g < groups; ++g)
        for (const char* head : {"ALL TREES", "CONIFERS ", "DECIDUOUS"}) t += fmt::sprintf("%18s", head);
    t += "\n";
    t += fmt::sprintf("%9s", "Year");
    for (int k = 0; k < 3 * groups; ++k) t += fmt::sprintf("%9s%9s", "Mean", "StdD");
    return t + "\n";
}

}  // namespace

// Unlike the zone blocks, this table is separated by tabs instead of padded to fixed widths.
// Without a table the block is just the banner and blank lines.
std::string SizeClassBlock(const DataObj& stats, SizeClassKind kind, const SpeciesLabels& species) {
    std::string t = "\n";
    t += SizeClassBanner(kind);
    const SizeClassTable* table = SizeClassesOf(stats, kind);
    for (int r = 0; table != nullptr && r < table->Rows(); ++r) {
        t += fmt::format("\nYear: {}\n", stats.YearOfRow(r));
        t += "DClass\t";
        // Two tabs follow a label so that it covers both the Mean and the SD column of its
        // species.
        for (const std::string& label : species) t += label + "\t\t";
        t += "Total\n";
        t += "\tMean\tSD\tMean\tSD\tMean\tSD\tMean\tSD\t\n";
        for (int line = 0; line < kSizeClassLines; ++line) {
            for (int column = 0; column < kSizeClassColumns; ++column) t += Real4(table->Cell(r, line, column)) + "\t";
            t += "\n";
        }
    }
    return t + "\n";
}

// The values come from the finished cells of the PairTable, so PairTable::Finish has to run first;
// until then the means and SDs read as 0. The table's groups are the zones.
std::string MeanAnnualDbhBlock(const DataObj& stats) {
    std::string t = "\n\n*********************MEAN ANNUAL DBH*************************************\n";
    t += "Annual Summary of mean and SD of DBH for living at end of this year \n";
    t += "and died during this year by conifer, deciduous, and total. \n";
    t += ZoneNotes(stats, "the total for", "means");
    t += "This summary excludes all trees < 10cm - ie no seedling!!!  \n";
    t += "Mean annual DBH is calculated by summing up the average DBH's for \n";
    t += "a given year for each iteration and then dividing by the number of iterations. \n";
    t += "NOTE: Mean annual DBH in centimeters.\n";
    t += Stars(74) + "\n";
    // A title spans three pairs of 18 characters, hence the width of 54. Live comes before dead,
    // and the pairs of the table must follow the same order.
    t += fmt::sprintf("%54s%54s\n", "Annual mean LIVE DBH", "Annual mean DEAD DBH");
    t += GroupHeads(2);
    const PairTable* table = stats.m_MeanDbh.get();
    for (int z = 0; table != nullptr && z < table->Groups(); ++z) t += ZoneRows(stats, *table, z, 5);
    return t + "\n";
}

// Built like the mean DBH block but with a single group of heads and 4 significant digits instead
// of 5. No line break is added at the end, since ZoneRows already closes a zone with a blank line.
std::string MortalityBlock(const DataObj& stats) {
    std::string t = "\n\n****************Annual Mortality Rate*****************\n";
    t += "Mean and SD for annual mortality rates (total, conifer, deciduous) by year.\n";
    t += ZoneNotes(stats, "for", "mortality");
    t += "This summary excludes all trees < 10cm - ie no seedling!!!  \n";
    t += "The mortality rate is calculated for each year and then averaged across iterations.\n";
    t += Stars(61);
    t += GroupHeads(1);
    const PairTable* table = stats.m_Mortality.get();
    for (int z = 0; table != nullptr && z < table->Groups(); ++z) t += ZoneRows(stats, *table, z, 4);
    return t;
}

}  // namespace qb
