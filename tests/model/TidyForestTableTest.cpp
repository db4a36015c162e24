// The tidy forest table: its columns, one row per value of the forest
// reports, each equal to the finished statistics, and a file it cannot write.

#include "reports/CsvWriter.h"
#include "reports/ForestReports.h"
#include "reports/TidyForestTable.h"

#include "ForestTestSupport.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

namespace qb {
namespace {

// getline yields no field after a final comma, so the check on the last character adds it: "12,"
// gives "12" from the loop and then an empty field. Rows with a blank SD end that way and would
// otherwise come out one field short. Quotes are not understood here, so the quoted reach name has
// to be cut off before the text is split.
std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(text);
    while (std::getline(in, field, ',')) fields.push_back(field);
    if (!text.empty() && text.back() == ',') fields.push_back("");
    return fields;
}

// The fields after the reach and bank: zone, species, size_class, year,
// variable, unit, mean, sd.
struct TidyRow {
    // Kept as text so that a blank field stays distinct from 0; which of zone, species and
    // sizeClass are blank tells Expected where to look.
    std::string zone, species, sizeClass, year, variable, unit, mean, sd;
};

// A reach whose name needs quoting, with a forest of two plot rows (three zones).
class TidyForestTableTest : public test::ForestTest {
protected:
    TidyForestTableTest() {
        std::filesystem::create_directories("results/stream");
        std::filesystem::create_directories("results/forest");
        // The comma and the quotes force the field into the form that the row prefixes in the
        // tests spell out: enclosed in quotes, with the inner quotes doubled.
        reach->m_Name = "Upper, \"old\" reach";
        forest->m_TotalWidth = 50.0f;
        doc->m_UseForestModel = 1;
        // An interval of 10 gives a run to year 10 two print rows, years 0 and 10. That is the
        // factor 2 in the row counts below.
        doc->m_PrintInterval = 10;
    }

    // The rows of the table after the header, which must all start with `prefix`.
    std::vector<TidyRow> Rows(const std::string& text, const std::string& prefix) {
        const std::vector<std::string> lines = test::CrlfLines(text);
        EXPECT_EQ(lines.at(0), "run,iterations,reach,bank,zone,species,size_class,year,variable,unit,mean,sd");
        std::vector<TidyRow> rows;
        for (std::size_t i = 1; i < lines.size(); ++i) {
            // rfind with position 0 can match only at the start of the line, so this is a plain
            // starts-with check.
            EXPECT_EQ(lines[i].rfind(prefix, 0), 0u) << lines[i];
            const std::vector<std::string> f = Split(lines[i].substr(prefix.size()));
            EXPECT_EQ(f.size(), 8u) << lines[i];
            // EXPECT_EQ does not stop the test, so a malformed row is dropped here before f[7]
            // could be read past the end.
            if (f.size() != 8) continue;
            rows.push_back({f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]});
        }
        return rows;
    }

    // The mean and SD that the statistics hold for a row.
    std::pair<float, float> Expected(const TidyRow& row) {
        const DataObj& s = *forest->m_pStats;
        int r = 0;
        while (r < s.PrintRows() && std::to_string(s.YearOfRow(r)) != row.year) ++r;
        const SpeciesLabels labels = SpeciesColumnLabels(*doc);
        const auto label = std::find(labels.begin(), labels.end(), row.species);
        const int species = static_cast<int>(label - labels.begin());  // 4 for "total"
        // The position of a name is the value index q in both summaries, so this order must match
        // theirs. A variable that is not listed gives q = 4 and falls through to the size-class,
        // mortality and mean DBH branches.
        const std::vector<std::string> stand = {"live_trees", "basal_area", "leaf_area", "biomass"};
        const auto q = static_cast<int>(std::find(stand.begin(), stand.end(), row.variable) - stand.begin());
        const std::vector<std::string> groups = {"all", "conifer", "deciduous"};
        const auto g = static_cast<int>(std::find(groups.begin(), groups.end(), row.species) - groups.begin());

        if (q < 4 && !row.zone.empty()) {
            const int z = std::stoi(row.zone);
            return {s.m_ShortSummary->Mean(r, z, q), s.m_ShortSummary->Sd(r, z, q)};
        }
        if (q < 4) {
            if (species < 4) return {s.m_LongSummary->Mean(r, species, q), s.m_LongSummary->Sd(r, species, q)};
            // The expected total is built from the four species, and its SD is the plain sum of
            // their SDs, not an SD calculated from the totals of the iterations.
            float mean = 0.0f, sd = 0.0f;
            for (int k = 0; k < 4; ++k) {
                mean += s.m_LongSummary->Mean(r, k, q);
                sd += s.m_LongSummary->Sd(r, k, q);
            }
            return {mean, sd};
        }
        if (!row.sizeClass.empty()) {
            const SizeClassTable* table = row.variable == "live_trees_by_dbh"   ? s.m_LiveSizeClasses.get()
                                          : row.variable == "basal_area_by_dbh" ? s.m_BasalAreaSizeClasses.get()
                                                                                : s.m_DeadSizeClasses.get();
            const int line = row.sizeClass == "total" ? kSizeClassTotalLine : std::stoi(row.sizeClass) / 10;
            // Mean and SD alternate from column 1 on: species 2 is in columns 5 and 6, and the
            // total, index 4, in columns 9 and 10.
            return {table->Cell(r, line, 1 + 2 * species), table->Cell(r, line, 2 + 2 * species)};
        }
        const int z = std::stoi(row.zone);
        if (row.variable == "mortality") return {s.m_Mortality->Mean(r, z, g), s.m_Mortality->Sd(r, z, g)};
        // The three live groups come first, then the three dead ones: deciduous is g = 2, so its
        // dead trees are at k = 5.
        const int k = g + (row.variable == "mean_dbh_dead" ? 3 : 0);
        return {s.m_MeanDbh->Mean(r, z, k), s.m_MeanDbh->Sd(r, z, k)};
    }
};

