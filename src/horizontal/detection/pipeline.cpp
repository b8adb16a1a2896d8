/*
 * Turns one sheet, or each table segment of it, into a ProcessingResult. Candidate regions come
 * first, then boundary detection, then topology classification. If the sheet has no data cells or
 * the boundary leaves no data box, a row-analysis fallback is tried before the result is marked
 * undetectable. Segments are cut into standalone sub-sheets, with merges and serial originals
 * shifted, and each is processed as its own table; summarize then tallies successes, errors and
 * warnings.
 */
#include "dodedir/horizontal/detection/pipeline.h"

#include <algorithm>
#include <exception>

#include "dodedir/horizontal/detection/row_analysis.h"

namespace dodedir::detection {

namespace {

// Fixed settings of the fallback: its reported confidence, and the number threshold, text
// threshold and window passed to build_detection_state.
constexpr double FALLBACK_CONFIDENCE = 0.4;
constexpr double FALLBACK_NUMBER_THRESHOLD = 0.4;
constexpr double FALLBACK_TEXT_THRESHOLD = 0.15;
constexpr int FALLBACK_WINDOW = 2;

// True when every type code is TYPE_EMPTY, including for a grid with no cells.
bool all_empty(const TypeGrid& g) {
    for (char code : g.cells)
        if (code != TYPE_EMPTY) return false;
    return true;
}

// The result of a sheet nothing could be read from.
void mark_undetectable(ProcessingResult& r, const std::string& reason) {
    r.confidence = 0.0;
    r.confidence_level = ConfidenceLevel::LOW;
    r.detection_status = DetectionStatus::UNDETECTABLE;
    r.topology_type = TopologyType::LINEAR;
    // Header ends and the data box are zeroed, so the result carries no boundary.
    r.header_row_end = 0;
    r.header_col_end = 0;
    r.data_bbox = Rectangle{0, 0, 0, 0};
    r.undetectable_reason = reason;
}

// The row-analysis reading, when it finds number rows and data columns.
bool try_fallback(ProcessingResult& r, const SheetData& sheet, const std::string& reason, const Config& config) {
    try {
        const DetectionState state =
            build_detection_state(sheet.value_grid, FALLBACK_NUMBER_THRESHOLD, FALLBACK_TEXT_THRESHOLD, FALLBACK_WINDOW);
        // Rejects a state whose data rows or columns are empty, for example start 5 and end 5.
        if (state.data_end_row <= state.data_start_row || state.data_end_col <= state.data_start_col) return false;
        HeaderBoundary boundary;
        boundary.header_row_end = state.header_row_end;
        boundary.header_col_end = state.header_col_end;
        boundary.data_bbox = Rectangle{state.data_start_row, state.data_end_row, state.data_start_col, state.data_end_col};
        boundary.confidence = FALLBACK_CONFIDENCE;
        // Requires r.candidate_regions to be set, which process_with_regions does before calling.
        // Topology is classified on the fallback boundary, but the type is still reported as
        // LINEAR.
        TopologyResult topology = classify_topology(sheet, *r.candidate_regions, boundary, config);
        r.confidence = FALLBACK_CONFIDENCE;
        r.confidence_level = ConfidenceLevel::MEDIUM;
        r.detection_status = DetectionStatus::DETECTED;
        r.topology_type = TopologyType::LINEAR;
        r.header_row_end = boundary.header_row_end;
        r.header_col_end = boundary.header_col_end;
        r.data_bbox = boundary.data_bbox;
        r.warnings.push_back("Used fallback detection (primary: " + reason + ")");
        r.undetectable_reason.reset();
        r.topology_result = std::move(topology);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Builds the result for one table from its candidate regions; the regions are moved into the
// result.
ProcessingResult process_with_regions(const SheetData& sheet, CandidateRegions regions, const std::string& source_file,
                                      int table_id, const Config& config) {
    ProcessingResult r;
    r.metadata = {{"table_id", table_id}, {"rows", sheet.rows}, {"cols", sheet.cols}};
    r.sheet_name = sheet.sheet_name;
    r.source_file = source_file;
    // Defaults to the whole sheet; process_sheet_with_segments overwrites it for each segment.
    r.segment_bbox = Rectangle{0, sheet.rows, 0, sheet.cols};
    // An empty sheet returns before detection, so no fallback is tried and candidate_regions stays
    // unset.
    if (sheet.rows == 0 || sheet.cols == 0) {
        mark_undetectable(r, "Empty sheet - no data found");
        r.warnings = {"Empty sheet"};
        return r;
    }
    // Boundary detection and the empty check read regions, so both must run before regions is
    // moved into r.
    HeaderBoundary boundary = detect_header_boundary(sheet, regions, config);
    const bool no_data = all_empty(regions.type_grid);
    r.candidate_regions = std::move(regions);
    r.header_boundary = boundary;

    std::optional<std::string> reason;
    // No data cells is checked first; an empty data box is the second reason.
    if (no_data)
        reason = "No data cells found";
    else if (boundary.data_bbox.rows() <= 0 || boundary.data_bbox.cols() <= 0)
        reason = "Invalid data region - no extractable data";
    if (reason) {
        if (try_fallback(r, sheet, *reason, config)) return r;
        mark_undetectable(r, *reason);
        r.warnings.push_back(*reason);
        return r;
    }

    r.topology_result = classify_topology(sheet, *r.candidate_regions, boundary, config);
    r.confidence = boundary.confidence;
    r.confidence_level = confidence_level_of(boundary.confidence, config);
    r.detection_status = DetectionStatus::DETECTED;
    // On this path the topology type comes from classification, unlike the fallback.
    r.topology_type = r.topology_result->topology_type;
    r.header_row_end = boundary.header_row_end;
    r.header_col_end = boundary.header_col_end;
    r.data_bbox = boundary.data_bbox;
    // Only medium-confidence results list alternatives. Each ranked row becomes a header end one
    // below it, so row 2 gives header end 3 and a data box from row 3 to the sheet bottom.
    if (r.confidence_level == ConfidenceLevel::MEDIUM)
        for (const BoundaryCandidate& c : boundary.candidates)
            r.candidates.push_back(DetectionCandidate{
                c.row_index + 1, boundary.header_col_end,
                Rectangle{c.row_index + 1, sheet.rows, boundary.header_col_end, sheet.cols}, c.total_score,
                std::nullopt});
    return r;
}

}  // namespace

const char* to_value(ConfidenceLevel l) {
    switch (l) {
    case ConfidenceLevel::HIGH: return "high";
    case ConfidenceLevel::MEDIUM: return "medium";
    // Covers LOW and any other value.
    default: return "low";
    }
}

const char* to_value(DetectionStatus s) {
    switch (s) {
    case DetectionStatus::DETECTED: return "detected";
    case DetectionStatus::MANUAL: return "manual";
    default: return "undetectable";
    }
}

ConfidenceLevel confidence_level_of(double confidence, const Config& config) {
    if (confidence >= config.confidence_thresholds.high) return ConfidenceLevel::HIGH;
    if (confidence >= config.confidence_thresholds.low) return ConfidenceLevel::MEDIUM;
    return ConfidenceLevel::LOW;
}

ProcessingResult process_sheet(const SheetData& sheet, const std::string& source_file, int table_id,
                               const Config& config) {
    CandidateRegions regions;
    // Regions are computed only for a non-empty sheet; otherwise default regions are passed on,
    // and the sheet is reported empty.
    if (sheet.rows > 0 && sheet.cols > 0) regions = detect_candidate_regions(sheet.value_grid, config);
    return process_with_regions(sheet, std::move(regions), source_file, table_id, config);
}

// Copies the cells of seg into a standalone sheet whose coordinates start at 0. Trim bounds and
// the owners table are carried over unchanged.
SheetData extract_segment(const SheetData& sheet, const Rectangle& seg) {
    SheetData out;
    out.rows = seg.rows();
    out.cols = seg.cols();
    out.sheet_name = sheet.sheet_name;
    out.trim_bounds = sheet.trim_bounds;
    out.value_grid = ValueGrid(out.rows, out.cols);
    out.value_grid.owners = sheet.value_grid.owners;
    for (int r = 0; r < out.rows; ++r)
        for (int c = 0; c < out.cols; ++c) out.value_grid.at(r, c) = sheet.value_grid.at(seg.row_start + r, seg.col_start + c);
    out.format_grid = sheet.format_grid.slice(seg.row_start, seg.col_start, out.rows, out.cols);
    out.merge_map = MergeMap(out.rows, out.cols);
    for (const MergeMap::Entry& e : sheet.merge_map.entries()) {
        MergeInfo m = e.info;
        // Extents and origin move into segment coordinates and may fall outside it. For example, a
        // merge over rows 2 to 4 with the segment starting at row 3 becomes -1 to 1.
        m.min_row -= seg.row_start;
        m.max_row -= seg.row_start;
        m.origin_row -= seg.row_start;
        m.min_col -= seg.col_start;
        m.max_col -= seg.col_start;
        m.origin_col -= seg.col_start;
        // Positions the sheet entered the range for, inside the segment.
        out.merge_map.add(m, std::max(e.min_row - seg.row_start, 0), std::min(e.max_row - seg.row_start, out.rows - 1),
                          std::max(e.min_col - seg.col_start, 0), std::min(e.max_col - seg.col_start, out.cols - 1));
    }
    for (const auto& [key, original] : sheet.serial_originals) {
        // Keys hold the row in the high 32 bits and the column in the low 32 bits. Only originals
        // inside the segment are kept, re-keyed to segment coordinates.
        const int r = static_cast<int>(key >> 32) - seg.row_start;
        const int c = static_cast<int>(key & 0xFFFFFFFFu) - seg.col_start;
        if (r >= 0 && c >= 0 && r < out.rows && c < out.cols) out.serial_originals.emplace_back(position_key(r, c), original);
    }
    return out;
}

std::vector<ProcessingResult> process_sheet_with_segments(const SheetData& sheet, const std::string& source_file,
                                                          const Config& config) {
    CandidateRegions regions;
    if (sheet.rows > 0 && sheet.cols > 0) regions = detect_candidate_regions(sheet.value_grid, config);
    // With zero or one segment, the whole sheet is processed as table 0, reusing the regions
    // already computed.
    if (regions.segments.size() <= 1) return {process_with_regions(sheet, std::move(regions), source_file, 0, config)};
    std::vector<ProcessingResult> out;
    for (std::size_t i = 0; i < regions.segments.size(); ++i) {
        const Rectangle& seg = regions.segments[i];
        SheetData part = extract_segment(sheet, seg);
        // Each segment gets fresh candidate regions and a table id equal to its index; its box and
        // sub-sheet are kept in the result.
        ProcessingResult r = process_sheet(part, source_file, static_cast<int>(i), config);
        r.segment_bbox = seg;
        r.segment_sheet_data = std::move(part);
        out.push_back(std::move(r));
    }
    return out;
}

PipelineResult summarize(std::vector<ProcessingResult> results) {
    PipelineResult p;
    p.total_tables = static_cast<int>(results.size());
    for (const ProcessingResult& r : results) {
        // LOW counts as an error, which includes every undetectable result; MEDIUM and HIGH count
        // as successes.
        if (r.confidence_level == ConfidenceLevel::LOW)
            ++p.error_count;
        else
            ++p.success_count;
        p.warning_count += static_cast<int>(r.warnings.size());
    }
    p.sheet_results = std::move(results);
    return p;
}

}  // namespace dodedir::detection
