#pragma once
// Stage 2 of the header detection: how many rows at the top are headers and
// how many columns at the left hold row labels.
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "dodedir/horizontal/detection/candidate_regions.h"
#include "dodedir/horizontal/detection/config.h"
#include "dodedir/horizontal/detection/sheet_data.h"

namespace dodedir::detection {

// One row considered as the last header row.
struct BoundaryCandidate {
    int row_index = 0;
    double type_transition_score = 0.0;
    double format_change_score = 0.0;
    double empty_above_score = 0.0;
    double content_uniqueness_score = 0.0;
    double spatial_position_score = 0.0;
    double total_score = 0.0;
    double row_fill_density = 1.0;
};

struct HeaderBoundary {
    int header_row_end = 0;
    int header_col_end = 0;
    Rectangle data_bbox;
    double confidence = 0.0;
    std::vector<BoundaryCandidate> candidates;  // the three best-ranked, best first
    std::vector<int> metadata_rows;
};

double compute_type_transition_score(const TypeGrid& g, int row, double threshold = 0.5);
double compute_format_change_score(const FormatGrid& formats, int row);
double compute_empty_above_score(const TypeGrid& g, int row);
double compute_content_uniqueness_score(const TypeGrid& g, const ValueGrid& values, int row);
double compute_spatial_position_score(int row, int total_rows, double top_percentile = 0.2);

// One candidate per examined row, in row order, with the five scores and the fill density.
std::vector<BoundaryCandidate> explore_top_left(const SheetData& sheet, const CandidateRegions& regions,
                                                const Config& config = DEFAULT_CONFIG);

struct ConsensusResult {
    int header_row_end = 0;
    double confidence = 0.0;
    std::vector<BoundaryCandidate> ranked;  // best first
};
// Sets each candidate's total score and picks the last header row.
ConsensusResult consensus_header_boundary(std::vector<BoundaryCandidate>& candidates,
                                          const Config& config = DEFAULT_CONFIG);

int find_row_header_boundary(const TypeGrid& g, int data_start_row, const Config& config = DEFAULT_CONFIG);

std::vector<int> detect_metadata_rows(const ValueGrid& values, const TypeGrid& g, int header_row_end,
                                      const Config& config = DEFAULT_CONFIG);

// (valid, issues); the issue texts are diagnostics.
std::pair<bool, std::vector<std::string>> validate_data_region(const TypeGrid& g, const Rectangle& data,
                                                               const Config& config = DEFAULT_CONFIG);

HeaderBoundary detect_header_boundary(const SheetData& sheet, const CandidateRegions& regions,
                                      const Config& config = DEFAULT_CONFIG);

}  // namespace dodedir::detection
