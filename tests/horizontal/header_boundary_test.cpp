/*
 * Tests how the header boundary of a horizontal table is found. detect_candidate_regions finds the
 * data core. explore_top_left turns each examined top row into a BoundaryCandidate carrying five
 * scores, and consensus_header_boundary weighs those scores, ranks the rows and picks where the
 * header ends. detect_header_boundary runs this chain and also reports the row-header column end,
 * the metadata rows and the data rectangle. The later tests call each scoring and validation step
 * on its own, using small sheets from make_sheet or type grids from make_types.
 */
#include <gtest/gtest.h>

#include "dodedir/horizontal/detection/header_boundary.h"
#include "sheet_builder.h"

using namespace dodedir;
using namespace dodedir::detection;
using namespace dodedir::detection::testing;

namespace {

// Runs the full detection the way a caller does, with the regions taken from the sheet's own value
// grid.
HeaderBoundary boundary_of(const SheetData& s) {
    return detect_header_boundary(s, detect_candidate_regions(s.value_grid));
}

// The expected totals fix the weights: transition 0.3, format 0.25, empty above 0.2, uniqueness
// 0.15 and position 0.1. Row 2, for example, totals 0.3 x 0.75 + 0.2 x 1 + 0.15 x 1 = 0.575, the
// highest, while rows 3 to 5 score only on uniqueness and total 0.15.
TEST(HeaderBoundary, WorkedExampleScores) {
    const SheetData s = worked_example_sheet();
    const CandidateRegions cr = detect_candidate_regions(s.value_grid);
    ASSERT_TRUE(cr.data_core_bbox.has_value());
    EXPECT_EQ(cr.data_core_bbox->row_start, 2);
    std::vector<BoundaryCandidate> cands = explore_top_left(s, cr);
    ASSERT_EQ(cands.size(), 6u);
    // Called for its side effect of filling each candidate's total_score in place; the returned
    // result is not used here.
    consensus_header_boundary(cands);
    struct Expected {
        double transition, empty_above, uniqueness, position, total;
    };
    const Expected expected[] = {
        {0.0, 0.0, 1.0, 1.0, 0.25},
        {0.0, 0.5, 0.0, 1.0 / 6.0, 0.2 * 0.5 + 0.1 / 6.0},
        {0.75, 1.0, 1.0, 0.0, 0.575},
        {0.0, 0.0, 1.0, 0.0, 0.15},
        {0.0, 0.0, 1.0, 0.0, 0.15},
        {0.0, 0.0, 1.0, 0.0, 0.15},
    };
    for (std::size_t i = 0; i < cands.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cands[i].row_index, static_cast<int>(i));
        EXPECT_NEAR(cands[i].type_transition_score, expected[i].transition, 1e-12);
        EXPECT_DOUBLE_EQ(cands[i].format_change_score, 0.0);
        EXPECT_NEAR(cands[i].empty_above_score, expected[i].empty_above, 1e-12);
        EXPECT_NEAR(cands[i].content_uniqueness_score, expected[i].uniqueness, 1e-12);
        EXPECT_NEAR(cands[i].spatial_position_score, expected[i].position, 1e-12);
        EXPECT_NEAR(cands[i].total_score, expected[i].total, 1e-12);
    }
    // Row 1's total, 0.1 + 0.1/6, checked again as a rounded number.
    EXPECT_NEAR(cands[1].total_score, 0.1167, 1e-4);
}

// The winning row 2 gives a header end of 3 and carries its total, 0.575, as the confidence. The
// candidates kept are the top three by total. Rows 3, 4 and 5 tie at 0.15 and row 3 goes first by
// row order, while row 1, at about 0.117, ranks last.
TEST(HeaderBoundary, WorkedExampleResult) {
    const HeaderBoundary b = boundary_of(worked_example_sheet());
    EXPECT_EQ(b.header_row_end, 3);
    EXPECT_EQ(b.header_col_end, 1);
    EXPECT_NEAR(b.confidence, 0.575, 1e-12);
    EXPECT_EQ(b.metadata_rows, (std::vector<int>{0}));
    EXPECT_EQ(b.data_bbox, (Rectangle{3, 6, 1, 4}));
    ASSERT_EQ(b.candidates.size(), 3u);
    EXPECT_EQ(b.candidates[0].row_index, 2);
    EXPECT_EQ(b.candidates[1].row_index, 0);
    EXPECT_EQ(b.candidates[2].row_index, 3);
}

