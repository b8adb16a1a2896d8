#pragma once
// A row-by-row reading of a sheet: each row gets a kind, the first number row
// starts the data, and the leftmost start of the numeric runs is the first
// data column. The pipeline falls back on it when the scored boundary fails.
#include <optional>
#include <string>
#include <vector>

#include "dodedir/horizontal/detection/cell_types.h"

namespace dodedir::detection {

inline constexpr const char* ROW_KIND_TEXT = "text_row";
inline constexpr const char* ROW_KIND_NUMBER = "number_row";
inline constexpr const char* ROW_KIND_AMBIGUOUS = "ambiguous";
inline constexpr const char* ROW_KIND_EMPTY = "empty_row";
inline constexpr const char* ROW_KIND_DATE = "date_row";

struct RowStats {
    int row_index = 0;
    double numeric_density = 0.0;
    std::optional<int> numeric_start_col;
    std::optional<int> numeric_end_col;
    std::string row_kind;
};

struct DetectionState {
    TypeGrid type_grid;
    std::vector<RowStats> row_stats;
    int header_row_end = 0;
    int header_col_end = 0;
    int data_start_row = 0;
    int data_end_row = 0;
    int data_start_col = 0;
    int data_end_col = 0;
    std::vector<int> non_empty_cols;
};

std::vector<RowStats> compute_row_stats(const TypeGrid& g, double number_threshold = 0.5,
                                        double text_threshold = 0.2);
int resolve_header_col_end(const std::vector<RowStats>& stats, const TypeGrid& g, int window = 2);
std::vector<int> compute_non_empty_cols(const TypeGrid& g);
DetectionState build_detection_state(const ValueGrid& values, double numeric_ratio_high = 0.5,
                                     double numeric_ratio_low = 0.2, int context_window = 2);

}  // namespace dodedir::detection
