#pragma once
// The header detection of one loaded sheet: stages 1 to 3 on the sheet or on
// each of its table segments, the row-analysis fallback, and the grading.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "dodedir/core/frame.h"
#include "dodedir/horizontal/detection/candidate_regions.h"
#include "dodedir/horizontal/detection/config.h"
#include "dodedir/horizontal/detection/header_boundary.h"
#include "dodedir/horizontal/detection/sheet_data.h"
#include "dodedir/horizontal/detection/topology.h"

namespace dodedir::detection {

enum class ConfidenceLevel { HIGH, MEDIUM, LOW };
enum class DetectionStatus { DETECTED, MANUAL, UNDETECTABLE };
// "high", "medium", "low"; "detected", "manual", "undetectable".
const char* to_value(ConfidenceLevel l);
const char* to_value(DetectionStatus s);

ConfidenceLevel confidence_level_of(double confidence, const Config& config = DEFAULT_CONFIG);

// An alternative boundary offered for a medium-confidence result.
struct DetectionCandidate {
    int header_row_end = 0;
    int header_col_end = 0;
    Rectangle data_bbox;
    double confidence = 0.0;
    std::optional<Frame> normalized_df;  // always none
};

struct ProcessingResult {
    double confidence = 0.0;
    ConfidenceLevel confidence_level = ConfidenceLevel::LOW;
    DetectionStatus detection_status = DetectionStatus::UNDETECTABLE;
    TopologyType topology_type = TopologyType::LINEAR;
    int header_row_end = 0;
    int header_col_end = 0;
    Rectangle data_bbox;
    std::map<std::string, int> metadata;  // "table_id", "rows", "cols"
    std::vector<std::string> warnings;
    std::optional<std::string> undetectable_reason;
    std::vector<DetectionCandidate> candidates;
    std::string sheet_name;
    std::string source_file;
    std::optional<CandidateRegions> candidate_regions;
    std::optional<HeaderBoundary> header_boundary;
    std::optional<TopologyResult> topology_result;
    std::optional<SheetData> segment_sheet_data;
    // Where the processed grid lies in the sheet's grid: the segment, or the
    // whole grid when the sheet was not split.
    Rectangle segment_bbox;
};

struct PipelineResult {
    std::vector<ProcessingResult> sheet_results;
    int total_tables = 0;
    int success_count = 0;  // HIGH or MEDIUM
    int warning_count = 0;  // warnings of all results
    int error_count = 0;    // LOW
};

ProcessingResult process_sheet(const SheetData& sheet, const std::string& source_file = "", int table_id = 0,
                               const Config& config = DEFAULT_CONFIG);

std::vector<ProcessingResult> process_sheet_with_segments(const SheetData& sheet, const std::string& source_file = "",
                                                          const Config& config = DEFAULT_CONFIG);

// The segment's part of the sheet, with merges re-keyed to segment coordinates.
SheetData extract_segment(const SheetData& sheet, const Rectangle& segment);

// Loads one named sheet (or every sheet) of a workbook and processes each.
PipelineResult detect_headers(const std::string& path, const std::optional<std::string>& sheet_name = std::nullopt,
                              const Config& config = DEFAULT_CONFIG, bool segment_tables = true);

PipelineResult summarize(std::vector<ProcessingResult> results);

}  // namespace dodedir::detection
