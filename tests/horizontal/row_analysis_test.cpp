/*
 * Checks the row statistics computed over a type grid: each row's numeric density, the start and
 * end of its numeric run, and its kind under default and looser thresholds. From these statistics,
 * resolve_header_col_end picks the first data column. build_detection_state combines both into
 * header and data bounds. Densities count a row's non-empty cells, not the grid width: row 0 has 3
 * numbers among 5 cells, giving 0.6, although the grid is 20 wide.
 */
#include <gtest/gtest.h>

#include "dodedir/horizontal/detection/row_analysis.h"
#include "sheet_builder.h"

using namespace dodedir;
using namespace dodedir::detection;
using namespace dodedir::detection::testing;

namespace {

TEST(RowStats, KindsUnderDefaultAndFallbackThresholds) {
    // The end column is one past the first run of numbers. Row 0 has numbers at columns 1, 2 and 4
    // but ends at 3. The year row counts its years as numeric for density, yet it is kind DATE.
    Rows rows = {
        {"Revenue", 100, 200, "n/a", 300},
        {"Item", 2021, 2022, 2023},
        {"Total", "see note", 12},
        {},
        {"Notes", "more", "text", "words", "here"},
    };
    // Nine numbers among twenty cells: density 0.45.
    std::vector<Lit> mixed;
    for (int k = 0; k < 9; ++k) mixed.emplace_back(k + 1);
    for (int k = 0; k < 11; ++k) mixed.emplace_back("t");
    rows.push_back(mixed);
    const TypeGrid g = build_type_grid(make_values(rows));
    struct Expected {
        double density;
        std::optional<int> start, end;
        const char* kind_default;
        const char* kind_fallback;
    };
    const Expected expected[] = {
        {0.6, 1, 3, ROW_KIND_NUMBER, ROW_KIND_NUMBER},
        {0.75, 1, 4, ROW_KIND_DATE, ROW_KIND_DATE},
        {1.0 / 3.0, 2, 3, ROW_KIND_AMBIGUOUS, ROW_KIND_AMBIGUOUS},
        {0.0, std::nullopt, std::nullopt, ROW_KIND_EMPTY, ROW_KIND_EMPTY},
        {0.0, std::nullopt, std::nullopt, ROW_KIND_TEXT, ROW_KIND_TEXT},
        {0.45, 0, 9, ROW_KIND_AMBIGUOUS, ROW_KIND_NUMBER},
    };
    const auto defaults = compute_row_stats(g);
    // The looser thresholds change only the mixed row: its 0.45 is AMBIGUOUS by default and NUMBER
    // here. The 1/3 row stays AMBIGUOUS under both.
    const auto fallback = compute_row_stats(g, 0.4, 0.15);
    ASSERT_EQ(defaults.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(defaults[i].row_index, static_cast<int>(i));
        EXPECT_NEAR(defaults[i].numeric_density, expected[i].density, 1e-12);
        EXPECT_EQ(defaults[i].numeric_start_col, expected[i].start);
        EXPECT_EQ(defaults[i].numeric_end_col, expected[i].end);
        EXPECT_EQ(defaults[i].row_kind, expected[i].kind_default);
        EXPECT_EQ(fallback[i].row_kind, expected[i].kind_fallback);
    }
}

// "2021" as text counts as a date.
TEST(RowStats, DatesNeedHalfTheCells) {
    // One date among four cells with a number beside it: a number row; half dates: a date row.
    const TypeGrid g = build_type_grid(make_values({{"a", "2021", 5, "b"}}));
    EXPECT_EQ(compute_row_stats(g)[0].row_kind, ROW_KIND_NUMBER);
    const TypeGrid dates = build_type_grid(make_values({{"a", "2021"}}));
    EXPECT_EQ(compute_row_stats(dates)[0].row_kind, ROW_KIND_DATE);
}

TEST(FirstDataColumn, NumberRowsAndAmbiguousNeighbours) {
    struct Case {
        const char* name;
        Rows rows;
        int expected;
    };
    // Number rows decide the first data column. With no number row the result is 1. The ambiguous
    // row's run at column 0 is ignored, so the number row's start at column 2 wins. Empty
    // statistics give 0.
    const Case cases[] = {
        {"number rows", {{"a", "b", 1, 2}, {"c", 3, 4, 5}}, 1},
        {"all at column 0", {{1, 2}, {3, 4}}, 0},
        {"no number row", {{"a", "b"}, {"c", "d"}}, 1},
        // an ambiguous row's own run never counts, only the number rows near it
        {"ambiguous", {{5, "see", "note"}, {"a", "b", 1, 2}}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TypeGrid g = build_type_grid(make_values(c.rows));
        EXPECT_EQ(resolve_header_col_end(compute_row_stats(g), g), c.expected);
    }
    EXPECT_EQ(resolve_header_col_end({}, TypeGrid()), 0);
}

// The first number row is row 2, so the header ends there. The data runs to one past the last
// number row, row 4. The text row "Note" in between stays inside, and the trailing "Signed" row
// drops out. Column 0 holds the labels and columns 1 to 2 the data.
TEST(DetectionState, DataRowsRunFromFirstToLastNumberRow) {
    const ValueGrid v = make_values({{"Title", nullptr, nullptr},
                                     {"Item", "2021", "2022"},
                                     {"Cash", 1, 2},
                                     {"Note", "text", nullptr},
                                     {"Debt", 3, 4},
                                     {"Signed", nullptr, nullptr}});
    const DetectionState s = build_detection_state(v);
    EXPECT_EQ(s.header_row_end, 2);
    EXPECT_EQ(s.data_start_row, 2);
    EXPECT_EQ(s.data_end_row, 5);
    EXPECT_EQ(s.header_col_end, 1);
    EXPECT_EQ(s.data_start_col, 1);
    EXPECT_EQ(s.data_end_col, 3);
    EXPECT_EQ(s.non_empty_cols, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(s.row_stats.size(), 6u);

    // Without any number row, the header end and both data row bounds stay 0.
    const DetectionState none = build_detection_state(make_values({{"a", "b"}, {nullptr, "c"}}));
    EXPECT_EQ(none.header_row_end, 0);
    EXPECT_EQ(none.data_start_row, 0);
    EXPECT_EQ(none.data_end_row, 0);
}

}  // namespace
