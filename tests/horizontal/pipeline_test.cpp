/*
 * Runs process_sheet over small SheetData fixtures and checks the whole ProcessingResult: status,
 * confidence and its level, header row and column ends, data box, topology, warnings, metadata and
 * the ranked candidates. process_sheet_with_segments splits side-by-side tables into separate
 * results in each segment's own coordinates. summarize counts those results. Rectangles appear as
 * row start, row end, column start, column end, with exclusive ends. The worked example's data box
 * {3, 6, 1, 4} runs to the sheet's 6 rows and 4 columns.
 */
#include <gtest/gtest.h>

#include "dodedir/horizontal/detection/pipeline.h"
#include "sheet_builder.h"

using namespace dodedir;
using namespace dodedir::detection;
using namespace dodedir::detection::testing;

namespace {

TEST(Pipeline, WorkedExampleIsMediumWithThreeCandidates) {
    // The third argument becomes metadata "table_id", and the file name is copied to source_file.
    const ProcessingResult r = process_sheet(worked_example_sheet(), "q.xlsx", 4);
    EXPECT_EQ(r.detection_status, DetectionStatus::DETECTED);
    // 0.575 lies between the 0.3 and 0.7 thresholds tested below, so the level is MEDIUM.
    EXPECT_NEAR(r.confidence, 0.575, 1e-12);
    EXPECT_EQ(r.confidence_level, ConfidenceLevel::MEDIUM);
    EXPECT_EQ(r.header_row_end, 3);
    EXPECT_EQ(r.header_col_end, 1);
    EXPECT_EQ(r.data_bbox, (Rectangle{3, 6, 1, 4}));
    // The title above the header leaves row 0 with empty cells over a filled row 2: a multi-row
    // header, and with text labels in column A a matrix.
    EXPECT_EQ(r.topology_type, TopologyType::MATRIX);
    EXPECT_TRUE(r.warnings.empty());
    EXPECT_FALSE(r.undetectable_reason.has_value());
    EXPECT_EQ(r.metadata, (std::map<std::string, int>{{"table_id", 4}, {"rows", 6}, {"cols", 4}}));
    EXPECT_EQ(r.source_file, "q.xlsx");
    EXPECT_EQ(r.sheet_name, "Sheet1");
    // The candidates are ordered by falling confidence, and the first one is the chosen result.
    // They differ only in header_row_end (3, 1, 4), and each data box starts at that row.
    const int ends[] = {3, 1, 4};
    const double confidences[] = {0.575, 0.25, 0.15};
    ASSERT_EQ(r.candidates.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(r.candidates[i].header_row_end, ends[i]);
        EXPECT_EQ(r.candidates[i].header_col_end, 1);
        EXPECT_NEAR(r.candidates[i].confidence, confidences[i], 1e-12);
        EXPECT_EQ(r.candidates[i].data_bbox, (Rectangle{ends[i], 6, 1, 4}));
        EXPECT_FALSE(r.candidates[i].normalized_df.has_value());
    }
    EXPECT_TRUE(r.candidate_regions && r.header_boundary && r.topology_result);
    // The title row 0 is reported as a metadata row above the header.
    EXPECT_EQ(r.header_boundary->metadata_rows, (std::vector<int>{0}));
}

TEST(Pipeline, UndetectableSheets) {
    struct Case {
        const char* name;
        Rows rows;
        std::string reason;
        std::vector<std::string> warnings;
        bool stage_results;
    };
    // The empty sheet stops before any stage result, so header_boundary is unset. In the other two
    // cases the header stage ran, but no data region followed. Dash-only text and missing cells
    // count as no data, and text labels alone give an invalid region.
    const Case cases[] = {
        {"empty", {}, "Empty sheet - no data found", {"Empty sheet"}, false},
        {"dashes", {{"-", " - "}, {"-", nullptr}}, "No data cells found", {"No data cells found"}, true},
        {"labels", {{"Cash"}, {"Debt"}, {"Equity"}}, "Invalid data region - no extractable data",
         {"Invalid data region - no extractable data"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ProcessingResult r = process_sheet(make_sheet(c.rows));
        EXPECT_EQ(r.detection_status, DetectionStatus::UNDETECTABLE);
        EXPECT_EQ(r.confidence_level, ConfidenceLevel::LOW);
        EXPECT_EQ(r.confidence, 0.0);
        EXPECT_EQ(r.undetectable_reason, c.reason);
        EXPECT_EQ(r.warnings, c.warnings);
        EXPECT_EQ(r.data_bbox, (Rectangle{0, 0, 0, 0}));
        EXPECT_EQ(r.header_row_end, 0);
        EXPECT_EQ(r.header_col_end, 0);
        EXPECT_TRUE(r.candidates.empty());
        EXPECT_EQ(r.header_boundary.has_value(), c.stage_results);
        EXPECT_FALSE(r.topology_result.has_value());
    }
}

// A single row fails primary detection and falls back to row analysis. The warning keeps the
// primary reason. header_row_end 0 means no header rows, so the data box spans row 0 alone,
// columns 1 to 3.
TEST(Pipeline, OneRowFallsBackToRowAnalysis) {
    const ProcessingResult r = process_sheet(make_sheet({{"Total", 100, 200}}));
    EXPECT_EQ(r.detection_status, DetectionStatus::DETECTED);
    EXPECT_DOUBLE_EQ(r.confidence, 0.4);
    EXPECT_EQ(r.confidence_level, ConfidenceLevel::MEDIUM);
    EXPECT_EQ(r.header_row_end, 0);
    EXPECT_EQ(r.header_col_end, 1);
    EXPECT_EQ(r.data_bbox, (Rectangle{0, 1, 1, 3}));
    EXPECT_EQ(r.warnings,
              (std::vector<std::string>{"Used fallback detection (primary: Invalid data region - no extractable data)"}));
    EXPECT_FALSE(r.undetectable_reason.has_value());
    EXPECT_TRUE(r.candidates.empty());
    ASSERT_TRUE(r.topology_result.has_value());
    EXPECT_EQ(r.topology_type, TopologyType::LINEAR);
}

TEST(Pipeline, ConfidenceLevels) {
    struct Case {
        double confidence;
        ConfidenceLevel level;
    };
    // Each threshold includes its lower bound: 0.7 is already HIGH and 0.3 already MEDIUM, while
    // values just below them drop a level.
    const Case cases[] = {{0.7, ConfidenceLevel::HIGH},   {0.69999, ConfidenceLevel::MEDIUM},
                          {0.3, ConfidenceLevel::MEDIUM}, {0.29999, ConfidenceLevel::LOW},
                          {0.0, ConfidenceLevel::LOW},    {1.0, ConfidenceLevel::HIGH}};
    for (const Case& c : cases) EXPECT_EQ(confidence_level_of(c.confidence), c.level);
    // to_value gives the lower-case names.
    EXPECT_STREQ(to_value(ConfidenceLevel::MEDIUM), "medium");
    EXPECT_STREQ(to_value(DetectionStatus::UNDETECTABLE), "undetectable");
    EXPECT_STREQ(to_value(TopologyType::HIERARCHICAL), "hierarchical");
}

// Bolding the three cells of row 0 gives one header row. The expected terms add up to 0.7, which
// reaches HIGH. This sheet produces no candidate list.
TEST(Pipeline, BoldHeaderIsHighWithoutCandidates) {
    SheetData s = make_sheet({{"Item", "2021", "2022"}, {"Cash", 1, 2}, {"Debt", 3, 4}, {"Tax", 5, 6}});
    CellFormat bold;
    bold.is_bold = true;
    for (int c = 0; c < 3; ++c) s.format_grid.set(0, c, bold);
    const ProcessingResult r = process_sheet(s);
    EXPECT_EQ(r.header_row_end, 1);
    EXPECT_NEAR(r.confidence, 0.3 * (2.0 / 3.0) + 0.25 + 0.15 + 0.1, 1e-12);
    EXPECT_EQ(r.confidence_level, ConfidenceLevel::HIGH);
    EXPECT_TRUE(r.candidates.empty());
}

// Empty column 3 separates the two tables. The merge covers row 0, columns 5 and 6, over "FY2021"
// and the missing cell beside it.
SheetData side_by_side() {
    SheetData s = make_sheet({{"Assets", "2021", "2022", nullptr, "Liabilities", "FY2021", nullptr},
                              {"Cash", 1, 2, nullptr, "Debt", 5, 6},
                              {"Stock", 2, 3, nullptr, "Bonds", 7, 8},
                              {"Land", 3, 4, nullptr, "Equity", 9, 10}});
    add_merge(s, 0, 5, 0, 6);  // a header merged over the right table's two value columns
    return s;
}

TEST(Pipeline, SideBySideTablesAreProcessedSeparately) {
    const std::vector<ProcessingResult> results = process_sheet_with_segments(side_by_side(), "bs.xlsx");
    ASSERT_EQ(results.size(), 2u);
    // The segments split at the empty column: columns 0 to 3 and 4 to 7, three columns wide each.
    const Rectangle segments[] = {{0, 4, 0, 3}, {0, 4, 4, 7}};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const ProcessingResult& r = results[static_cast<std::size_t>(i)];
        EXPECT_EQ(r.metadata.at("table_id"), i);
        EXPECT_EQ(r.segment_bbox, segments[i]);
        ASSERT_TRUE(r.segment_sheet_data.has_value());
        EXPECT_EQ(r.segment_sheet_data->cols, segments[i].cols());
        EXPECT_EQ(r.header_row_end, 1);
        EXPECT_EQ(r.header_col_end, 1);
        EXPECT_EQ(r.data_bbox, (Rectangle{1, 4, 1, segments[i].cols()}));
        EXPECT_EQ(r.source_file, "bs.xlsx");
    }
    // The merge is in the right table's coordinates and heads its column tree.
    const SheetData& right = *results[1].segment_sheet_data;
    // Columns 5 and 6 become local columns 1 and 2. MergeInfo lists the first and last rows, then
    // the first and last columns, then the origin cell, so the origin is local (0, 1). The left
    // segment carries no merge.
    ASSERT_NE(right.get_merge_info(0, 1), nullptr);
    EXPECT_EQ(*right.get_merge_info(0, 2), (MergeInfo{0, 0, 1, 2, 0, 1}));
    EXPECT_TRUE(right.is_merge_origin(0, 1));
    EXPECT_EQ(results[0].segment_sheet_data->get_merge_info(0, 1), nullptr);
    // The merged header becomes a single root of the right table's column tree, spanning both
    // value columns.
    const HeaderTree& tree = *results[1].topology_result->col_header_tree;
    ASSERT_EQ(tree.roots.size(), 1u);
    EXPECT_EQ(tree.node(tree.roots[0]).value, "FY2021");
    EXPECT_EQ(tree.node(tree.roots[0]).col_span, 2);
}

// A sheet with one table has no segment copy, and its segment box is the whole sheet. Even an
// empty sheet yields one result.
TEST(Pipeline, SingleTableIsOneResultOverTheWholeSheet) {
    const std::vector<ProcessingResult> results = process_sheet_with_segments(worked_example_sheet());
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].segment_sheet_data.has_value());
    EXPECT_EQ(results[0].header_row_end, 3);
    EXPECT_EQ(results[0].segment_bbox, (Rectangle{0, 6, 0, 4}));
    EXPECT_EQ(process_sheet_with_segments(make_sheet({})).size(), 1u);
}

TEST(Pipeline, SummaryCounts) {
    // There are four results: two segments, the empty sheet and the one-row fallback.
    std::vector<ProcessingResult> results = process_sheet_with_segments(side_by_side());
    results.push_back(process_sheet(make_sheet({})));
    results.push_back(process_sheet(make_sheet({{"Total", 100, 200}})));
    const PipelineResult p = summarize(results);
    EXPECT_EQ(p.total_tables, 4);
    int low = 0;
    for (const auto& r : results) low += r.confidence_level == ConfidenceLevel::LOW;
    // Errors are exactly the LOW-level results, and successes are the rest.
    EXPECT_EQ(p.error_count, low);
    EXPECT_EQ(p.success_count, 4 - low);
    EXPECT_GE(p.error_count, 1);
    EXPECT_EQ(p.warning_count, 2);  // "Empty sheet" and the fallback note
}

}  // namespace
