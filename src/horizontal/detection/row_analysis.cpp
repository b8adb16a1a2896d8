/*
 * Classifies each row of a cell-type grid by how numeric it is, finds the column where row headers
 * end, and gathers the results into a detection state. build_detection_state runs the steps in a
 * fixed order: type grid from the values, per-row stats, header column end from those stats, then
 * header and data row bounds from the first and last NUMBER rows, and finally the columns holding
 * anything. Data columns run from the header column end to the grid width.
 */
#include "dodedir/horizontal/detection/row_analysis.h"

#include <algorithm>

namespace dodedir::detection {

namespace {

// Dates count as numeric here, both for the density and for the numeric run.
bool is_numeric_code(char code) { return code == TYPE_NUMBER || code == TYPE_DATE; }

}  // namespace

std::vector<RowStats> compute_row_stats(const TypeGrid& g, double number_threshold, double text_threshold) {
    std::vector<RowStats> out;
    out.reserve(static_cast<std::size_t>(g.rows));
    for (int r = 0; r < g.rows; ++r) {
        RowStats s;
        s.row_index = r;
        const TypeCounts t = count_row(g, r, 0, g.cols);
        // An EMPTY row skips the density and numeric-run fields, so they keep their defaults.
        if (t.non_empty() == 0) {
            s.row_kind = ROW_KIND_EMPTY;
            out.push_back(std::move(s));
            continue;
        }
        const double n = t.non_empty();
        // Ratios divide by non-empty cells only, so blanks don't dilute them: 3 numbers, 1 date
        // and 1 text give a density of 0.8 and a text ratio of 0.2.
        s.numeric_density = (t.number + t.date) / n;
        const double text_ratio = t.text / n;
        const double date_ratio = t.date / n;
        const char* row = g.row(r);
        // Only the first run of consecutive numeric cells is recorded, and its end is one past its
        // last cell: types T N N T N give start 1 and end 3.
        for (int c = 0; c < g.cols; ++c)
            if (is_numeric_code(row[c])) {
                int end = c;
                while (end < g.cols && is_numeric_code(row[end])) ++end;
                s.numeric_start_col = c;
                s.numeric_end_col = end;
                break;
            }
        // The order of tests matters: a date majority wins over NUMBER, and NUMBER also needs a
        // recorded numeric run. TEXT needs both a low density and a text majority, and everything
        // else is AMBIGUOUS.
        if (date_ratio >= 0.5)
            s.row_kind = ROW_KIND_DATE;
        else if (s.numeric_density >= number_threshold && s.numeric_start_col)
            s.row_kind = ROW_KIND_NUMBER;
        else if (s.numeric_density <= text_threshold && text_ratio >= 0.5)
            s.row_kind = ROW_KIND_TEXT;
        else
            s.row_kind = ROW_KIND_AMBIGUOUS;
        out.push_back(std::move(s));
    }
    return out;
}

// The header columns end at the leftmost numeric start among NUMBER rows. An AMBIGUOUS row adds
// the leftmost start of the NUMBER rows within window rows on either side of it.
int resolve_header_col_end(const std::vector<RowStats>& stats, const TypeGrid& g, int window) {
    if (g.cols == 0) return 0;
    std::optional<int> best;
    auto suggest = [&](int c) { best = best ? std::min(*best, c) : c; };
    const int n = static_cast<int>(stats.size());
    for (int i = 0; i < n; ++i) {
        const RowStats& s = stats[static_cast<std::size_t>(i)];
        if (s.row_kind == ROW_KIND_NUMBER) {
            suggest(*s.numeric_start_col);
        } else if (s.row_kind == ROW_KIND_AMBIGUOUS) {
            std::optional<int> nearby;
            // The window is clipped to the stats: with i = 1 and window = 2, j runs from 0 to 3.
            for (int j = std::max(0, i - window); j <= std::min(n - 1, i + window); ++j) {
                const RowStats& o = stats[static_cast<std::size_t>(j)];
                if (j != i && o.row_kind == ROW_KIND_NUMBER)
                    nearby = nearby ? std::min(*nearby, *o.numeric_start_col) : *o.numeric_start_col;
            }
            if (nearby) suggest(*nearby);
        }
    }
    // With no suggestion at all, the first column alone is taken as the header.
    return best ? *best : 1;
}

std::vector<int> compute_non_empty_cols(const TypeGrid& g) {
    std::vector<int> out;
    for (int c = 0; c < g.cols; ++c)
        if (count_col(g, c, 0, g.rows).non_empty() > 0) out.push_back(c);
    return out;
}

DetectionState build_detection_state(const ValueGrid& values, double numeric_ratio_high, double numeric_ratio_low,
                                     int context_window) {
    DetectionState s;
    s.type_grid = build_type_grid(values);
    s.row_stats = compute_row_stats(s.type_grid, numeric_ratio_high, numeric_ratio_low);
    s.header_col_end = resolve_header_col_end(s.row_stats, s.type_grid, context_window);
    int first = -1, last = -1;
    for (const RowStats& r : s.row_stats)
        if (r.row_kind == ROW_KIND_NUMBER) {
            if (first < 0) first = r.row_index;
            last = r.row_index;
        }
    // Without any NUMBER row, the header and data row fields keep their defaults.
    if (first >= 0) {
        s.header_row_end = s.data_start_row = first;
        // The end row is exclusive, and any rows between the first and last NUMBER rows are data:
        // NUMBER rows at 4 and 9 give a header end and data start of 4 and a data end of 10.
        s.data_end_row = last + 1;
    }
    s.data_start_col = s.header_col_end;
    s.data_end_col = s.type_grid.cols;
    s.non_empty_cols = compute_non_empty_cols(s.type_grid);
    return s;
}

}  // namespace dodedir::detection
