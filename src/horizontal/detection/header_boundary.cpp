// Stage 2: exploration of the top rows, consensus on the last header row,
// row-label columns, metadata rows and the plausibility of the data region.
#include "dodedir/horizontal/detection/header_boundary.h"

#include <algorithm>
#include <cstdio>

#include "dodedir/horizontal/detection/py_text.h"

namespace dodedir::detection {

namespace {

// Share of columns that must be non-empty for a row to count as dense.
constexpr double DENSE_ROW = 0.7;
// How much denser a row must be to replace the last type-transition row.
constexpr double DENSITY_MARGIN = 0.2;

}  // namespace

// Scores each of the top rows as a possible last header row; consensus_header_boundary weighs
// these scores.
std::vector<BoundaryCandidate> explore_top_left(const SheetData& sheet, const CandidateRegions& regions,
                                                const Config& config) {
    const TypeGrid& g = regions.type_grid;
    std::vector<BoundaryCandidate> out;
    if (g.rows == 0) return out;
    const int core_start = regions.data_core_bbox ? regions.data_core_bbox->row_start : 0;
    // At least max_header_rows rows are examined, extended to reach the first data-core row but
    // capped by max_header_rows_absolute and the grid height. Example: max 10, core at row 14, cap
    // 20 and 30 rows give min(30, min(max(10, 15), 20)) = 15 rows.
    const int examined =
        std::min(g.rows, std::min(std::max(config.detection.max_header_rows, core_start + 1),
                                  config.detection.max_header_rows_absolute));
    out.reserve(static_cast<std::size_t>(examined));
    for (int r = 0; r < examined; ++r) {
        BoundaryCandidate c;
        c.row_index = r;
        // Share of columns that are non-empty; a grid with no columns gives 0.
        c.row_fill_density = g.cols == 0 ? 0.0 : static_cast<double>(count_row(g, r, 0, g.cols).non_empty()) / g.cols;
        c.type_transition_score = compute_type_transition_score(g, r, config.detection.numeric_ratio_threshold);
        c.format_change_score = compute_format_change_score(sheet.format_grid, r);
        c.empty_above_score = compute_empty_above_score(g, r);
        c.content_uniqueness_score = compute_content_uniqueness_score(g, sheet.value_grid, r);
        c.spatial_position_score =
            compute_spatial_position_score(r, g.rows, config.detection.top_position_percentile);
        out.push_back(c);
    }
    return out;
}

// Writes a weighted total into each caller's candidate and ranks a copy by it. Type-transition
// rows decide first, and a dense row can override them. The best positive total is used only when
// no row shows a transition.
ConsensusResult consensus_header_boundary(std::vector<BoundaryCandidate>& candidates, const Config& config) {
    ConsensusResult out;
    if (candidates.empty()) return out;
    const ConsensusWeights& w = config.consensus_weights;
    for (BoundaryCandidate& c : candidates)
        c.total_score = w.type_transition * c.type_transition_score + w.format_change * c.format_change_score +
                        w.empty_row_above * c.empty_above_score +
                        w.content_uniqueness * c.content_uniqueness_score +
                        w.spatial_position * c.spatial_position_score;
    out.ranked = candidates;
    // Sorted by total, highest first; the stable sort keeps rows with equal totals in row order.
    std::stable_sort(out.ranked.begin(), out.ranked.end(),
                     [](const BoundaryCandidate& a, const BoundaryCandidate& b) { return a.total_score > b.total_score; });

    // The first candidate with the highest density among those given (ties to the upper row).
    auto densest = [](const std::vector<const BoundaryCandidate*>& among) {
        const BoundaryCandidate* best = nullptr;
        for (const BoundaryCandidate* c : among)
            if (best == nullptr || c->row_fill_density > best->row_fill_density) best = c;
        return best;
    };

    const BoundaryCandidate* chosen = nullptr;
    const BoundaryCandidate* latest = nullptr;
    const BoundaryCandidate* first = nullptr;
    // Among rows with a positive transition score, latest is the lowest row and first is the
    // topmost.
    for (const BoundaryCandidate& c : candidates)
        if (c.type_transition_score > 0) {
            if (latest == nullptr || c.row_index > latest->row_index) latest = &c;
            if (first == nullptr || c.row_index < first->row_index) first = &c;
        }
    if (latest != nullptr) {
        std::vector<const BoundaryCandidate*> dense_before, all;
        for (const BoundaryCandidate& c : candidates) {
            all.push_back(&c);
            // Collects dense rows that lie strictly above the first transition row.
            if (c.row_fill_density >= DENSE_ROW && c.row_index < first->row_index) dense_before.push_back(&c);
        }
        // If dense rows sit above every transition, the densest of them wins outright.
        if (!dense_before.empty()) {
            chosen = densest(dense_before);
        } else {
            const BoundaryCandidate* d = densest(all);
            // The densest row overall replaces latest only if it lies above it, is dense, and
            // beats its density by more than the margin. For example, 0.9 against 0.6 differs by
            // 0.3, so the dense row wins; 0.75 against 0.6 differs by 0.15, so latest stays.
            const bool prefer_dense = d->row_index < latest->row_index && d->row_fill_density >= DENSE_ROW &&
                                      d->row_fill_density - latest->row_fill_density > DENSITY_MARGIN;
            chosen = prefer_dense ? d : latest;
        }
    } else {
        // With no transition row, the first positive total in ranked order wins.
        for (const BoundaryCandidate& c : out.ranked)
            if (c.total_score > 0) {
                chosen = &c;
                break;
            }
    }
    // Also reached when every total is zero or negative.
    if (chosen == nullptr) {
        // Nothing scored: the header is row 0.
        out.header_row_end = 1;
        for (const BoundaryCandidate& c : candidates)
            if (c.row_index == 0) out.confidence = c.total_score;
        return out;
    }
    // header_row_end is exclusive: choosing row 3 makes rows 0 to 3 the header, and the data
    // starts at row 4.
    out.header_row_end = chosen->row_index + 1;
    out.confidence = chosen->total_score;
    return out;
}

// Returns the first examined column whose cells below the header reach the numeric threshold; the
// columns before it hold row labels. Returns 0 when there are no columns or no data rows, and 1
// when no examined column qualifies.
int find_row_header_boundary(const TypeGrid& g, int data_start_row, const Config& config) {
    if (g.cols == 0 || data_start_row >= g.rows) return 0;
    const int examined = std::min(g.cols, config.detection.max_row_header_cols);
    for (int c = 0; c < examined; ++c) {
        const TypeCounts t = count_col(g, c, data_start_row, g.rows);
        // Columns with no values in the data rows are passed over. So if column 0 is empty and
        // column 1 is numeric, the result is 1.
        if (t.non_empty() == 0) continue;
        if (t.numeric_ratio() >= config.detection.numeric_ratio_threshold) return c;
    }
    return 1;
}

// Flags header rows that read as metadata. Three tests are tried in order, and a row is added at
// most once.
std::vector<int> detect_metadata_rows(const ValueGrid& values, const TypeGrid& g, int header_row_end,
                                      const Config& config) {
    std::vector<int> out;
    for (int r = 0; r < std::min(header_row_end, g.rows); ++r) {
        const TypeCounts t = count_row(g, r, 0, g.cols);
        // Test 1: a row of at most two values, at least one of them text, such as a title line.
        if (t.non_empty() <= 2 && t.text >= 1) {
            out.push_back(r);
            continue;
        }
        // Test 2: fewer than 30% of columns filled and a text cell containing a colon. For
        // example, 2 filled cells in 10 columns, one of them "Source: x".
        if (t.non_empty() >= 1 && t.non_empty() < 0.3 * g.cols) {
            bool colon = false;
            for (int c = 0; c < g.cols && !colon; ++c) {
                const CellValue& v = values.at(r, c);
                colon = v.is_text() && v.as_text().find(':') != std::string_view::npos;
            }
            if (colon) {
                out.push_back(r);
                continue;
            }
        }
        // Test 3: the row's values, joined with spaces and lowercased, contain any configured
        // metadata keyword.
        std::string text;
        bool any = false;
        for (int c = 0; c < g.cols; ++c) {
            const CellValue& v = values.at(r, c);
            if (v.is_missing()) continue;
            if (any) text += ' ';
            text += value_text(v);
            any = true;
        }
        text = py_lower(text);
        for (const std::string& k : config.keywords.metadata_indicators)
            if (text.find(k) != std::string::npos) {
                out.push_back(r);
                break;
            }
    }
    return out;
}

// Returns whether the region passed and the issues found. An empty rectangle or all-empty cells
// fail at once; the other two checks only collect issues.
std::pair<bool, std::vector<std::string>> validate_data_region(const TypeGrid& g, const Rectangle& data,
                                                               const Config& config) {
    std::vector<std::string> issues;
    if (data.rows() <= 0 || data.cols() <= 0) return {false, {"Empty data region"}};
    const TypeCounts t = count_rect(g, data);
    if (t.non_empty() == 0) return {false, {"Data region is entirely empty"}};
    const double ratio = t.numeric_ratio();
    // The warning threshold is 30% of the configured ratio. With 0.5 configured, ratios below 0.15
    // are reported to two decimals.
    if (ratio < 0.3 * config.detection.numeric_ratio_threshold) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.2f", ratio);
        issues.push_back(std::string("Low numeric ratio in data region: ") + buf);
    }
    int empty_rows = 0;
    for (int r = data.row_start; r < data.row_end; ++r)
        if (count_row(g, r, data.col_start, data.col_end).non_empty() == 0) ++empty_rows;
    // Flagged when more than half the rows are blank: 3 of 5 is flagged (3 > 2.5), 2 of 4 is not.
    if (empty_rows > data.rows() / 2.0)
        issues.push_back("Many empty rows in data region: " + std::to_string(empty_rows) + "/" +
                         std::to_string(data.rows()));
    return {issues.empty(), issues};
}

