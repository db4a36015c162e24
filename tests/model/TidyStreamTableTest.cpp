/*
 * Runs a document with one reach and one log, turns its stream statistics into the tidy CSV table
 * and compares chosen lines with literal text. The fixture switches off the processes that would
 * alter the log, so the expected values follow from its dimensions alone. A single run gives raw
 * values per reach with a blank SD, while a Monte Carlo run gives pieces per 100 m with SDs and
 * further rows. The number and text formatting that the table relies on is tested separately,
 * without a document.
 */
#include "core/FenlowDoc.h"
#include "reports/CsvWriter.h"
#include "reports/TidyStreamTable.h"
#include "stream/Log.h"
#include "stream/Reach.h"

#include "TestSupport.h"


namespace qb {
namespace {

class TidyStreamTableTest : public test::ModelTest {
protected:
    TidyStreamTableTest() {
        scratch.CopyExampleSpecies();
        std::filesystem::create_directories("results/stream");
        std::filesystem::create_directories("results/forest");
        // Constructed in the body, not in the member list, because the species files must already
        // be in the working directory.
        doc = std::make_unique<CFenlowDoc>();
        doc->m_Reaches.push_back(std::make_unique<Reach>());
        Reach& reach = *doc->m_Reaches.back();
        reach.m_Name = "Upper, \"old\" reach";
        // On 50 m of reach one log counts as 1 * 100 / 50 = 2 pieces per 100 m, the mean expected
        // in the Monte Carlo test.
        reach.m_Length = 50.0f;
        reach.m_Width = 4.0f;
        doc->m_InitialLogs.push_back(std::make_unique<Log>());
        Log& log = *doc->m_InitialLogs.back();
        log.m_pReach = &reach;
        log.m_Length = 3.5f;
        log.m_TopDia = 20.0f;
        log.m_BaseDia = 25.0f;
        log.m_Position = 10.0f;
        doc->m_FallOn = doc->m_BreakageOn = doc->m_MovementOn = doc->m_DecompositionOn = 0;
    }
    test::ScratchDirectory scratch;
    std::unique_ptr<CFenlowDoc> doc;
};

TEST(CsvWriter, QuotesAndNumbers) {
    EXPECT_EQ(CsvWriter::Quote("plain"), "plain");
    EXPECT_EQ(CsvWriter::Quote("a,b"), "\"a,b\"");
    EXPECT_EQ(CsvWriter::Quote("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(CsvWriter::Quote("two\nlines"), "\"two\nlines\"");
    EXPECT_EQ(CsvWriter::Number(19.27f), "19.27");
    EXPECT_EQ(CsvWriter::Number(0.0f), "0");
    EXPECT_EQ(CsvWriter::Number(-2.5f), "-2.5");
    EXPECT_EQ(CsvWriter::Number(1e-5f), "1e-05");
    // On a machine without such a locale the check below still holds and merely repeats the first
    // number test.
    test::DecimalCommaLocale comma;
    EXPECT_EQ(CsvWriter::Number(19.27f), "19.27") << "whatever the locale";
}

TEST_F(TidyStreamTableTest, SingleRunRowsHoldTheRawValues) {
    ASSERT_TRUE(doc->RunSingle(10));
    const auto lines = test::CrlfLines(TidyStreamTable(*doc, false));
    ASSERT_EQ(lines.size(), 1u + 2 * 4) << "header, 2 rows x 4 variables";
    EXPECT_EQ(lines[0], "run,iterations,reach,year,variable,unit,mean,sd");
    EXPECT_EQ(lines[1], "single,1,\"Upper, \"\"old\"\" reach\",0,NuChLog,pieces per reach,1,");
    EXPECT_EQ(lines[3], "single,1,\"Upper, \"\"old\"\" reach\",0,ChanVol,m3 per reach," +
                            CsvWriter::Number(FrustumVolume(20, 25, 3.5f)) + ",");
    // The 45 characters end just after "m3", so the rest of the unit and the value are left open.
    EXPECT_EQ(lines[8].substr(0, 45), "single,1,\"Upper, \"\"old\"\" reach\",10,Tot_Vol,m3");
}

TEST_F(TidyStreamTableTest, MonteCarloRowsHoldMeansSdsAndSummaries) {
    ASSERT_TRUE(doc->RunMonteCarlo(2, 10));
    const auto lines = test::CrlfLines(TidyStreamTable(*doc, true));
    // 2 rows x 4 variables, breakage and movement 2 rows each, 2 rows x 22 length values.
    ASSERT_EQ(lines.size(), 1u + 8 + 4 + 44);
    EXPECT_EQ(lines[1], "monte_carlo,2,\"Upper, \"\"old\"\" reach\",0,NuChLog,pieces per 100 m,2,0");
    EXPECT_EQ(lines[9], "monte_carlo,2,\"Upper, \"\"old\"\" reach\",0,breakage,percent of pieces in the channel,0,0");
    EXPECT_EQ(lines[13], "monte_carlo,2,\"Upper, \"\"old\"\" reach\",0,lsc1,pieces per 100 m,0,0");
    EXPECT_EQ(lines[15], "monte_carlo,2,\"Upper, \"\"old\"\" reach\",0,lsc3,pieces per 100 m,2,0");
    EXPECT_EQ(lines[34], "monte_carlo,2,\"Upper, \"\"old\"\" reach\",0,total,pieces per 100 m,2,");
}

}  // namespace
}  // namespace qb
