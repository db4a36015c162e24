#include "core/FenlowDoc.h"
#include "reports/RunResults.h"
#include "reports/TMatrix.h"
#include "stream/Log.h"
#include "stream/Reach.h"

#include "TestSupport.h"

#include <cmath>

namespace qb {
namespace {

class ResultTablesTest : public test::ModelTest {
protected:
    test::ScratchDirectory scratch;
    bool copied = (scratch.CopyExampleSpecies(), true);
    CFenlowDoc doc;

    Reach& AddReach(const std::string& name, float length) {
        doc.m_Reaches.push_back(std::make_unique<Reach>());
        doc.m_Reaches.back()->m_Name = name;
        doc.m_Reaches.back()->m_Length = length;
        doc.m_Reaches.back()->m_Width = 5.0f;
        return *doc.m_Reaches.back();
    }
    Log& AddRunLog(Reach& reach, float volume, float channelVolume, float baseOut, float topOut) {
        doc.m_RunLogs.push_back(std::make_unique<Log>());
        Log& log = *doc.m_RunLogs.back();
        log.m_pReach = &reach;
        log.m_Length = 8.0f;
        log.m_Volume = volume;
        log.m_ChannelVolume = channelVolume;
        log.m_BaseOutLength = baseOut;
        log.m_TopOutLength = topOut;
        return log;
    }
    std::vector<float> Row(const TMatrix& m, std::uint32_t row) {
        std::vector<float> values;
        for (std::uint32_t c = 0; c < m.ColumnCount(); ++c) values.push_back(m.Get(row, c));
        return values;
    }
};

TEST_F(ResultTablesTest, RunTablesHaveTheActiveVariablesAsColumns) {
    AddReach("Upper Alder", 200.0f);
    doc.m_Years = 25;
    CreateRunResultTables(doc);
    ASSERT_EQ(doc.m_RunResults.size(), 1u);
    const TMatrix& table = *doc.m_RunResults[0];
    EXPECT_EQ(table.m_Title, "Reach Upper Alder");
    EXPECT_EQ(table.RowCount(), 4u);
    const std::vector<std::string> labels = {"Time", "NuChLog", "NuToLog", "ChanVol", "Tot_Vol"};
    ASSERT_EQ(table.ColumnCount(), labels.size());
    for (std::uint32_t c = 0; c < labels.size(); ++c) EXPECT_EQ(*table.GetColumnLabel(c), labels[c]);

    for (ResultVariable& v : doc.m_ResultVariables) v.m_On = 0;
    CreateRunResultTables(doc);
    EXPECT_TRUE(doc.m_RunResults.empty()) << "no variable on: no table";
    CollectOutput(doc, 0, 0);  // and nothing to collect into
}

TEST_F(ResultTablesTest, CollectOutputCountsTheLogsInPlayOfEachReach) {
    Reach& a = AddReach("A", 100.0f);
    Reach& b = AddReach("B", 100.0f);
    doc.m_Years = 10;
    CreateRunResultTables(doc);
    AddRunLog(a, 1.0f, 1.0f, 0.0f, 0.0f);
    AddRunLog(a, 2.0f, 1.5f, 0.005f, 0.0f);  // counts as lying in the channel
    AddRunLog(a, 4.0f, 3.0f, 1.0f, 0.0f);    // bridging the bank: its channel part counts in the volume only
    AddRunLog(a, 8.0f, 8.0f, 0.0f, 0.0f).m_InPlay = false;

    CollectOutput(doc, 10, 1);
    EXPECT_EQ(Row(*doc.m_RunResults[0], 1), (std::vector<float>{10, 2, 3, 5.5f, 7}));
    EXPECT_EQ(Row(*doc.m_RunResults[1], 1), (std::vector<float>{10, 0, 0, 0, 0})) << "a reach without logs";
    (void)b;
}

// "NuChLog" counts logs whose out lengths both lie below 0.01 m; the 32-bit
// 0.01f is 0.0099999998 m, below it.
TEST_F(ResultTablesTest, InChannelCountComparesOutLengthsWithOneCentimetre) {
    const float above = std::nextafter(0.01f, 1.0f);
    const struct {
        float baseOut, topOut;
        int counted;
    } cases[] = {{0.0f, 0.0f, 1}, {0.005f, 0.0f, 1}, {0.01f, 0.0f, 1}, {0.0f, 0.01f, 1},
                 {above, 0.0f, 0}, {0.0f, above, 0}, {0.02f, 0.0f, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.baseOut << " / " << c.topOut);
        doc.m_Reaches.clear();
        doc.m_RunLogs.clear();
        Reach& a = AddReach("A", 100.0f);
        AddRunLog(a, 1.0f, 1.0f, c.baseOut, c.topOut);
        EXPECT_EQ(GatherLogCounts(doc, a).channelCount, c.counted);
        EXPECT_EQ(GatherLogCounts(doc, a).totalCount, 1);
    }
}

TEST_F(ResultTablesTest, ChangeRatesCompareWithThePreviousCollection) {
    Reach& a = AddReach("A", 100.0f);
    doc.m_PrintInterval = 10;
    AddRunLog(a, 2.0f, 2.0f, 0.0f, 0.0f);
    AddRunLog(a, 2.0f, 1.0f, 0.005f, 0.0f);  // not exactly 0: not in the rate's channel count

    ChangeRates first = GatherChangeRates(doc, a);
    EXPECT_FLOAT_EQ(first.channelCount, 10.0f) << "(1 - 0) x 100 / 10: previous 0 divides by the interval";
    EXPECT_FLOAT_EQ(first.totalCount, 20.0f);
    EXPECT_FLOAT_EQ(first.channelVolume, 30.0f) << "3 m3 in the channel, the bridging log's part included";
    EXPECT_FLOAT_EQ(first.totalVolume, 40.0f);
    EXPECT_EQ(a.m_PrevChanCount, 1);
    EXPECT_EQ(a.m_PrevTotalCount, 2);

    AddRunLog(a, 4.0f, 4.0f, 0.0f, 0.0f);
    ChangeRates second = GatherChangeRates(doc, a);
    EXPECT_FLOAT_EQ(second.channelCount, 10.0f) << "(2 - 1) x 100 / (1 x 10)";
    EXPECT_FLOAT_EQ(second.totalCount, 5.0f);
    EXPECT_FLOAT_EQ(second.totalVolume, 10.0f) << "(8 - 4) x 100 / (4 x 10)";
}

TEST_F(ResultTablesTest, AnInvalidVariableIsReportedAndSkipped) {
    AddReach("A", 100.0f);
    doc.m_Years = 10;
    doc.m_ResultVariables[1].m_Id = 9;
    CreateRunResultTables(doc);
    CollectOutput(doc, 0, 0);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, "Invalid variable reference in CFenlowDoc::CollectOutput()");
    EXPECT_EQ(sink.messages[0].caption, "Error");
}

TEST_F(ResultTablesTest, MonteCarloTablesHoldMeansAndSdsPerHundredMetres) {
    Reach& a = AddReach("A", 200.0f);
    Reach& empty = AddReach("Zero", 0.0f);
    doc.m_Years = 10;
    doc.m_Iterations = 3;
    CreateMonteCarloTables(doc);
    EXPECT_EQ(doc.m_PrintRowCount, 2);
    ASSERT_EQ(doc.m_MonteCarloResults.size(), 2u);
    EXPECT_EQ(*doc.m_MonteCarloResults[0]->GetColumnLabel(1), "NuChLog:m");
    EXPECT_EQ(*doc.m_MonteCarloResults[0]->GetColumnLabel(2), "NuChLog:s");
    EXPECT_EQ(doc.m_MonteCarloResults[0]->ColumnCount(), 9u);

    // Iterations with 1, 2 and 3 logs in reach A at year 10.
    for (int i = 0; i < 3; ++i) {
        doc.m_RunLogs.clear();
        CreateRunResultTables(doc);
        CollectOutput(doc, 0, 0);
        for (int k = 0; k <= i; ++k) {
            AddRunLog(a, 1.0f, 1.0f, 0.0f, 0.0f);
            AddRunLog(empty, 1.0f, 1.0f, 0.0f, 0.0f);
        }
        CollectOutput(doc, 10, 1);
        AccumulateIteration(doc, i);
    }
    FinishMonteCarloTables(doc, 3);

    const TMatrix& m = *doc.m_MonteCarloResults[0];
    EXPECT_EQ(m.Get(1, 0), 10.0f);
    EXPECT_FLOAT_EQ(m.Get(1, 1), 1.0f) << "mean of 0.5, 1, 1.5 logs per 100 m";
    EXPECT_FLOAT_EQ(m.Get(1, 2), 0.5f) << "sample SD";
    EXPECT_EQ(m.Get(0, 1), 0.0f);
    EXPECT_EQ(m.Get(0, 2), 0.0f);

    const TMatrix& zero = *doc.m_MonteCarloResults[1];
    EXPECT_EQ(zero.Get(1, 0), 10.0f) << "the time column is still filled";
    for (std::uint32_t c = 1; c < 9; ++c) EXPECT_EQ(zero.Get(1, c), 0.0f) << "a reach of length 0";
}

TEST_F(ResultTablesTest, OneIterationOrIdenticalIterationsGiveSdZero) {
    Reach& a = AddReach("A", 212.0f);
    doc.m_Years = 0;
    for (int iterations : {1, 50, 250}) {
        SCOPED_TRACE(iterations);
        CreateMonteCarloTables(doc);
        doc.m_RunLogs.clear();
        for (int k = 0; k < 7; ++k) AddRunLog(a, 0.37f, 0.37f, 0.0f, 0.0f);
        for (int i = 0; i < iterations; ++i) {
            CreateRunResultTables(doc);
            CollectOutput(doc, 0, 0);
            AccumulateIteration(doc, i);
        }
        FinishMonteCarloTables(doc, iterations);
        const TMatrix& m = *doc.m_MonteCarloResults[0];
        EXPECT_FLOAT_EQ(m.Get(0, 1), 7.0f * 100.0f / 212.0f);
        for (std::uint32_t k = 1; k <= 4; ++k) EXPECT_EQ(m.Get(0, 2 * k), 0.0f) << "column " << 2 * k;
    }
}

TEST(RunningMean, MeansAndSdsOverIterations) {
    RunningMean one;
    one.Add(5.0);
    EXPECT_EQ(one.mean, 5.0);
    EXPECT_EQ(TableSd(one), 0.0f) << "one iteration";

    RunningMean three;
    for (double x : {1.0, 2.0, 3.0}) three.Add(x);
    EXPECT_DOUBLE_EQ(three.mean, 2.0);
    EXPECT_FLOAT_EQ(TableSd(three), 1.0f);
    EXPECT_DOUBLE_EQ(three.Sum(), 6.0);
    EXPECT_DOUBLE_EQ(three.SumOfSquares(), 14.0);

    // Fifty identical iterations of 99.9: from 32-bit sums and sums of
    // squares the SD would be about 0.08; here it is exactly 0.
    RunningMean same;
    for (int i = 0; i < 50; ++i) same.Add(99.9f);
    EXPECT_EQ(same.m2, 0.0);
    EXPECT_EQ(TableSd(same), 0.0f);
    EXPECT_EQ(static_cast<float>(same.mean), 99.9f);

    RunningMean close;
    close.Add(2.0);
    close.Add(2.0000001);
    EXPECT_EQ(TableSd(close), 0.0f) << "below 0.001";
}

}  // namespace
}  // namespace qb
