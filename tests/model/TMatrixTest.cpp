/*
 * Checks the result table that the reports are built on: its cells, column labels, column ranges
 * and text output. Most tests start from the Numbered table, whose values show their own row and
 * column, and read refusals from return values or from the messages in the fixture's sink. The
 * writing tests compare whole files, so the width and rounding of a cell are part of what they
 * fix.
 */
#include "reports/TMatrix.h"

#include "TestSupport.h"

#include <cstdio>

namespace qb {
namespace {

class TMatrixTest : public test::ModelTest {
protected:
    // A 3-column, 4-row table whose cell (r, c) holds 10 r + c.
    static TMatrix Numbered() {
        // The argument order varies: the constructor takes columns then rows and Set takes column
        // then row, but Get takes row then column. Row 2, column 1 holds 21.
        TMatrix m(3, 4);
        for (std::uint32_t r = 0; r < 4; ++r)
            for (std::uint32_t c = 0; c < 3; ++c) m.Set(c, r, static_cast<float>(10 * r + c));
        return m;
    }
    std::string LastMessage() const { return sink.messages.empty() ? "" : sink.messages.back().text; }
};

TEST_F(TMatrixTest, NewTableHasLabelsNoneAndAnEmptyTitle) {
    TMatrix m(5, 2);
    EXPECT_EQ(m.ColumnCount(), 5u);
    EXPECT_EQ(m.RowCount(), 2u);
    EXPECT_EQ(m.m_Title, "");
    for (std::uint32_t c = 0; c < 5; ++c) EXPECT_EQ(*m.GetColumnLabel(c), "NONE");
    EXPECT_EQ(m.GetColumnLabel(5), nullptr);
}

TEST_F(TMatrixTest, OutOfRangeAccessIsReportedAndClamped) {
    TMatrix m = Numbered();
    EXPECT_EQ(m.Get(4, 0), 30.0f) << "row = rows gives the last row";
    EXPECT_EQ(LastMessage(), "row out of bounds in TMatrix::Get()");
    EXPECT_EQ(m.Get(1, 3), 12.0f) << "column = columns gives the last column";
    EXPECT_EQ(LastMessage(), "col out of bounds in TMatrix::Get()");
    ASSERT_EQ(sink.messages.size(), 2u);
    EXPECT_EQ(sink.messages[0].caption, "Error");

    // Get falls back to the nearest cell, but Set with a bad index must write nothing, so every
    // cell is compared with this copy.
    const TMatrix before = m;
    m.Set(3, 0, 99.0f);
    EXPECT_EQ(LastMessage(), "col out of bounds in TMatrix::Get()");
    m.Set(0, 4, 99.0f);
    EXPECT_EQ(LastMessage(), "row out of bounds in TMatrix::Get()");
    for (std::uint32_t r = 0; r < 4; ++r)
        for (std::uint32_t c = 0; c < 3; ++c) EXPECT_EQ(m.Get(r, c), before.Get(r, c));
    EXPECT_EQ(sink.messages.size(), 4u);
}

TEST_F(TMatrixTest, SetRowFillsAtMostTheColumns) {
    TMatrix m = Numbered();
    const float values[] = {7.0f, 8.0f, 9.0f, 10.0f};
    // Four values do not fit three columns, and the row is refused as a whole rather than cut
    // short. Row 4, one past the last, is refused as well.
    EXPECT_EQ(m.SetRow(values, 2, 4), 0);
    EXPECT_EQ(m.Get(2, 0), 20.0f);
    EXPECT_EQ(m.SetRow(values, 4, 1), 0);
    EXPECT_EQ(m.SetRow(values, 2, 3), 1);
    EXPECT_EQ(m.Get(2, 0), 7.0f);
    EXPECT_EQ(m.Get(2, 2), 9.0f);
    EXPECT_TRUE(sink.messages.empty()) << "refusals are silent";
}

TEST_F(TMatrixTest, ColumnLabels) {
    TMatrix m(3, 1);
    EXPECT_EQ(m.SetColumnLabel(2, "Tot_Vol"), 3);
    EXPECT_EQ(*m.GetColumnLabel(2), "Tot_Vol");
    // A table does not grow through its labels: an index past the last column returns 65535 and
    // stores nothing.
    EXPECT_EQ(m.SetColumnLabel(3, "x"), 65535);
    EXPECT_EQ(m.GetColumnLabel(3), nullptr);
}

TEST_F(TMatrixTest, LabelListPadsWhenSetPastTheEnd) {
    LabelList list;
    list.Append("a");
    EXPECT_EQ(list.SetAt(0, "b"), 1);
    // The label is stored although the result is 0; a result of 1 means that an existing label was
    // replaced. Indices 1 and 2 are filled with empty labels.
    EXPECT_EQ(list.SetAt(3, "d"), 0);
    ASSERT_EQ(list.Count(), 4u);
    EXPECT_EQ(*list.Get(0), "b");
    EXPECT_EQ(*list.Get(1), "");
    EXPECT_EQ(*list.Get(3), "d");
    EXPECT_EQ(list.Get(4), nullptr);
}

TEST_F(TMatrixTest, ColumnRange) {
    TMatrix m = Numbered();
    m.Set(1, 3, -5.0f);
    float lo = 1, hi = 1;
    // Column 1 now holds 1, 11, 21 and -5, so the range runs from -5 to 21.
    EXPECT_EQ(m.GetColumnRange(1, 1, lo, hi), 1);
    EXPECT_EQ(lo, -5.0f);
    EXPECT_EQ(hi, 21.0f);
    // A refused column or row sets both outputs to 0 instead of leaving the old values in them.
    EXPECT_EQ(m.GetColumnRange(3, 0, lo, hi), 0);
    EXPECT_EQ(lo, 0.0f);
    EXPECT_EQ(hi, 0.0f);
    EXPECT_EQ(m.GetColumnRange(0, 4, lo, hi), 0);

    TMatrix one(1, 1);
    one.Set(0, 0, 3.5f);
    EXPECT_EQ(one.GetColumnRange(0, 0, lo, hi), 1);
    EXPECT_EQ(lo, 3.5f);
    EXPECT_EQ(hi, 3.5f);

    TMatrix none(2, 0);
    EXPECT_EQ(none.GetColumnRange(0, 0, lo, hi), 0);
}

TEST_F(TMatrixTest, CellsAreWrittenAsPrintfWould) {
    // Four significant digits in a width of 12, in the shorter of fixed and exponent form:
    // 1234.5678 rounds to 1235, while 99999.5 rounds up to 1e+05. The loop checks each text
    // against the literal and against snprintf.
    const std::vector<std::pair<float, std::string>> cases = {
        {1234.5678f, "        1235"}, {0.5f, "         0.5"}, {0.0f, "           0"},
        {-2.25f, "       -2.25"},    {1e-5f, "       1e-05"}, {123456.0f, "   1.235e+05"},
        {12.0f, "          12"},     {0.1f, "         0.1"}, {99999.5f, "       1e+05"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(value);
        EXPECT_EQ(FormatCell(value), text);
        char expected[64];
        std::snprintf(expected, sizeof expected, "%12.4g", static_cast<double>(value));
        EXPECT_EQ(FormatCell(value), expected);
    }
    EXPECT_EQ(FormatLabel("Time"), "        Time");
    EXPECT_EQ(FormatLabel("AVeryLongLabel!"), "AVeryLongLabel!") << "wide labels are kept whole";
}

TEST_F(TMatrixTest, WritesAHeaderAndOneLinePerRow) {
    test::ScratchDirectory scratch;
    TMatrix m(2, 3);
    m.SetColumnLabel(0, "Time");
    m.SetColumnLabel(1, "NuChLog");
    const float rows[3][2] = {{0, 12}, {10, 1234.5678f}, {20, 0.5f}};
    for (std::uint32_t r = 0; r < 3; ++r) m.SetRow(rows[r], r, 2);

    // The result counts the data rows, without the header line.
    EXPECT_EQ(m.WriteToFile("table.out"), 3u);
    EXPECT_EQ(test::FileText("table.out"),
              "        Time     NuChLog\n"
              "           0          12\n"
              "          10        1235\n"
              "          20         0.5\n");
    EXPECT_TRUE(sink.messages.empty());
}

TEST_F(TMatrixTest, WriterIgnoresADecimalCommaLocale) {
    test::ScratchDirectory scratch;
    test::DecimalCommaLocale comma;
    if (!comma.active()) GTEST_SKIP() << "no decimal-comma locale on this machine";
    // The probe shows that printf output really has a comma now; otherwise the checks below would
    // pass without testing anything.
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    ASSERT_STREQ(probe, "0,5") << "the locale is really active";

    TMatrix m(1, 1);
    m.Set(0, 0, 0.5f);
    EXPECT_EQ(FormatCell(2.25f), "        2.25");
    ASSERT_EQ(m.WriteToFile("comma.out"), 1u);
    EXPECT_EQ(test::FileText("comma.out"), "        NONE\n         0.5\n");
}

TEST_F(TMatrixTest, UnwritableFileIsReportedAndWritesNothing) {
    test::ScratchDirectory scratch;
    TMatrix m(1, 2);
    EXPECT_EQ(m.WriteToFile("no/such/dir/t.out"), 0u);
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.messages[0].text, "DataObj: Couldn't open file no/such/dir/t.out");
    EXPECT_EQ(sink.messages[0].caption, "Warning");
}

}  // namespace
}  // namespace qb
