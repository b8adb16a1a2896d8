#pragma once
// Stage 1 of the header detection: the type grid, where the numbers start,
// the empty rows and columns that separate parts of a sheet, and the table
// segments of the sheet.
#include <optional>
#include <utility>
#include <vector>

#include "dodedir/horizontal/detection/cell_types.h"
#include "dodedir/horizontal/detection/config.h"

namespace dodedir::detection {

struct CandidateRegions {
    std::optional<Rectangle> data_core_bbox;
    std::vector<Rectangle> header_candidates;
    std::vector<double> row_entropy;
    std::vector<double> col_entropy;
    Grid<double> density_map;
    TypeGrid type_grid;
    std::vector<int> empty_rows;
    std::vector<int> empty_cols;
    std::vector<Rectangle> segments;
};

// Shannon entropy (base 2) of the non-"X" codes.
double compute_entropy(const std::vector<char>& codes);
std::vector<double> compute_row_entropy(const TypeGrid& g);
std::vector<double> compute_col_entropy(const TypeGrid& g);

// Numeric ratio per block of block_size x block_size cells; an odd last row or
// column joins the last block.
Grid<double> compute_density_map(const TypeGrid& g, int block_size = 2);

std::optional<Rectangle> find_numeric_core(const TypeGrid& g, double threshold = 0.5);

// The data core: the numeric core at the configured threshold, else at 0.25,
// else the region of rows holding numbers (or any value), else the whole grid.
std::optional<Rectangle> choose_data_core(const TypeGrid& g, const Config& config = DEFAULT_CONFIG);

// Rows and columns of every run of fully empty rows (columns) at least as long as the minimum.
std::pair<std::vector<int>, std::vector<int>> detect_empty_separators(const TypeGrid& g, int min_row_run = 1,
                                                                      int min_col_run = 1);

std::vector<Rectangle> segment_by_separators(int rows, int cols, const std::vector<int>& empty_rows,
                                             const std::vector<int>& empty_cols);

// Cuts each segment at the columns that are empty within its own rows.
std::vector<Rectangle> split_segments_by_columns(const std::vector<Rectangle>& segments, const TypeGrid& g,
                                                 int min_col_run = 1);

// Joins segments that are stacked sections (or a title and its table) of one table.
std::vector<Rectangle> refine_segments_by_pattern(const std::vector<Rectangle>& segments, const TypeGrid& g,
                                                  const ValueGrid& values);

// At least 3 rows, 2 columns and 3 non-"X" cells.
bool is_valid_table_segment(const Rectangle& seg, const TypeGrid& g);

// Runs of rows whose text ratio is at least 0.5, each over all columns.
std::vector<Rectangle> find_header_candidates(const TypeGrid& g);

CandidateRegions detect_candidate_regions(const ValueGrid& values, const Config& config = DEFAULT_CONFIG);

}  // namespace dodedir::detection
