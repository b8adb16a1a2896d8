#pragma once
// A table body kept in a few bytes per cell instead of sixteen: the rows of a
// Frame written one after the other into one byte buffer (a tag per cell, then
// a variable-length number, eight bytes for a real, or the text's bytes), each
// row led by its sheet row label. A merge that only streams its output keeps
// its tables this way, so that a million rows hold a fraction of the memory.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "dodedir/core/cell_value.h"
#include "dodedir/core/frame.h"

namespace dodedir::vertical {

class PackedRows {
public:
    PackedRows() = default;
    // Packs every row of the frame. Row labels must be whole numbers (the
    // sheet row labels of a body); any other label is kept as 0.
    explicit PackedRows(const Frame& frame);
    // An empty store for rows of `cols` cells, filled by append_row.
    explicit PackedRows(std::size_t cols) : cols_(cols) {}

    void append_row(std::int64_t label, const CellValue* cells);
    // Gives back the spare room once the last row is in.
    void shrink() { data_.shrink_to_fit(); }

    std::size_t rows() const { return rows_; }
    std::size_t cols() const { return cols_; }
    std::size_t bytes() const { return data_.size(); }

    // Calls visit(row label, cells) for each row, top to bottom; the cells
    // (cols() of them) are valid during the call, their texts as long as this
    // object (or the one it is moved into) lives.
    template <typename Visit>
    void for_each_row(Visit&& visit) const {
        std::vector<CellValue> cells(cols_);
        const char* at = data_.data();
        for (std::size_t r = 0; r < rows_; ++r) {
            const std::int64_t label = read_row(at, cells.data());
            visit(label, static_cast<const CellValue*>(cells.data()));
        }
    }

    // The rows as a Frame again (texts copied into its own pool).
    Frame unpack(const std::vector<Label>& columns) const;

private:
    // Decodes the row at `at` into cells, moves `at` past it and returns its label.
    std::int64_t read_row(const char*& at, CellValue* cells) const;

    std::vector<char> data_;  // a vector, so that a move keeps the bytes where they are
    std::size_t rows_ = 0, cols_ = 0;
};

}  // namespace dodedir::vertical