// Each expected confidence follows the weights. The numbers-only sheet gets row 0's 0.15 for
// uniqueness plus 0.1 for position, and the one-column sheet gets the same 0.25 halved.
TEST(HeaderBoundary, ShapesOfSheets) {
    struct Case {
        const char* name;
        Rows rows;
        int header_row_end;
        int header_col_end;
        double confidence;
    };
    const Case cases[] = {
        // numbers only: no transition; the best-ranked positive row is row 0
        {"numbers", {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}}, 1, 0, 0.25},
        // a dense header above a dense sub-header: the dense row before the transition wins
        // (row 0 scores 0.15 x 3/4 for its repeated "Actual" plus 0.1 for its position)
        {"sub-header",
         {{"Name", "Actual", "Actual", "Budget"},
          {"Code", "Jan", "Feb", "Mar"},
          {"Cash", 1, 2, 3},
          {"Debt", 4, 5, 6},
          {"Tax", 7, 8, 9}},
         1, 1, 0.2125},
        // one column of labels: no numeric column, label end 1, an empty data region halves the confidence
        {"labels", {{"a"}, {"b"}, {"c"}}, 1, 1, 0.125},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SheetData s = make_sheet(c.rows);
        const HeaderBoundary b = boundary_of(s);
        EXPECT_EQ(b.header_row_end, c.header_row_end);
        EXPECT_EQ(b.header_col_end, c.header_col_end);
        EXPECT_NEAR(b.confidence, c.confidence, 1e-12);
    }
}

// The score is the numeric share of the row below, kept only when that share reaches the threshold
// for the cell count. Otherwise, and for a last row, an empty row below or a row with no text or
// date cells, the score is 0.
TEST(HeaderBoundary, TransitionScore) {
    struct Case {
        Rows rows;
        int row;
        double score;
    };
    const Case cases[] = {
        {{{"A", "B", "C"}, {"x", 1, 2}}, 0, 2.0 / 3.0},      // six cells: threshold 0.5
        {{{"A", "B"}, {"x", 1}}, 0, 0.5},                    // four cells: threshold 0.3
        {{{"A", "B", "C"}, {"x", "y", 2}}, 0, 0.0},          // 1/3 numeric below six cells
        {{{"A", "B"}, {"x", "y", 1}}, 0, 1.0 / 3.0},         // five cells: 1/3 >= 0.3
        {{{"A", "B"}, {nullptr, nullptr}}, 0, 0.0},          // empty row below
        {{{"A", "B"}, {1, 2}}, 1, 0.0},                      // last row
        {{{1, 2}, {3, 4}}, 0, 0.0},                          // no header-like cells
        {{{"2021", "2022"}, {3, 4}}, 0, 1.0},                // dates are header-like
    };
    for (const Case& c : cases) {
        const SheetData s = make_sheet(c.rows);
        EXPECT_NEAR(compute_type_transition_score(build_type_grid(s.value_grid), c.row), c.score, 1e-12);
    }
}

