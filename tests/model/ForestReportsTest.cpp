// The forest summary reports: which files and blocks a run writes, the
// settings of block 1, the layout of the tables, the zone notes, a missing
// folder, and the C locale of the numbers.

#include "core/FenlowDoc.h"
#include "forest/Plot.h"
#include "forest/RiparianForest.h"
#include "forest/Tree.h"
#include "reports/ForestReportBlocks.h"
#include "reports/ForestReports.h"
#include "stream/Reach.h"

#include "ForestTestSupport.h"

#include <fmt/format.h>

#include <cctype>
#include <filesystem>
#include <sstream>

namespace qb {
namespace {

// Splits at newlines and drops them. Blank lines inside the text are kept, but a final newline
// adds no empty last line, so indices match the lines as written.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The search resumes one character after each hit, so overlapping matches count too: "aa" occurs
// twice in "aaa".
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The test reach (one forest for both banks) and a second reach with a
// forest of its own on each bank, whose name is not a safe file name.
class ForestReportsTest : public test::ForestTest {
protected:
    ForestReportsTest() {
        // The report writer does not create its folder: when it is missing, each block only leaves
        // a warning. The folders must therefore exist before a run.
        std::filesystem::create_directories("results/stream");
        std::filesystem::create_directories("results/forest");
        auto second = std::make_unique<Reach>();
        // Each of the three characters "../" becomes an underscore in the file name, giving
        // "___Lower" and keeping the reports inside results/forest.
        second->m_Name = "../Lower";
        second->m_Length = 50.0f;
        second->m_Width = 4.0f;
        // Without mirroring each bank has its own forest, so this reach yields an L and an R file
        // where the mirrored test reach yields only L.
        second->m_MirrorForest = 0;
        // Taken before the move empties second. The reach stays at the same address, now owned by
        // the document.
        lower = second.get();
        doc->m_Reaches.push_back(std::move(second));
        doc->m_UseForestModel = 1;
        // Print years are the multiples of 10 plus the last year of the run, so 25 years give 0,
        // 10, 20 and 25.
        doc->m_PrintInterval = 10;
    }
    Reach* lower = nullptr;
};

// A single run counts as one iteration, so nothing varies between iterations and each SD is 0. The
// size-class, DBH and mortality blocks are left out.
TEST_F(ForestReportsTest, SingleRunWritesTheFirstThreeBlocksOfEveryForestWithZeroSds) {
    ASSERT_TRUE(doc->RunSingle(25));
    EXPECT_TRUE(std::filesystem::exists("results/forest/TestForSumL.out"));
    EXPECT_FALSE(std::filesystem::exists("results/forest/TestForSumR.out")) << "one forest stands for both banks";
    EXPECT_TRUE(std::filesystem::exists("results/forest/___LowerForSumL.out"));
    EXPECT_TRUE(std::filesystem::exists("results/forest/___LowerForSumR.out"));

    const std::string text = test::FileText("results/forest/TestForSumL.out");
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(text.rfind("*************************Simulation Summary******************\n", 0), 0u);
    EXPECT_NE(text.find("\n**********************LONG SUMMARY****"), std::string::npos);
    EXPECT_NE(text.find("\n**********************Wanna graph basal area?****"), std::string::npos);
    EXPECT_EQ(text.find("DClass"), std::string::npos);
    EXPECT_EQ(text.find("MEAN ANNUAL DBH"), std::string::npos);
    EXPECT_EQ(text.find("Mortality"), std::string::npos);
    EXPECT_NE(text.find("Number of Iterations: 1, number years: 25, and print interval: 10\n"), std::string::npos);
    EXPECT_NE(text.find("Reach ID: Test, Riparian Side (1 left, 2 right): 1\n"), std::string::npos);
    EXPECT_NE(test::FileText("results/forest/___LowerForSumR.out").find("Riparian Side (1 left, 2 right): 2\n"),
              std::string::npos);

    // The short summary: four subzones of a 75 m forest, the years 0, 10,
    // 20, 25 in each, every SD 0.
    const std::vector<std::string> lines = Lines(text);
    std::vector<std::string> subzones;
    std::vector<std::string> years;
    // The short summary sits between two headings. Lines before it hold settings, and the loop
    // stops at the long summary so that rows of later tables do not add to the years.
    bool inShort = false;
    for (const std::string& line : lines) {
        if (line.find("Short Summary") != std::string::npos) inShort = true;
        if (line.find("LONG SUMMARY") != std::string::npos) break;
        if (!inShort) continue;
        // 9 is the length of "Subzone: ", so only the description is kept.
        if (line.rfind("Subzone: ", 0) == 0) subzones.push_back(line.substr(9));
        // Data rows are those that start with a digit, the year. The cast matters because isdigit
        // is undefined for negative char values.
        if (line.empty() || !std::isdigit(static_cast<unsigned char>(line[0]))) continue;
        std::istringstream fields(line);
        std::string year;
        fields >> year;
        years.push_back(year);
        std::string mean, sd;
        // After the year a row holds four pairs of mean and SD. The SD is compared as text, so
        // "0.0" would fail as well.
        for (int q = 0; q < 4; ++q) {
            fields >> mean >> sd;
            EXPECT_EQ(sd, "0") << line;
        }
        // The closing tab belongs to the row layout: each cell is followed by one, the last
        // included.
        EXPECT_EQ(line.back(), '\t');
    }
    EXPECT_EQ(subzones, std::vector<std::string>({"Data for the entire unmanaged forest.",
                                                  "Data for the forest between 0m to 25m from the bank.",
                                                  "Data for the forest between 25m to 50m from the bank.",
                                                  "Data for the forest between 50m to 75m from the bank."}));
    // The years start again in each subzone, so the list is four zones of four print years, 16
    // entries with the zone as the outer order.
    std::vector<std::string> expectedYears;
    for (int z = 0; z < 4; ++z)
        for (const char* y : {"0", "10", "20", "25"}) expectedYears.push_back(y);
    EXPECT_EQ(years, expectedYears);
}

TEST_F(ForestReportsTest, MonteCarloRunWritesEveryBlockInOrder) {
    // Ten years at an interval of 10 give the print years 0 and 10, the two rows counted for the
    // size-class tables below.
    ASSERT_TRUE(doc->RunMonteCarlo(2, 10));
    const std::string text = test::FileText("results/forest/TestForSumL.out");
    const std::vector<std::string> banners = {
        "Simulation Summary",
        "Short Summary",
        "LONG SUMMARY",
        "Wanna graph basal area?",
        "Trees per hectare for each species by DBH size classes.",
        "Basal Area Summary by Dia Size Class",
        "DEAD Trees per hectare (died this year) for each species by DBH size classes.",
        "MEAN ANNUAL DBH",
        "Annual Mortality Rate",
    };
    std::size_t at = 0;
    for (const std::string& banner : banners) {
        // Each search starts at the banner found before it, so a block written too early is not
        // found and fails here, even though its text is in the file.
        const std::size_t found = text.find(banner, at);
        ASSERT_NE(found, std::string::npos) << banner;
        at = found;
    }
    EXPECT_EQ(Count(text, "and the remaining 3 zones are the means \n"), 2u) << "blocks 7 and 8";
    EXPECT_EQ(Count(text, "DClass\tPSME\t\tTSHE\t\tTHPL\t\tALRU\t\tTotal\n"), 3u * 2u) << "3 tables x 2 rows";
    EXPECT_EQ(Count(text, "Subzone: "), 3u * 4u) << "blocks 1, 7 and 8, 4 zones each";
}

// The detail groups of block 1 follow the RMA's clear cuts and the RIP regime.
TEST_F(ForestReportsTest, SimulationSummaryShowsTheDetailsOfTheRegimesInForce) {
    struct Case {
        int rmaCutInterval;
        int ripRegime;
    };
    // Neither group, each alone, then both. RIP regimes 1 and 2 both stand for a regime in force,
    // and 0 for none.
    for (const Case& c : std::vector<Case>{{0, 0}, {80, 0}, {0, 1}, {80, 2}}) {
        SCOPED_TRACE(testing::Message() << "RMA cut interval " << c.rmaCutInterval << ", RIP regime " << c.ripRegime);
        forest->m_RmaCutInterval = c.rmaCutInterval;
        forest->m_RipRegime = c.ripRegime;
        // The block is built directly from the settings, without a run, so a changed regime shows
        // at once.
        const std::string text = SimulationSummaryBlock(*forest->m_pStats, *reach);
        // Comparing two truth values checks both directions: the line must be there when the
        // regime is in force and absent when it is not.
        EXPECT_EQ(text.find("Years between clearcut: 80\n") != std::string::npos, c.rmaCutInterval != 0);
        EXPECT_EQ(text.find("Minimum leave requirements for the RMA") != std::string::npos, c.rmaCutInterval != 0);
        EXPECT_EQ(text.find("RIP width: 55\n") != std::string::npos, c.ripRegime != 0);
        // Each group in force adds one such line, so the four cases give 0, 1, 1 and 2.
        EXPECT_EQ(Count(text, " for a thin.\n"), (c.rmaCutInterval != 0 ? 1u : 0u) + (c.ripRegime != 0 ? 1u : 0u));
        // The regime number is printed in each case, 0 included; only the details depend on it.
        EXPECT_NE(text.find(fmt::format(" RIP Management Regime: {}\n", c.ripRegime)), std::string::npos);
    }
}

// Exact lines of the fixed-width tables and of a managed forest's notes.
TEST_F(ForestReportsTest, FixedWidthTablesAndManagedNotes) {
    // The widths split the 25 m into 7.5 m no-cut, 20 - 7.5 = 12.5 m partial cut and 25 - 20 = 5 m
    // upland. The notes checked below print the first two, and the cut interval makes the forest a
    // managed one.
    forest->m_TotalWidth = 25.0f;
    forest->m_RmaWidth = 20.0f;
    forest->m_NoCutWidth = 7.5f;
    forest->m_RmaCutInterval = 80;
    SetUpForest(*doc, 1, 10);
    Tree& tree = AddTree(*forest->PlotAt(0, 0), SpeciesAt(0), 30.0f, 3.0f, 5.0f);
    // The only tree is dead and died in the recorded year, so it counts among the deaths of year
    // 10 and not among the living.
    tree.m_Alive = false;
    tree.TreeYrDied = 10;
    DataObj& stats = *forest->m_pStats;
    // The tree must be in its final state before this, and the statistics finished before a block
    // is built. Only year 10 is recorded, which leaves the year 0 rows at 0.
    stats.Record(10, 1);
    stats.FinishStatistics();

    const std::vector<std::string> dbh = Lines(MeanAnnualDbhBlock(stats));
    // In the year 10 row the live columns are 0, and the dead mean is 30, the tree's DBH, under
    // all trees and conifers. Each number fills 9 characters, so a change of width shifts the
    // whole row.
    const std::vector<std::string> dbhHead = {
        "",
        "",
        "*********************MEAN ANNUAL DBH*************************************",
        "Annual Summary of mean and SD of DBH for living at end of this year ",
        "and died during this year by conifer, deciduous, and total. ",
        "This summary is also by riparian zone.  Since the riparian forest was ",
        "managed.  The first zone is the means for the entire riparian side ",
        "and the next four zones are the means for: no-cut portion, partial ",
        "cut portion, RMA total (no-cut and partial cut), and the upland forest. ",
        "Riparian zone widths were: total riparian width 25, ",
        "no-cut width:  7.5, partial cut width: 12.5, ",
        "and the remainer is the upland forest width.",
        "This summary excludes all trees < 10cm - ie no seedling!!!  ",
        "Mean annual DBH is calculated by summing up the average DBH's for ",
        "a given year for each iteration and then dividing by the number of iterations. ",
        "NOTE: Mean annual DBH in centimeters.",
        std::string(74, '*'),
        "",
        std::string(34, ' ') + "Annual mean LIVE DBH" + std::string(34, ' ') + "Annual mean DEAD DBH",
        "-----         ALL TREES         CONIFERS          DECIDUOUS         ALL TREES         CONIFERS          "
        "DECIDUOUS",
        "     Year     Mean     StdD     Mean     StdD     Mean     StdD     Mean     StdD     Mean     StdD     Mean"
        "     StdD",
        "Subzone: Data for the entire riparian forest: RMA and RIP.",
        "        0        0        0        0        0        0        0        0        0        0        0        0"
        "        0",
        "       10        0        0        0        0        0        0       30        0       30        0        0"
        "        0",
        "",
        "Subzone: Data for the NO-CUT portion of the riparian forest only.",
    };
    // Stops the test before the loop would index past the end of a text that is too short.
    ASSERT_GE(dbh.size(), dbhHead.size());
    for (std::size_t i = 0; i < dbhHead.size(); ++i) EXPECT_EQ(dbh[i], dbhHead[i]) << "line " << i;
    // A managed forest has five zones: the whole side, no-cut, partial cut, their total and
    // upland. An unmanaged one of 75 m has four.
    EXPECT_EQ(Count(MeanAnnualDbhBlock(stats), "Subzone: "), 5u);

    const std::string mortality = MortalityBlock(stats);
    // One tree out of one died, so the rate is 100 for all trees and for conifers. Deciduous stays
    // 0, as there are no such trees.
    EXPECT_NE(mortality.find("*****************\n-----         ALL TREES         CONIFERS          DECIDUOUS\n"
                             "     Year     Mean     StdD     Mean     StdD     Mean     StdD\n"
                             "Subzone: Data for the entire riparian forest: RMA and RIP.\n"
                             "        0        0        0        0        0        0        0\n"
                             "       10      100        0      100        0        0        0\n\n"),
              std::string::npos);
    EXPECT_NE(mortality.find("managed.  The first zone is the mortality for the entire riparian side \n"),
              std::string::npos);

    // A size-class row: 11 cells of 4 significant digits, each followed by a tab.
    const std::string dead = SizeClassBlock(stats, SizeClassKind::Dead, SpeciesColumnLabels(*doc));
    EXPECT_NE(dead.find("\nYear: 10\nDClass\tPSME\t\tTSHE\t\tTHPL\t\tALRU\t\tTotal\n"
                        "\tMean\tSD\tMean\tSD\tMean\tSD\tMean\tSD\t\n"),
              std::string::npos);
    // The class label, then mean and SD for four species and the total: 1 + 5 x 2 = 11 cells. The
    // plot area is 25 m x 100 m = 0.25 ha, so one tree gives 1 / 0.25 = 4 per ha.
    EXPECT_NE(dead.find("\n30\t4\t0\t0\t0\t0\t0\t0\t0\t4\t0\t\n"), std::string::npos) << "one tree in 2500 m2";
    // Here the leading 0 labels the total line and is no size class; the second newline is the
    // blank line that closes the table.
    EXPECT_NE(dead.find("\n0\t4\t0\t0\t0\t0\t0\t0\t0\t4\t0\t\n\n"), std::string::npos) << "the total line, last";
}

TEST_F(ForestReportsTest, MissingFolderWarnsOncePerBlockAndForest) {
    // A Monte Carlo run makes all eight blocks due, where a single run would give three per
    // forest. Zero years are enough, since only the failure to open files matters.
    ASSERT_TRUE(doc->RunMonteCarlo(1, 0));
    std::filesystem::remove_all("results/forest");
    // Drops what the run itself reported, so that the count below covers only the second writing
    // of the reports.
    sink.messages.clear();
    EXPECT_FALSE(WriteForestReports(*doc));
    ASSERT_EQ(sink.messages.size(), 3u * 8u) << "three forests, eight blocks";
    EXPECT_EQ(sink.messages[0].kind, MessageKind::Warning);
    EXPECT_EQ(sink.messages[0].caption, "Warning");
    EXPECT_EQ(sink.messages[0].text, "DataObj: Couldn't open file results/forest/TestForSumL.out");
    // Warnings come forest by forest, eight at a time: 0 to 7 for the test reach, 8 to 15 for the
    // second reach's left bank and 16 to 23 for its right.
    EXPECT_EQ(sink.messages[8].text, "DataObj: Couldn't open file results/forest/___LowerForSumL.out");
    EXPECT_EQ(sink.messages[23].text, "DataObj: Couldn't open file results/forest/___LowerForSumR.out");
}

TEST_F(ForestReportsTest, NumbersAreWrittenInTheCLocale) {
    test::DecimalCommaLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no decimal-comma locale";
    // Both settings need a fraction, since a whole number would look the same in either locale.
    forest->m_TotalWidth = 62.5f;
    forest->m_FallSd = 12.25f;
    ASSERT_TRUE(doc->RunSingle(10));
    const std::string text = test::FileText("results/forest/TestForSumL.out");
    EXPECT_NE(text.find("Total Riparian Width: 62.5 and total length: 100 and elevation: 300\n"), std::string::npos);
    EXPECT_NE(text.find("\tFall Angle SD: 12.25\n"), std::string::npos);
    // The first comma of the whole file must be the one before "number years", so no number above
    // it was written with a comma.
    EXPECT_EQ(text.find(','), text.find(", number years")) << "no decimal comma anywhere";
    // Covers the rest of the file: a comma in prose is followed by a blank, a decimal comma by a
    // digit, so one such number would make the counts differ.
    EXPECT_EQ(Count(text, ","), Count(text, ", "));
}

}  // namespace
}  // namespace qb
