#pragma once
// Collects the cells of one sheet straight into the row-by-row array the
// sheet's Frame will hold. Same rules as CellGrid (labels 0..n-1 from A1, the
// grid reaching the last row and column that hold a value, an empty text not
// counting, empty cells as empty text), but one array instead of a list of
// entries: sized from the sheet's own statement of its extent when it gives
// one, grown when a cell falls outside, trimmed to the cells that count.
#include <cstdint>
#include <vector>

#include "dodedir/core/frame.h"

namespace dodedir::io::binary {

class DenseGrid {
public:
    // max_cells: the largest grid the sheet may ask for (see max_grid_cells).
    explicit DenseGrid(std::size_t max_cells) : max_cells_(max_cells) {}

    // Makes room for rows x cols cells before the first put; ignored when
    // cells are already stored or when the area is larger than max_cells.
    void reserve(std::size_t rows, std::size_t cols);
    // Throws std::length_error when the cells that count would need a grid
    // larger than max_cells.
    void put(std::uint32_t row, std::uint32_t col, CellValue value) {
        const bool counts = !(value.is_text() && value.as_text().empty());
        if (row >= height_ || col >= width_) {
            if (!counts) return;  // what the grid holds there anyway
            grow(row, col);
        }
        cells_[std::size_t(row) * width_ + col] = value;
        if (counts) {
            if (row > max_row_ || !has_value_) max_row_ = row;
            if (col > max_col_ || !has_value_) max_col_ = col;
            has_value_ = true;
        }
    }

    std::size_t rows_needed() const { return has_value_ ? std::size_t(max_row_) + 1 : 0; }
    std::size_t cols_needed() const { return has_value_ ? std::size_t(max_col_) + 1 : 0; }

    // Hands the cells to the frame; the cells' texts must live in pool.
    Frame build(const StringPoolPtr& pool) &&;

private:
    void grow(std::uint32_t row, std::uint32_t col);
    void relayout(std::size_t height, std::size_t width);

    std::size_t max_cells_;
    std::vector<CellValue> cells_;
    std::size_t width_ = 0, height_ = 0;
    std::uint32_t max_row_ = 0, max_col_ = 0;
    bool has_value_ = false;
};

}  // namespace dodedir::io::binary
