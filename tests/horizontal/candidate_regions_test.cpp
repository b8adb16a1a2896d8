/*
 * Tests the steps of candidate-region detection: cell type codes, entropies, the density map, the
 * numeric core and its fallbacks, separator runs, segmentation and its refinement, segment
 * validity, and detect_candidate_regions as a whole. make_types takes one code letter per cell (X
 * empty, D, N, T), and make_values takes rows of values where nullptr is empty. A Rectangle is
 * {first row, end row, first column, end column} with the ends excluded; for example {0, 3, 0, 3}
 * covers rows and columns 0 to 2.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "dodedir/horizontal/detection/candidate_regions.h"
#include "sheet_builder.h"

using namespace dodedir;
using namespace dodedir::detection;
using namespace dodedir::detection::testing;

namespace {

// Steps 5 to 8 of stage 1 on a value grid: separators, segments, column split, joining.
std::vector<Rectangle> refined_segments(const ValueGrid& v) {
    // Runs the steps in the detection order, so a refinement test sees the segments exactly as
    // detection would build them.
    const TypeGrid g = build_type_grid(v);
    // 2 is the shortest run of empty rows and 1 the shortest run of empty columns that count as
    // separators.
    const auto [er, ec] = detect_empty_separators(g, 2, 1);
    auto segs = segment_by_separators(g.rows, g.cols, er, ec);
    segs = split_segments_by_columns(segs, g, 1);
    return refine_segments_by_pattern(segs, g, v);
}

// Empty cells, a dash and a time read as X. The year 2021, "Q1 2021" and a date read as D. Other
// numbers and booleans read as N, and "1,234" given as text stays T.
TEST(CellType, Codes) {
    struct Case {
        CellValue v;
        char code;
    };
    const Case cases[] = {
        {CellValue::missing(), 'X'},          {CellValue::text(" - "), 'X'},     {CellValue::time(9, 0, 0), 'X'},
        {CellValue::integer(2021), 'D'},      {CellValue::text("Q1 2021"), 'D'}, {CellValue::date(2021, 1, 1), 'D'},
        {CellValue::integer(5), 'N'},         {CellValue::real(1.5), 'N'},       {CellValue::boolean(false), 'N'},
        {CellValue::text("1,234"), 'T'},      {CellValue::text("Revenue"), 'T'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(to_text(c.v));
        EXPECT_EQ(identify_cell_type(c.v), c.code);
    }
}

// Base-2 Shannon entropy over the non-X codes. For T,N,N it is -(1/3·log2 1/3 + 2/3·log2 2/3) ≈
// 0.918. An all-X row gives 0, and column 0 (T, X, N) gives 1.
TEST(Entropy, ShannonOverNonEmptyCodes) {
    EXPECT_DOUBLE_EQ(compute_entropy({'X', 'X'}), 0.0);
    EXPECT_DOUBLE_EQ(compute_entropy({'T', 'T', 'X'}), 0.0);
    EXPECT_NEAR(compute_entropy({'T', 'N', 'N', 'X'}), 0.9182958340544896, 1e-12);
    EXPECT_NEAR(compute_entropy({'T', 'N', 'D'}), std::log2(3.0), 1e-12);
    const TypeGrid g = make_types({"TN", "XX", "NN"});
    EXPECT_EQ(compute_row_entropy(g), (std::vector<double>{1.0, 0.0, 0.0}));
    const auto cols = compute_col_entropy(g);
    ASSERT_EQ(cols.size(), 2u);
    EXPECT_DOUBLE_EQ(cols[0], 1.0);
    EXPECT_DOUBLE_EQ(cols[1], 0.0);
}

// Each block's value is its share of N or D cells among its non-empty cells. The upper block has 2
// N of 6 filled cells. The lower block has 4 N and 1 D among 5 filled cells, giving 1.0.
TEST(DensityMap, OddLastRowAndColumnJoinTheLastBlock) {
    // 5 x 3: two block rows (rows 0-1 and 2-4), one block column (all three columns).
    const TypeGrid g = make_types({"NNT", "TTT", "NNN", "NXX", "XXD"});
    const Grid<double> m = compute_density_map(g);
    ASSERT_EQ(m.rows, 2);
    ASSERT_EQ(m.cols, 1);
    EXPECT_DOUBLE_EQ(m.at(0, 0), 2.0 / 6.0);
    EXPECT_DOUBLE_EQ(m.at(1, 0), 1.0);
    const Grid<double> single = compute_density_map(make_types({"N"}));
    ASSERT_EQ(single.rows, 1);
    EXPECT_DOUBLE_EQ(single.at(0, 0), 1.0);
}

TEST(NumericCore, BridgesUpToTwoWeakRows) {
    // Row ratios 0.8, 0.2, 0.2, 0.9 (ten columns): all four rows.
    const TypeGrid bridged = make_types({"TTNNNNNNNN", "TTTTTTTTNN", "TTTTTTTTNN", "TNNNNNNNNN"});
    EXPECT_EQ(find_numeric_core(bridged, 0.5), (Rectangle{0, 4, 2, 10}));
    // 0.8, 0.2, 0.2, 0.2, 0.9: the third weak row ends the core after the first row.
    const TypeGrid ended = make_types({"TTNNNNNNNN", "TTTTTTTTNN", "TTTTTTTTNN", "TTTTTTTTNN", "TNNNNNNNNN"});
    EXPECT_EQ(find_numeric_core(ended, 0.5), (Rectangle{0, 1, 2, 10}));
}

// choose_data_core retries at 0.25, where row 1 ("TTTN") qualifies. Without numbers it falls back
// to the box of the non-empty cells. When a number row exists, the box runs from the first to the
// last number row (1 to 3) across the filled columns. An empty grid gives the whole grid.
TEST(NumericCore, FallsBackToQuarterThenAnyData) {
    // No row reaches 0.5 but one reaches 0.25.
    const TypeGrid weak = make_types({"TTTT", "TTTN", "TTTT"});
    EXPECT_EQ(find_numeric_core(weak, 0.5), std::nullopt);
    EXPECT_EQ(choose_data_core(weak), (Rectangle{1, 2, 3, 4}));
    // All text: no core at all; the any-data region covers the non-empty rows and columns.
    const TypeGrid text = make_types({"XXXX", "XTTX", "XTXX", "XXXX"});
    EXPECT_EQ(find_numeric_core(text, 0.5), std::nullopt);
    EXPECT_EQ(find_numeric_core(text, 0.25), std::nullopt);
    EXPECT_EQ(choose_data_core(text), (Rectangle{1, 3, 1, 3}));
    // Few numbers below text: the region runs over the rows holding numbers only.
    const TypeGrid sparse = make_types({"TTTTTTTTT", "TTTTTTTTN", "TTTTTTTTT", "TNTTTTTTT", "TTTTTTTTT"});
    EXPECT_EQ(choose_data_core(sparse), (Rectangle{1, 4, 0, 9}));
    EXPECT_EQ(choose_data_core(make_types({"XX", "XX"})), (Rectangle{0, 2, 0, 2}));
}

// Row 1 is a run of one empty row, so a minimum of 2 drops it and keeps rows 3 and 4. The empty
// columns 1 and 3 are not adjacent, so a minimum of 2 keeps neither.
TEST(Separators, RunsShorterThanTheMinimumAreIgnored) {
    const TypeGrid g = make_types({"TXNX", "XXXX", "NXNX", "XXXX", "XXXX", "TXTX"});
    const auto [rows2, cols1] = detect_empty_separators(g, 2, 1);
    EXPECT_EQ(rows2, (std::vector<int>{3, 4}));
    EXPECT_EQ(cols1, (std::vector<int>{1, 3}));
    const auto [rows1, cols2] = detect_empty_separators(g, 1, 2);
    EXPECT_EQ(rows1, (std::vector<int>{1, 3, 4}));
    EXPECT_TRUE(cols2.empty());
}

// Segments are the bands between separator runs, crossed with the column bands and listed band by
// band from the top. A run at an edge produces no empty segment.
TEST(Segmentation, CutsAtSeparatorRuns) {
    struct Case {
        int rows, cols;
        std::vector<int> er, ec;
        std::vector<Rectangle> segments;
    };
    const Case cases[] = {
        {6, 3, {3, 4}, {}, {{0, 3, 0, 3}, {5, 6, 0, 3}}},
        {5, 3, {0, 1}, {}, {{2, 5, 0, 3}}},                      // leading separator skipped
        {5, 3, {3, 4}, {}, {{0, 3, 0, 3}}},                      // trailing separator leaves nothing
        {3, 5, {}, {2}, {{0, 3, 0, 2}, {0, 3, 3, 5}}},
        {7, 5, {2, 3}, {1}, {{0, 2, 0, 1}, {0, 2, 2, 5}, {4, 7, 0, 1}, {4, 7, 2, 5}}},  // row bands outer
    };
    for (const Case& c : cases) EXPECT_EQ(segment_by_separators(c.rows, c.cols, c.er, c.ec), c.segments);
}

// The empty column B is reported, but column A alone is too narrow to be valid, so the whole grid
// stays one segment.
TEST(Segmentation, LabelColumnAloneIsNoTable) {
    // Labels in A, B empty, numbers in C..F: one valid segment, so the whole grid.
    const ValueGrid v = make_values({{"Cash", nullptr, 1, 2, 3, 4},
                                     {"Debt", nullptr, 5, 6, 7, 8},
                                     {"Equity", nullptr, 9, 10, 11, 12}});
    const CandidateRegions cr = detect_candidate_regions(v);
    EXPECT_EQ(cr.empty_cols, (std::vector<int>{1}));
    EXPECT_EQ(cr.segments, (std::vector<Rectangle>{{0, 3, 0, 6}}));
}

// The title row is a one-row block and yields no segment. The table rows are split at their empty
// column C, even though the title's "note" keeps column C out of empty_cols.
TEST(Segmentation, SideBySideTablesBelowATitleRow) {
    const ValueGrid v = make_values({{"Report", nullptr, "note", nullptr, nullptr},
                                     {},
                                     {},
                                     {"Assets", 1, nullptr, "Liabilities", 5},
                                     {"Cash", 2, nullptr, "Debt", 6},
                                     {"Stock", 3, nullptr, "Equity", 7},
                                     {"Total", 6, nullptr, "Total", 18}});
    const CandidateRegions cr = detect_candidate_regions(v);
    EXPECT_TRUE(cr.empty_cols.empty());
    EXPECT_EQ(cr.segments, (std::vector<Rectangle>{{3, 7, 0, 2}, {3, 7, 3, 5}}));
}

// With two empty rows, refinement joins the lower section to the upper one (rows 0 to 8). With
// three, both stages keep them apart, the lower one at rows 7 to 9.
TEST(Segmentation, StackedSectionsAreJoined) {
    const Rows upper = {{"Cash from operations", 100, 200},
                        {"Receipts", 10, 20},
                        {"Payments", 5, 6},
                        {"Total operating", 115, 226}};
    const Rows lower = {{"Net cash from financing activities", 50, nullptr},
                        {"Loans", 1, 2},
                        {"Repayments", 3, 4}};
    struct Case {
        int gap;
        std::vector<Rectangle> refined;
        std::vector<Rectangle> segments;
    };
    const Case cases[] = {
        {2, {{0, 9, 0, 3}}, {{0, 9, 0, 3}}},
        {3, {{0, 4, 0, 3}, {7, 10, 0, 3}}, {{0, 4, 0, 3}, {7, 10, 0, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gap);
        Rows rows = upper;
        for (int k = 0; k < c.gap; ++k) rows.push_back({nullptr, nullptr, nullptr});
        rows.insert(rows.end(), lower.begin(), lower.end());
        const ValueGrid v = make_values(rows);
        EXPECT_EQ(refined_segments(v), c.refined);
        EXPECT_EQ(detect_candidate_regions(v).segments, c.segments);
    }
}

// Identical blocks are not joined on similarity alone. Changing only the first row to Tax makes
// the signatures differ, and the sections are joined across the gap.
TEST(Segmentation, SameHeaderSignatureWithoutSectionStaysApart) {
    // Equal patterns and equal first rows: similarity 1.0 but nothing else asks for a join.
    const ValueGrid v = make_values({{"Cash", 100, 200},
                                     {"Loans", 1, 2},
                                     {"Debt", 3, 4},
                                     {},
                                     {},
                                     {"Cash", 100, 200},
                                     {"Loans", 1, 2},
                                     {"Debt", 3, 4}});
    EXPECT_EQ(refined_segments(v), (std::vector<Rectangle>{{0, 3, 0, 3}, {5, 8, 0, 3}}));
    // A different first row makes the signatures differ, and similar sections join.
    const ValueGrid w = make_values({{"Cash", 100, 200},
                                     {"Loans", 1, 2},
                                     {"Debt", 3, 4},
                                     {},
                                     {},
                                     {"Tax", 100, 200},
                                     {"Loans", 1, 2},
                                     {"Debt", 3, 4}});
    EXPECT_EQ(refined_segments(w), (std::vector<Rectangle>{{0, 8, 0, 3}}));
}

// A two-row title over the table's two columns joins it. A title that leaves column B empty is cut
// to column A and stays apart from the table at rows 4 to 7.
TEST(Segmentation, TitleBlockJoinsItsTableOnlyOverTheSameColumns) {
    const Rows table = {{}, {}, {"Item", "Amount"}, {"Cash", 10}, {"Debt", 20}, {"Tax", 5}};
    Rows titled = {{"Cash Flow Statement", "USD"}, {"For the year", nullptr}};
    titled.insert(titled.end(), table.begin(), table.end());
    EXPECT_EQ(refined_segments(make_values(titled)), (std::vector<Rectangle>{{0, 8, 0, 2}}));
    // A block leaving column B empty is cut to column A and never joined.
    Rows narrow = {{"Cash Flow Statement", nullptr}, {"For the year", nullptr}};
    narrow.insert(narrow.end(), table.begin(), table.end());
    EXPECT_EQ(refined_segments(make_values(narrow)), (std::vector<Rectangle>{{0, 2, 0, 1}, {4, 8, 0, 2}}));
}

// A valid segment needs at least 3 rows, 2 columns and 3 non-empty cells. Columns 1 and 2 over all
// rows hold N, N and N, so they pass. Rows 0 to 2 over two columns hold only T and N, so they
// fail.
TEST(Segmentation, ValidityNeedsThreeRowsTwoColumnsThreeCells) {
    const TypeGrid g = make_types({"TNX", "XXX", "XXX", "NNN"});
    struct Case {
        Rectangle r;
        bool valid;
    };
    const Case cases[] = {
        {{0, 4, 0, 3}, true}, {{0, 2, 0, 3}, false}, {{0, 4, 0, 1}, false}, {{0, 3, 0, 2}, false},  // 2 cells
        {{0, 4, 1, 3}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(is_valid_table_segment(c.r, g), c.valid);
}

// Rows 0 to 1 and row 3 are mostly text, so they become header candidates. The data core is rows 2
// to 4 and columns 1 to 2. There is one entropy per row and one per column.
TEST(CandidateRegions, SingleTableIsOneSegmentAndTextRowsAreHeaderCandidates) {
    const ValueGrid v = make_values({{"Balance", nullptr, nullptr},
                                     {"Item", "Note", "Amount"},
                                     {"Cash", 1, 5},
                                     {"Debt", "a", "b"},
                                     {"Tax", 2, 3}});
    const CandidateRegions cr = detect_candidate_regions(v);
    EXPECT_EQ(cr.segments, (std::vector<Rectangle>{{0, 5, 0, 3}}));
    EXPECT_EQ(cr.header_candidates, (std::vector<Rectangle>{{0, 2, 0, 3}, {3, 4, 0, 3}}));
    EXPECT_EQ(cr.data_core_bbox, (Rectangle{2, 5, 1, 3}));
    EXPECT_EQ(cr.row_entropy.size(), 5u);
    EXPECT_EQ(cr.col_entropy.size(), 3u);
}

// An empty grid yields no core, no segments, no entropies and a type grid with zero rows.
TEST(CandidateRegions, EmptyGridHasNothing) {
    const CandidateRegions cr = detect_candidate_regions(ValueGrid());
    EXPECT_FALSE(cr.data_core_bbox.has_value());
    EXPECT_TRUE(cr.segments.empty());
    EXPECT_TRUE(cr.row_entropy.empty());
    EXPECT_EQ(cr.type_grid.rows, 0);
}

}  // namespace