// Runs exploration and consensus, then derives label columns, metadata rows and the data box from
// the chosen header end.
HeaderBoundary detect_header_boundary(const SheetData& sheet, const CandidateRegions& regions, const Config& config) {
    const TypeGrid& g = regions.type_grid;
    std::vector<BoundaryCandidate> candidates = explore_top_left(sheet, regions, config);
    ConsensusResult consensus = consensus_header_boundary(candidates, config);
    HeaderBoundary out;
    out.header_row_end = consensus.header_row_end;
    out.confidence = consensus.confidence;
    out.header_col_end = find_row_header_boundary(g, out.header_row_end, config);
    out.metadata_rows = detect_metadata_rows(sheet.value_grid, g, out.header_row_end, config);
    // The data box runs from the header end to the last row, and from the label columns to the
    // last column.
    out.data_bbox = Rectangle{out.header_row_end, g.rows, out.header_col_end, g.cols};
    // An implausible data region halves the confidence instead of rejecting the boundary.
    if (!validate_data_region(g, out.data_bbox, config).first) out.confidence *= 0.5;
    // Only the three best-ranked candidates are kept.
    if (consensus.ranked.size() > 3) consensus.ranked.resize(3);
    out.candidates = std::move(consensus.ranked);
    return out;
}

}  // namespace dodedir::detection
