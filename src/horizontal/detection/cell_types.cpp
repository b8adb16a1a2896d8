/*
 * Classifies each cell into one of four codes, checking empty, then date, then number, then text.
 * So a serial-range integer counts as a date and a boolean as a number. TypeCounts tallies the
 * codes over rows, columns or rectangles, and its ratios leave empties out of the denominator.
 */
#include "dodedir/horizontal/detection/cell_types.h"

#include "dodedir/horizontal/detection/cell_predicates.h"

namespace dodedir::detection {

char identify_cell_type(const CellValue& value) {
    if (is_empty_cell(value)) return TYPE_EMPTY;
    if (is_date_cell(value)) return TYPE_DATE;
    if (value.is_number() || value.is_boolean()) return TYPE_NUMBER;
    return TYPE_TEXT;
}

TypeGrid build_type_grid(const ValueGrid& values) {
    TypeGrid g(values.rows, values.cols, TYPE_EMPTY);
    // Assumes values.cells holds rows*cols cells in the same order as the type grid.
    for (std::size_t i = 0; i < values.cells.size(); ++i) g.cells[i] = identify_cell_type(values.cells[i]);
    return g;
}

void TypeCounts::add(char code) {
    switch (code) {
    case TYPE_TEXT: ++text; break;
    case TYPE_NUMBER: ++number; break;
    case TYPE_DATE: ++date; break;
    // Any unknown code is tallied as empty.
    default: ++empty; break;
    }
}

double TypeCounts::numeric_ratio() const {
    const int n = non_empty();
    return n == 0 ? 0.0 : static_cast<double>(number + date) / n;
}

double TypeCounts::text_ratio() const {
    const int n = non_empty();
    return n == 0 ? 0.0 : static_cast<double>(text) / n;
}

// Column bounds are half-open: c0 is included and c1 excluded.
TypeCounts count_row(const TypeGrid& g, int r, int c0, int c1) {
    TypeCounts t;
    const char* row = g.row(r);
    for (int c = c0; c < c1; ++c) t.add(row[c]);
    return t;
}

TypeCounts count_col(const TypeGrid& g, int c, int r0, int r1) {
    TypeCounts t;
    for (int r = r0; r < r1; ++r) t.add(g.at(r, c));
    return t;
}

TypeCounts count_rect(const TypeGrid& g, const Rectangle& rect) {
    TypeCounts t;
    for (int r = rect.row_start; r < rect.row_end; ++r) {
        const char* row = g.row(r);
        for (int c = rect.col_start; c < rect.col_end; ++c) t.add(row[c]);
    }
    return t;
}

}  // namespace dodedir::detection