// Bold or fill across a whole row scores 1.0 both for that row and for the row above it, a bottom
// border scores 0.5, and font size alone scores nothing. The row below the styled one and the last
// row score 0.
TEST(HeaderBoundary, FormatChangeScore) {
    CellFormat bold;
    bold.is_bold = true;
    CellFormat filled;
    filled.has_fill = true;
    CellFormat boxed;
    boxed.border_bottom = true;
    CellFormat big;
    big.font_size = 14.0;
    struct Case {
        const char* name;
        CellFormat header;
        double above, at, below;  // scores of the row above the styled row, the styled row, the row below
    };
    const Case cases[] = {
        {"bold", bold, 1.0, 1.0, 0.0},
        {"fill", filled, 1.0, 1.0, 0.0},
        {"border", boxed, 0.5, 0.5, 0.0},
        {"font size", big, 0.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SheetData s = make_sheet({{"t", nullptr}, {"a", "b"}, {"c", 1}, {"d", 2}});
        // Styles both columns of the second row so that no unstyled cell dilutes the score.
        for (int col = 0; col < 2; ++col) s.format_grid.set(1, col, c.header);
        EXPECT_DOUBLE_EQ(compute_format_change_score(s.format_grid, 0), c.above);
        EXPECT_DOUBLE_EQ(compute_format_change_score(s.format_grid, 1), c.at);
        EXPECT_DOUBLE_EQ(compute_format_change_score(s.format_grid, 2), c.below);
        EXPECT_DOUBLE_EQ(compute_format_change_score(s.format_grid, 3), 0.0);
    }
    // Bold and fill together in one column of two: capped at 1.0; a half column gives 0.5.
    SheetData s = make_sheet({{"a", "b"}, {"c", 1}});
    CellFormat both = bold;
    both.has_fill = true;
    s.format_grid.set(0, 0, both);
    EXPECT_DOUBLE_EQ(compute_format_change_score(s.format_grid, 0), 1.0);
    // Bold alone on the same single cell halves the score, so the score scales with the share of
    // styled columns.
    s.format_grid.set(0, 0, bold);
    EXPECT_DOUBLE_EQ(compute_format_change_score(s.format_grid, 0), 0.5);
}

// Empty-above scores 1.0 when four of five cells above are empty and 0.5 at three of five, and row
// 0 has nothing above it. Uniqueness counts distinct printed values against the five cells: the
// three x texts collapse to one while 1 and 1.0 stay two, giving 3/5, and an empty row scores 0.
// Position here falls from 1.0 at row 0 to 0.5 at row 1 and 0 from row 2 on, and is 0 when the
// second argument is 0.
TEST(HeaderBoundary, EmptyAboveUniquenessAndPosition) {
    const SheetData s = make_sheet({{"a", nullptr, nullptr, nullptr, nullptr},
                                    {"a", "b", nullptr, nullptr, nullptr},
                                    {"x", " X", "x ", 1, 1.0},
                                    {nullptr, nullptr, nullptr, nullptr, nullptr}});
    const TypeGrid g = build_type_grid(s.value_grid);
    EXPECT_DOUBLE_EQ(compute_empty_above_score(g, 0), 0.0);
    EXPECT_DOUBLE_EQ(compute_empty_above_score(g, 1), 1.0);  // 4 of 5 empty
    EXPECT_DOUBLE_EQ(compute_empty_above_score(g, 2), 0.5);  // 3 of 5 empty
    EXPECT_DOUBLE_EQ(compute_empty_above_score(g, 3), 0.0);
    // "x", " X", "x " are one text; 1 and 1.0 print differently.
    EXPECT_DOUBLE_EQ(compute_content_uniqueness_score(g, s.value_grid, 2), 3.0 / 5.0);
    EXPECT_DOUBLE_EQ(compute_content_uniqueness_score(g, s.value_grid, 3), 0.0);
    EXPECT_DOUBLE_EQ(compute_spatial_position_score(0, 10), 1.0);
    EXPECT_DOUBLE_EQ(compute_spatial_position_score(1, 10), 0.5);
    EXPECT_DOUBLE_EQ(compute_spatial_position_score(2, 10), 0.0);
    EXPECT_DOUBLE_EQ(compute_spatial_position_score(3, 10), 0.0);
    EXPECT_DOUBLE_EQ(compute_spatial_position_score(0, 0), 0.0);
}

// Builds a candidate with only transition, fill density and uniqueness set; every other field
// keeps its default.
BoundaryCandidate candidate(int row, double transition, double density, double uniqueness = 0.0) {
    BoundaryCandidate c;
    c.row_index = row;
    c.type_transition_score = transition;
    c.content_uniqueness_score = uniqueness;
    c.row_fill_density = density;
    return c;
}

// header_row_end is one past the chosen row, or 0 with no candidates. The latest row with a
// transition wins unless a denser row above beats it by more than 0.2. A dense row ahead of the
// first transition also wins, with the upper row taking a tie. With no transition the best-ranked
// row is taken, which is row 0 when nothing scores.
TEST(Consensus, ChoosesTheLastHeaderRow) {
    struct Case {
        const char* name;
        std::vector<BoundaryCandidate> candidates;
        int header_row_end;
    };
    const Case cases[] = {
        {"none", {}, 0},
        {"latest transition", {candidate(0, 0.0, 0.5), candidate(1, 0.6, 0.5), candidate(2, 0.8, 0.6)}, 3},
        {"dense before the first transition", {candidate(0, 0.0, 0.7), candidate(1, 0.0, 0.9), candidate(2, 0.5, 1.0)}, 2},
        {"dense tie goes up", {candidate(0, 0.0, 0.8), candidate(1, 0.0, 0.8), candidate(2, 0.5, 1.0)}, 1},
        // densest overall above latest, dense enough and denser by more than 0.2
        {"densest above latest", {candidate(0, 0.5, 0.3), candidate(1, 0.0, 1.0), candidate(2, 0.5, 0.7)}, 2},
        {"margin not reached", {candidate(0, 0.5, 0.3), candidate(1, 0.0, 0.8), candidate(2, 0.5, 0.7)}, 3},
        {"densest below latest", {candidate(0, 0.5, 0.3), candidate(1, 0.5, 0.4), candidate(2, 0.0, 1.0)}, 2},
        {"no transition, best ranked", {candidate(0, 0.0, 1.0), candidate(1, 0.0, 1.0, 1.0)}, 2},
        {"nothing scored", {candidate(0, 0.0, 1.0), candidate(1, 0.0, 1.0)}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<BoundaryCandidate> cands = c.candidates;
        EXPECT_EQ(consensus_header_boundary(cands).header_row_end, c.header_row_end);
    }
}

// With every score at 1.0 the total is exactly 1.0, which shows the five weights add up to one.
// The single row becomes the result, with a confidence equal to its total.
TEST(Consensus, WeightsSumToOne) {
    BoundaryCandidate all;
    all.type_transition_score = all.format_change_score = all.empty_above_score = all.content_uniqueness_score =
        all.spatial_position_score = 1.0;
    std::vector<BoundaryCandidate> cands{all};
    const ConsensusResult r = consensus_header_boundary(cands);
    EXPECT_EQ(cands[0].total_score, 1.0);
    EXPECT_EQ(r.confidence, 1.0);
    EXPECT_EQ(r.header_row_end, 1);
}

// Rows 1 and 3 share the top total and rows 0 and 2 share the next. Each tie keeps row order,
// which shows the ranking sort is stable.
TEST(Consensus, RankKeepsRowOrderOnTies) {
    std::vector<BoundaryCandidate> cands{candidate(0, 0, 1, 0.5), candidate(1, 0, 1, 1.0), candidate(2, 0, 1, 0.5),
                                         candidate(3, 0, 1, 1.0)};
    const ConsensusResult r = consensus_header_boundary(cands);
    std::vector<int> order;
    for (const auto& c : r.ranked) order.push_back(c.row_index);
    EXPECT_EQ(order, (std::vector<int>{1, 3, 0, 2}));
}

// The result is the index of the first column among the first five that holds numeric or date
// cells in the data rows. It is 1 when no such column lies within those five, and 0 when the data
// start leaves no rows to look at.
TEST(RowHeaderBoundary, FirstNumericColumnAmongTheFirstFive) {
    struct Case {
        std::vector<std::string> types;
        int data_start;
        int expected;
    };
    const Case cases[] = {
        {{"TTN", "TTN"}, 0, 2},
        {{"NTT", "NTT"}, 0, 0},
        {{"TXN", "TXN"}, 0, 2},          // an empty column is skipped
        {{"TTTTTTN", "TTTTTTN"}, 0, 1},  // numbers beyond the fifth column: 1
        {{"TT", "TT"}, 0, 1},
        {{"TN", "TT"}, 1, 1},            // only rows from the data start count
        {{"TN", "TN"}, 2, 0},            // no data rows
        {{"TN", "TD"}, 1, 1},            // dates count as numeric
    };
    for (const Case& c : cases) {
        const TypeGrid g = make_types(c.types);
        EXPECT_EQ(find_row_header_boundary(g, c.data_start), c.expected);
    }
}

// With a bound of 8, rows 0 to 3 and row 6 are metadata. With a bound of 2, only rows 0 and 1 are
// returned, so rows from the bound on are left out.
TEST(MetadataRows, ThreeRules) {
    const SheetData s = make_sheet({
        {"Title", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        {"Unit: RMB", 1, 2, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        {"Currency", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j"},
        {"Item", "FY2022", "x", "y", "z", "a", "b", "c", "d", "e", "f"},
        {"Item", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J"},
        {1, 2, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        {"As", "of", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        {"Prepared", "-", "by", "x", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
    });
    const TypeGrid g = build_type_grid(s.value_grid);
    EXPECT_EQ(detect_metadata_rows(s.value_grid, g, 8), (std::vector<int>{0, 1, 2, 3, 6}));
    EXPECT_EQ(detect_metadata_rows(s.value_grid, g, 2), (std::vector<int>{0, 1}));
}

// Rectangles read row start, row end, column start, column end, and the zero-width first case
// shows the ends are exclusive. The numeric ratio counts numeric cells over all cells in the
// rectangle, so one of ten gives 0.10. In the last case the rectangle stops before the column
// holding the number, which gives 0.00. Empty rows are reported only when more than half the rows
// are empty: 2 of 4 passes, while 2 of 3 and 3 of 5 fail. Issue texts are compared exactly and in
// order.
TEST(DataRegion, Issues) {
    struct Case {
        const char* name;
        std::vector<std::string> types;
        Rectangle rect;
        bool valid;
        std::vector<std::string> issues;
    };
    const Case cases[] = {
        {"no columns", {"TN"}, {0, 1, 2, 2}, false, {"Empty data region"}},
        {"all empty", {"XX", "XX"}, {0, 2, 0, 2}, false, {"Data region is entirely empty"}},
        {"low ratio", {"TTTTT", "TTTTN"}, {0, 2, 0, 5}, false, {"Low numeric ratio in data region: 0.10"}},
        {"empty rows", {"NN", "XX", "XX", "NN", "XX"}, {0, 5, 0, 2}, false, {"Many empty rows in data region: 3/5"}},
        {"half empty is fine", {"NN", "XX", "XX", "NN"}, {0, 4, 0, 2}, true, {}},
        {"both", {"TTTTTTT", "XXXXXXX", "XXXXXXN"}, {0, 3, 0, 6}, false,
         {"Low numeric ratio in data region: 0.00", "Many empty rows in data region: 2/3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TypeGrid g = make_types(c.types);
        const auto [valid, issues] = validate_data_region(g, c.rect);
        EXPECT_EQ(valid, c.valid);
        EXPECT_EQ(issues, c.issues);
    }
}

// The examined rows reach at least ten, extend through the first row of the data core when it
// starts lower, and stop at 200. A shorter sheet yields one candidate per row. For example, with
// 14 note rows the core starts at row 14, so rows 0 to 14 give 15 candidates.
TEST(Exploration, WidensToTheDataCoreUpTo200Rows) {
    struct Case {
        int text_rows;
        std::size_t examined;
    };
    const Case cases[] = {{3, 10}, {14, 15}, {250, 200}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text_rows);
        Rows rows;
        for (int k = 0; k < c.text_rows; ++k) rows.push_back({"note", "text"});
        for (int k = 0; k < 20; ++k) rows.push_back({"item", k});
        const SheetData s = make_sheet(rows);
        EXPECT_EQ(explore_top_left(s, detect_candidate_regions(s.value_grid)).size(), c.examined);
    }
    const SheetData small = make_sheet({{"a", 1}, {"b", 2}});
    EXPECT_EQ(explore_top_left(small, detect_candidate_regions(small.value_grid)).size(), 2u);
}

}  // namespace
