#pragma once
// One-letter cell types and the detection rectangle.
#include <vector>

#include "dodedir/horizontal/detection/grid.h"
#include "dodedir/horizontal/detection/sheet_data.h"

namespace dodedir::detection {

inline constexpr char TYPE_TEXT = 'T';
inline constexpr char TYPE_NUMBER = 'N';
inline constexpr char TYPE_DATE = 'D';
inline constexpr char TYPE_EMPTY = 'X';

using TypeGrid = Grid<char>;

// A region of a grid with exclusive ends.
struct Rectangle {
    int row_start = 0;
    int row_end = 0;
    int col_start = 0;
    int col_end = 0;

    int rows() const { return row_end - row_start; }
    int cols() const { return col_end - col_start; }
    long long area() const { return static_cast<long long>(rows()) * cols(); }
    bool contains(int r, int c) const { return row_start <= r && r < row_end && col_start <= c && c < col_end; }
    bool operator==(const Rectangle&) const = default;
};

// "X" empty, "D" date or period, "N" number or boolean, "T" every other value.
char identify_cell_type(const CellValue& value);
TypeGrid build_type_grid(const ValueGrid& values);

// Type counts of a run of cells.
struct TypeCounts {
    int text = 0;
    int number = 0;
    int date = 0;
    int empty = 0;

    void add(char code);
    int non_empty() const { return text + number + date; }
    // ("N" + "D") / non-"X"; 0 when every cell is "X".
    double numeric_ratio() const;
    // "T" / non-"X"; 0 when every cell is "X".
    double text_ratio() const;
};

TypeCounts count_row(const TypeGrid& g, int r, int c0, int c1);
TypeCounts count_col(const TypeGrid& g, int c, int r0, int r1);
TypeCounts count_rect(const TypeGrid& g, const Rectangle& rect);

}  // namespace dodedir::detection
