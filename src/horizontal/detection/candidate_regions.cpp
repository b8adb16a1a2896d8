// Stage 1 entry point.
#include "dodedir/horizontal/detection/candidate_regions.h"

namespace dodedir::detection {

// An empty sheet returns the default-constructed result, with no type grid and no segments.
CandidateRegions detect_candidate_regions(const ValueGrid& values, const Config& config) {
    CandidateRegions out;
    if (values.rows == 0 || values.cols == 0) return out;
    out.type_grid = build_type_grid(values);
    const TypeGrid& g = out.type_grid;
    out.row_entropy = compute_row_entropy(g);
    out.col_entropy = compute_col_entropy(g);
    out.density_map = compute_density_map(g);
    out.data_core_bbox = choose_data_core(g, config);

    auto [empty_rows, empty_cols] =
        detect_empty_separators(g, config.detection.min_separator_size, config.detection.min_column_separator_size);
    out.empty_rows = std::move(empty_rows);
    out.empty_cols = std::move(empty_cols);

    // Each pass takes the previous pass's rectangles: separator cuts, then column splits, then
    // pattern refinement, then the validity filter.
    std::vector<Rectangle> segments = segment_by_separators(g.rows, g.cols, out.empty_rows, out.empty_cols);
    segments = split_segments_by_columns(segments, g, config.detection.min_column_separator_size);
    segments = refine_segments_by_pattern(segments, g, values);
    std::vector<Rectangle> valid;
    for (const Rectangle& s : segments)
        if (is_valid_table_segment(s, g)) valid.push_back(s);
    // With fewer than two valid segments the whole sheet becomes the single segment, so one valid
    // segment is never kept on its own.
    if (valid.size() > 1)
        out.segments = std::move(valid);
    else
        out.segments = {Rectangle{0, g.rows, 0, g.cols}};

    out.header_candidates = find_header_candidates(g);
    return out;
}

}  // namespace dodedir::detection
