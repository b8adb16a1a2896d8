#pragma once
// Small sheets for the vertical merge tests, written as rows of cells.
#include <cstdint>
#include <string>
#include <vector>

#include "dodedir/core/frame.h"

namespace dodedir::vertical::testing {

// A fixture cell: a text, an integer, a real or a missing value (Cell::na()).
struct Cell {
    Cell(const char* s) : value(s), kind(Text) {}
    Cell(std::string s) : value(std::move(s)), kind(Text) {}
    Cell(int i) : integer(i), kind(Integer) {}
    Cell(std::int64_t i) : integer(i), kind(Integer) {}
    Cell(double d) : real(d), kind(Real) {}
    static Cell na() { Cell c(""); c.kind = Missing; return c; }

    std::string value;
    std::int64_t integer = 0;
    double real = 0;
    enum Kind { Text, Integer, Real, Missing } kind;
};

using Rows = std::vector<std::vector<Cell>>;

// A loaded sheet: columns 0..n-1, rows 0..m-1, short rows padded with empty text.
inline Frame make_sheet(const Rows& rows) {
    std::size_t width = 0;
    for (const auto& r : rows) width = std::max(width, r.size());
    std::vector<Label> cols, index;
    for (std::size_t c = 0; c < width; ++c) cols.emplace_back(static_cast<std::int64_t>(c));
    for (std::size_t r = 0; r < rows.size(); ++r) index.emplace_back(static_cast<std::int64_t>(r));
    Frame f(std::move(cols), std::move(index));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < width; ++c) {
            if (c >= rows[r].size()) {
                f.set_text(r, c, "");
                continue;
            }
            const Cell& cell = rows[r][c];
            switch (cell.kind) {
            case Cell::Text: f.set_text(r, c, cell.value); break;
            case Cell::Integer: f.at(r, c) = CellValue::integer(cell.integer); break;
            case Cell::Real: f.at(r, c) = CellValue::real(cell.real); break;
            case Cell::Missing: break;
            }
        }
    return f;
}

// A table whose cells are all texts, with the given column and row labels.
inline Frame make_table(std::vector<std::string> columns, std::vector<std::string> index,
                        const std::vector<std::vector<std::string>>& rows) {
    std::vector<Label> cols(columns.begin(), columns.end()), idx(index.begin(), index.end());
    Frame f(std::move(cols), std::move(idx));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c) f.set_text(r, c, rows[r][c]);
    return f;
}

// The text forms of one row.
inline std::vector<std::string> row_texts(const Frame& f, std::size_t r) {
    std::vector<std::string> out;
    for (std::size_t c = 0; c < f.cols(); ++c) out.push_back(to_text(f.at(r, c)));
    return out;
}

inline std::vector<std::string> label_texts(const std::vector<Label>& labels) {
    std::vector<std::string> out;
    for (const Label& l : labels) out.push_back(label_text(l));
    return out;
}

}  // namespace dodedir::vertical::testing
