/*
 * classify_topology reads a loaded sheet, the stage 1 regions and the stage 2 boundary, and
 * returns a TopologyResult with the layout type and the header trees. The two detect helpers and
 * the two build helpers each take the value grid or the type grid, or both. Some also take the
 * merges. The header row and column ends are passed as plain integers rather than as a
 * HeaderBoundary, together with the sheet's row or column count.
 */
#pragma once
// Stage 3 of the header detection: the layout of the headers and their trees.
#include <optional>
#include <utility>

#include "dodedir/horizontal/detection/candidate_regions.h"
#include "dodedir/horizontal/detection/header_boundary.h"
#include "dodedir/horizontal/detection/header_tree.h"
#include "dodedir/horizontal/detection/sheet_data.h"

namespace dodedir::detection {

enum class TopologyType { LINEAR, HIERARCHICAL, MATRIX };
// "linear", "hierarchical", "matrix".
const char* to_value(TopologyType t);

struct TopologyResult {
    TopologyType topology_type = TopologyType::LINEAR;
    std::optional<HeaderTree> col_header_tree;
    std::optional<HeaderTree> row_header_tree;
    std::optional<std::pair<int, int>> corner_cell;
    // Always set, unlike row_header_bbox, which may be none.
    Rectangle col_header_bbox;
    std::optional<Rectangle> row_header_bbox;
};

bool detect_multi_row_headers(const ValueGrid& values, const TypeGrid& g, const MergeMap& merges, int header_row_end,
                              int cols);
bool detect_row_headers(const TypeGrid& g, int header_col_end, int header_row_end, int rows);
HeaderTree build_column_header_tree(const ValueGrid& values, const TypeGrid& g, const MergeMap& merges,
                                    int header_row_end, int header_col_end, int cols);
// Unlike build_column_header_tree, this may return none, which matches the optional
// row_header_tree field of TopologyResult.
std::optional<HeaderTree> build_row_header_tree(const ValueGrid& values, const TypeGrid& g, const MergeMap& merges,
                                                int header_row_end, int header_col_end, int rows);

TopologyResult classify_topology(const SheetData& sheet, const CandidateRegions& regions,
                                 const HeaderBoundary& boundary, const Config& config = DEFAULT_CONFIG);

}  // namespace dodedir::detection