TEST_F(TidyForestTableTest, MonteCarloRowsHoldEveryValueOfTheReports) {
    ASSERT_TRUE(doc->RunMonteCarlo(3, 10));
    const std::string text = TidyForestTable(*doc, true);
    const std::vector<TidyRow> rows = Rows(text, "monte_carlo,3,\"Upper, \"\"old\"\" reach\",left,");
    // 2 print rows, 3 zones: short summary 4 values per zone, long summary 4
    // per species and total, 3 size-class tables of 22 lines x 5 columns,
    // 6 mean DBHs and 3 mortalities per zone.
    ASSERT_EQ(rows.size(), 2u * (3 * 4 + 5 * 4 + 3 * 22 * 5 + 3 * 6 + 3 * 3));

    // Counting rows by variable and unit catches what the total of 778 cannot: a missing row made
    // up for by a surplus one elsewhere, or a wrong unit.
    std::map<std::string, int> perVariable;
    for (const TidyRow& row : rows) {
        SCOPED_TRACE(row.variable + " zone " + row.zone + " species " + row.species + " class " + row.sizeClass +
                     " year " + row.year);
        ++perVariable[row.variable + " " + row.unit];
        const auto [mean, sd] = Expected(row);
        // Both sides are compared as text through the same number format, so the statistics need
        // no rounding tolerance.
        EXPECT_EQ(row.mean, CsvWriter::Number(mean));
        EXPECT_EQ(row.sd, CsvWriter::Number(sd));
    }
    EXPECT_EQ(perVariable, (std::map<std::string, int>{{"live_trees trees per ha", 2 * (3 + 5)},
                                                        {"basal_area m2/ha", 2 * (3 + 5)},
                                                        {"leaf_area m2/m2", 2 * (3 + 5)},
                                                        {"biomass t/ha", 2 * (3 + 5)},
                                                        {"live_trees_by_dbh trees per ha", 2 * 22 * 5},
                                                        {"basal_area_by_dbh m2/ha", 2 * 22 * 5},
                                                        {"dead_trees_by_dbh trees per ha", 2 * 22 * 5},
                                                        {"mean_dbh_live cm", 2 * 3 * 3},
                                                        {"mean_dbh_dead cm", 2 * 3 * 3},
                                                        {"mortality percent per year", 2 * 3 * 3}}));
    EXPECT_EQ(rows.front().year, "0");
    EXPECT_EQ(rows.back().year, "10");
}

TEST_F(TidyForestTableTest, SingleRunHasTheSummariesWithoutSds) {
    ASSERT_TRUE(doc->RunSingle(10));
    const std::vector<TidyRow> rows = Rows(TidyForestTable(*doc, false), "single,1,\"Upper, \"\"old\"\" reach\",left,");
    // Without size classes, mean DBHs and mortalities, 32 values are left for each print row, 64
    // in all.
    ASSERT_EQ(rows.size(), 2u * (3 * 4 + 5 * 4));
    for (const TidyRow& row : rows) {
        EXPECT_EQ(row.sd, "");
        EXPECT_EQ(row.mean, CsvWriter::Number(Expected(row).first));
        EXPECT_EQ(row.sizeClass, "");
        // On two booleans != is an exclusive or, so a row with both fields blank fails as well.
        EXPECT_TRUE(row.zone.empty() != row.species.empty()) << "a zone or a species, never both";
    }
}

TEST_F(TidyForestTableTest, FileThatCannotBeWrittenWarns) {
    ASSERT_TRUE(doc->RunSingle(0));
    // Drops whatever the run itself reported, so that the count of one below belongs to the writer
    // alone.
    sink.messages.clear();
    EXPECT_FALSE(WriteTidyForestTable(*doc, false, "no/such/folder/forest.csv"));
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, "Tidy table: Couldn't open file no/such/folder/forest.csv");
}

}  // namespace
}  // namespace qb
