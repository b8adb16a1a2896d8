/*
 * Decides whether a table's headers are linear, hierarchical or matrix, and builds its header
 * trees. classify_topology takes the header row and column ends from the boundary, then tests for
 * multi-row column headers and for text row headers. It always builds the column tree, while the
 * row tree, corner cell and row-header box come only with row headers. Both builders make one
 * level per header row or column, spread each node's id over its merge span, then join each level
 * to the one before through link_levels.
 */
#include "dodedir/horizontal/detection/topology.h"

#include <algorithm>

#include "dodedir/horizontal/detection/py_text.h"

namespace dodedir::detection {

namespace {

// True for a cell inside a merge other than its origin. Skipping these cells gives one node per
// merged header.
bool covered_elsewhere(const MergeMap& merges, int r, int c) {
    const MergeInfo* m = merges.find(r, c);
    return m != nullptr && (m->origin_row != r || m->origin_col != c);
}

const MergeInfo* origin_range(const MergeMap& merges, int r, int c) {
    const MergeInfo* m = merges.find(r, c);
    return m != nullptr && m->origin_row == r && m->origin_col == c ? m : nullptr;
}

std::string node_text(const ValueGrid& values, int r, int c) {
    return std::string(py_strip(value_text(values.at(r, c))));
}

// Links every entry of each level to the entry of the level before it at the
// same position, else the nearest one before that position (down to `floor`).
void link_levels(HeaderTree& tree, const std::vector<std::vector<NodeId>>& levels, int floor) {
    // The parent search walks back no further than floor: if the level above is empty at positions
    // 5 and 4 but holds a node at 3, the entry at 5 gets that node.
    for (std::size_t l = 1; l < levels.size(); ++l) {
        const std::vector<NodeId>& above = levels[l - 1];
        for (int p = 0; p < static_cast<int>(levels[l].size()); ++p) {
            const NodeId n = levels[l][static_cast<std::size_t>(p)];
            if (n == NO_NODE) continue;
            NodeId parent = above[static_cast<std::size_t>(p)];
            for (int q = p - 1; parent == NO_NODE && q >= floor; --q) parent = above[static_cast<std::size_t>(q)];
            if (parent != NO_NODE) tree.link(n, parent);
        }
    }
}

// Keeps the first appearance of each node, dropping empty positions and the repeats a span leaves.
std::vector<NodeId> distinct_in_order(const std::vector<NodeId>& level, std::size_t node_count) {
    std::vector<NodeId> out;
    std::vector<char> seen(node_count, 0);
    for (NodeId n : level)
        if (n != NO_NODE && !seen[static_cast<std::size_t>(n)]) {
            seen[static_cast<std::size_t>(n)] = 1;
            out.push_back(n);
        }
    return out;
}

}  // namespace

const char* to_value(TopologyType t) {
    switch (t) {
    case TopologyType::HIERARCHICAL: return "hierarchical";
    case TopologyType::MATRIX: return "matrix";
    // Any other value maps to "linear".
    default: return "linear";
    }
}

bool detect_multi_row_headers(const ValueGrid& /*values*/, const TypeGrid& g, const MergeMap& merges,
                              int header_row_end, int cols) {
    // Needs at least two header rows. It is true when the first row has a blank cell within the
    // width and a later header row has content, or when any merge that starts above the header end
    // spans more than one row.
    if (header_row_end <= 1) return false;
    const int width = std::min(cols, g.cols);
    const int depth = std::min(header_row_end, g.rows);
    bool empty_in_first_row = false;
    // The blank-cell check starts at column 0, so header columns count too.
    for (int c = 0; c < width && g.rows > 0; ++c)
        if (g.at(0, c) == TYPE_EMPTY) empty_in_first_row = true;
    bool content_below = false;
    for (int r = 1; r < depth && !content_below; ++r)
        for (int c = 0; c < width; ++c)
            if (g.at(r, c) != TYPE_EMPTY) {
                content_below = true;
                break;
            }
    bool merged_rows = false;
    for (const MergeMap::Entry& e : merges.entries())
        if (e.min_row < header_row_end && e.info.row_span() > 1) merged_rows = true;
    return (empty_in_first_row && content_below) || merged_rows;
}

bool detect_row_headers(const TypeGrid& g, int header_col_end, int header_row_end, int rows) {
    if (header_col_end <= 0) return false;
    // True when any header column is at least half text among its non-empty cells in the rows
    // below the column headers.
    for (int c = 0; c < std::min(header_col_end, g.cols); ++c) {
        const TypeCounts t = count_col(g, c, header_row_end, std::min(rows, g.rows));
        if (t.non_empty() > 0 && t.text_ratio() >= 0.5) return true;
    }
    return false;
}

HeaderTree build_column_header_tree(const ValueGrid& values, const TypeGrid& g, const MergeMap& merges,
                                    int header_row_end, int header_col_end, int cols) {
    HeaderTree tree;
    tree.axis = "column";
    tree.levels = header_row_end;
    const int width = std::min(cols, g.cols);
    std::vector<std::vector<NodeId>> levels;
    for (int r = 0; r < std::min(header_row_end, g.rows); ++r) {
        std::vector<NodeId> level(static_cast<std::size_t>(std::max(width, 0)), NO_NODE);
        int c = header_col_end;
        while (c < width) {
            if (covered_elsewhere(merges, r, c)) {
                ++c;
                continue;
            }
            const MergeInfo* m = origin_range(merges, r, c);
            const int span = m != nullptr ? m->col_span() : 1;
            // Empty cells make no node but still advance by their span.
            if (g.at(r, c) != TYPE_EMPTY) {
                HeaderNode n;
                n.value = node_text(values, r, c);
                n.row = r;
                n.col = c;
                n.col_span = span;
                n.level = r;
                const NodeId id = tree.add_node(std::move(n));
                for (int k = c; k < std::min(c + span, width); ++k) level[static_cast<std::size_t>(k)] = id;
            }
            // The max keeps a span of 0 or less from stalling the loop.
            c += std::max(span, 1);
        }
        levels.push_back(std::move(level));
    }
    link_levels(tree, levels, header_col_end);
    if (!levels.empty()) tree.roots = distinct_in_order(levels.front(), tree.nodes.size());

    // Columns without any header cell get a placeholder root.
    for (int c = std::max(header_col_end, 0); c < width; ++c) {
        bool has_node = false;
        for (const auto& level : levels)
            if (level[static_cast<std::size_t>(c)] != NO_NODE) has_node = true;
        if (has_node) continue;
        // With a single header row, every uncovered column gets a placeholder named after its grid
        // index. With deeper headers it happens only while there are no roots, so only the first
        // uncovered column gets one.
        if (header_row_end == 1 || tree.roots.empty()) {
            HeaderNode n;
            n.value = "Column_" + std::to_string(c);
            n.row = 0;
            n.col = c;
            tree.roots.push_back(tree.add_node(std::move(n)));
        }
    }
    return tree;
}

std::optional<HeaderTree> build_row_header_tree(const ValueGrid& values, const TypeGrid& g, const MergeMap& merges,
                                                int header_row_end, int header_col_end, int rows) {
    // Without header columns there is no row tree.
    if (header_col_end <= 0) return std::nullopt;
    HeaderTree tree;
    tree.axis = "row";
    tree.levels = header_col_end;
    const int height = std::min(rows, g.rows);
    std::vector<std::vector<NodeId>> levels;
    for (int c = 0; c < std::min(header_col_end, g.cols); ++c) {
        std::vector<NodeId> level(static_cast<std::size_t>(std::max(height, 0)), NO_NODE);
        for (int r = std::max(header_row_end, 0); r < height; ++r) {
            // Row spans come from the merge whose origin is this cell, and empty cells make no
            // node.
            if (covered_elsewhere(merges, r, c) || g.at(r, c) == TYPE_EMPTY) continue;
            const MergeInfo* m = origin_range(merges, r, c);
            HeaderNode n;
            n.value = node_text(values, r, c);
            n.row = r;
            n.col = c;
            n.row_span = m != nullptr ? m->row_span() : 1;
            n.level = c;
            const int span = n.row_span;
            const NodeId id = tree.add_node(std::move(n));
            for (int k = r; k < std::min(r + span, height); ++k) level[static_cast<std::size_t>(k)] = id;
        }
        levels.push_back(std::move(level));
    }
    link_levels(tree, levels, header_row_end);
    if (!levels.empty()) tree.roots = distinct_in_order(levels.front(), tree.nodes.size());
    return tree;
}

TopologyResult classify_topology(const SheetData& sheet, const CandidateRegions& regions,
                                 const HeaderBoundary& boundary, const Config& /*config*/) {
    const TypeGrid& g = regions.type_grid;
    const int hre = boundary.header_row_end;
    const int hce = boundary.header_col_end;
    const bool multi_row = detect_multi_row_headers(sheet.value_grid, g, sheet.merge_map, hre, sheet.cols);
    const bool row_headers = detect_row_headers(g, hce, hre, sheet.rows);

    TopologyResult out;
    // A matrix needs row headers plus either multi-row column headers or more than one header
    // column. With header columns 0 and 1 holding text, even a single header row gives MATRIX.
    if (row_headers && (multi_row || hce > 1))
        out.topology_type = TopologyType::MATRIX;
    else if (multi_row)
        out.topology_type = TopologyType::HIERARCHICAL;
    else
        out.topology_type = TopologyType::LINEAR;
    out.col_header_tree = build_column_header_tree(sheet.value_grid, g, sheet.merge_map, hre, hce, sheet.cols);
    // The column-header box covers the header rows over the data columns, and the row-header box
    // covers the data rows over the header columns.
    out.col_header_bbox = Rectangle{0, hre, hce, sheet.cols};
    if (row_headers) {
        out.row_header_tree = build_row_header_tree(sheet.value_grid, g, sheet.merge_map, hre, hce, sheet.rows);
        // The corner is the cell above the row headers and left of the column headers.
        if (hre > 0 && hce > 0) out.corner_cell = std::make_pair(hre - 1, hce - 1);
        out.row_header_bbox = Rectangle{hre, sheet.rows, 0, hce};
    }
    return out;
}

}  // namespace dodedir::detection
