// The five scores of a row as the last header row.
#include <algorithm>
#include <string>
#include <unordered_set>

#include "dodedir/horizontal/detection/header_boundary.h"
#include "dodedir/horizontal/detection/py_text.h"

namespace dodedir::detection {

// Nonzero only when this row is mostly text or dates and the next row is mostly numbers or dates,
// and it returns the smaller ratio. With fewer than six non-empty cells across both rows, the bar
// drops to at most 0.3, so three texts over two numbers scores 1.0.
double compute_type_transition_score(const TypeGrid& g, int row, double threshold) {
    if (row >= g.rows - 1) return 0.0;
    const TypeCounts here = count_row(g, row, 0, g.cols);
    const TypeCounts below = count_row(g, row + 1, 0, g.cols);
    if (here.non_empty() == 0 || below.non_empty() == 0) return 0.0;
    const double header_likeness = static_cast<double>(here.text + here.date) / here.non_empty();
    const double next_numeric = static_cast<double>(below.number + below.date) / below.non_empty();
    const double effective = here.non_empty() + below.non_empty() >= 6 ? threshold : std::min(threshold, 0.3);
    if (header_likeness >= effective && next_numeric >= effective) return std::min(header_likeness, next_numeric);
    return 0.0;
}

// Bold and fill differences count 1 per column and a border difference 0.5, averaged over the
// columns and capped at 1. Four columns that all change bold, plus one border change, give 4.5/4,
// capped to 1.0.
double compute_format_change_score(const FormatGrid& formats, int row) {
    if (row >= formats.rows() - 1 || formats.cols() == 0) return 0.0;
    double changes = 0.0;
    for (int c = 0; c < formats.cols(); ++c) {
        const CellFormat& a = formats.at(row, c);
        const CellFormat& b = formats.at(row + 1, c);
        if (a.is_bold != b.is_bold) changes += 1.0;
        if (a.has_fill != b.has_fill) changes += 1.0;
        if (a.has_any_border() != b.has_any_border()) changes += 0.5;
    }
    return std::min(1.0, changes / formats.cols());
}

double compute_empty_above_score(const TypeGrid& g, int row) {
    if (row <= 0 || g.cols == 0) return 0.0;
    const double e = static_cast<double>(count_row(g, row - 1, 0, g.cols).empty) / g.cols;
    if (e >= 0.8) return 1.0;
    if (e >= 0.5) return 0.5;
    return 0.0;
}

// Compares stripped, lower-cased texts, so A, 'a ' and B give 2 distinct out of 3.
double compute_content_uniqueness_score(const TypeGrid& g, const ValueGrid& values, int row) {
    std::unordered_set<std::string> distinct;
    int n = 0;
    for (int c = 0; c < g.cols; ++c) {
        if (g.at(row, c) == TYPE_EMPTY) continue;
        ++n;
        distinct.insert(py_lower(py_strip(value_text(values.at(row, c)))));
    }
    return n == 0 ? 0.0 : static_cast<double>(distinct.size()) / n;
}

// Falls linearly from 1 at the top: with top_percentile 0.2 and 100 rows, row 5 scores 0.75 and
// row 20 scores 0.
double compute_spatial_position_score(int row, int total_rows, double top_percentile) {
    if (total_rows == 0) return 0.0;
    const double q = static_cast<double>(row) / total_rows;
    return q <= top_percentile ? 1.0 - q / top_percentile : 0.0;
}

}  // namespace dodedir::detection
