/*
 * Tests Frame: concat_rows aligning columns by label, select_rows and copies keeping their own
 * text storage, forward_fill in both directions, and the flat-cell constructor. The helpers build
 * frames from tables of strings and read rows back through to_text, where an unset cell reads
 * "nan".
 */
#include <gtest/gtest.h>

#include "dodedir/core/frame.h"

using namespace dodedir;

namespace {
// Rows get integer labels 0 to n-1, and "<na>" leaves a cell unset.
Frame make(std::vector<Label> cols, std::vector<std::vector<std::string>> rows) {
    std::vector<Label> idx;
    for (std::size_t i = 0; i < rows.size(); ++i) idx.emplace_back(std::int64_t(i));
    Frame f(std::move(cols), std::move(idx));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            if (rows[r][c] != "<na>") f.set_text(r, c, rows[r][c]);
    return f;
}
std::vector<std::string> row_texts(const Frame& f, std::size_t r) {
    std::vector<std::string> out;
    for (std::size_t c = 0; c < f.cols(); ++c) out.push_back(to_text(f.at(r, c)));
    return out;
}
}  // namespace

// Columns appear in the order first seen across the inputs, A B C, and a row lacking a column
// reads "nan" there.
TEST(Frame, ConcatAlignsColumnsByLabelInFirstSeenOrder) {
    Frame a = make({std::string("A"), std::string("B")}, {{"a1", "b1"}});
    Frame b = make({std::string("C"), std::string("A")}, {{"c2", "a2"}});
    Frame out = concat_rows({&a, &b});
    ASSERT_EQ(out.cols(), 3u);
    EXPECT_EQ(label_text(out.columns()[2]), "C");
    EXPECT_EQ(row_texts(out, 0), (std::vector<std::string>{"a1", "b1", "nan"}));
    EXPECT_EQ(row_texts(out, 1), (std::vector<std::string>{"a2", "nan", "c2"}));
}

// Repeated labels pair by occurrence: b's single X matches a's first X, so the output has two
// columns, not three.
TEST(Frame, ConcatMatchesRepeatedLabelsByOccurrence) {
    Frame a = make({std::string("X"), std::string("X")}, {{"1", "2"}});
    Frame b = make({std::string("X")}, {{"3"}});
    Frame out = concat_rows({&a, &b});
    ASSERT_EQ(out.cols(), 2u);
    EXPECT_EQ(row_texts(out, 1), (std::vector<std::string>{"3", "nan"}));
}

// Row 0 is taken twice, and its text is still readable after frame a is destroyed.
TEST(Frame, TextsOutliveTheFrameTheyCameFrom) {
    Frame out;
    {
        Frame a = make({std::int64_t(0)}, {{"kept alive"}});
        out = a.select_rows({0, 0});
    }
    EXPECT_EQ(out.at(1, 0).as_text(), "kept alive");
}

// forward_fill(1) fills across columns and forward_fill(0) fills down rows. Column 1 is empty in
// both rows, so filling down leaves it "nan". Both calls return new frames.
TEST(Frame, ForwardFillDownAndAcross) {
    Frame f = make({std::int64_t(0), std::int64_t(1), std::int64_t(2)}, {{"a", "<na>", "b"}, {"<na>", "<na>", "c"}});
    EXPECT_EQ(row_texts(f.forward_fill(1), 0), (std::vector<std::string>{"a", "a", "b"}));
    EXPECT_EQ(row_texts(f.forward_fill(0), 1), (std::vector<std::string>{"a", "nan", "c"}));
    EXPECT_EQ(to_text(f.at(1, 0)), "nan");  // the source is untouched
}

// Writing into the copy leaves the original's text unchanged.
TEST(Frame, CopiesWriteIntoTheirOwnPool) {
    Frame a = make({std::int64_t(0)}, {{"x"}});
    Frame b = a;
    b.set_text(0, 0, "y");
    EXPECT_EQ(a.at(0, 0).as_text(), "x");
    EXPECT_EQ(b.at(0, 0).as_text(), "y");
}

// The cells fill row by row; for example cell 3 goes to (0,2) and cell 4 to (1,0). A count other
// than rows × columns (six here) throws invalid_argument.
TEST(Frame, TakesItsCellsRowByRowOnlyWhenThereIsOnePerPlace) {
    const std::vector<CellValue> six = {CellValue::integer(1), CellValue::integer(2), CellValue::integer(3),
                                        CellValue::integer(4), CellValue::integer(5), CellValue::integer(6)};
    const Frame f({Label{"a"}, Label{"b"}, Label{"c"}}, {Label{std::int64_t(0)}, Label{std::int64_t(1)}}, six);
    EXPECT_EQ(f.at(0, 2), CellValue::integer(3));
    EXPECT_EQ(f.at(1, 0), CellValue::integer(4));
    const std::vector<std::size_t> sizes = {0, 5, 7};
    for (std::size_t n : sizes) {
        EXPECT_THROW(Frame({Label{"a"}, Label{"b"}, Label{"c"}}, {Label{std::int64_t(0)}, Label{std::int64_t(1)}},
                           std::vector<CellValue>(n)),
                     std::invalid_argument)
            << n << " cells";
    }
}
