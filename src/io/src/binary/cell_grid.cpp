/*
 * Records every cell as an entry while tracking the extent of the cells that count, then build
 * lays the entries into a Frame that is first filled with empty text. put accepts cells in any
 * order, and build checks the grid's size against the limit before allocating anything.
 */
#include "cell_grid.h"

#include <algorithm>
#include <stdexcept>

namespace dodedir::io::binary {

void CellGrid::put(std::uint32_t row, std::uint32_t col, CellValue value) {
    // An empty text is still stored but does not widen the extent; build drops the entries that
    // fall outside it.
    if (!(value.is_text() && value.as_text().empty())) {
        if (!has_value_) {
            max_row_ = row;
            max_col_ = col;
            has_value_ = true;
        } else {
            max_row_ = std::max(max_row_, row);
            max_col_ = std::max(max_col_, col);
        }
    }
    entries_.push_back({row, col, value});
}

Frame CellGrid::build(const StringPoolPtr& pool, std::size_t max_cells) const {
    const std::size_t rows = rows_needed(), cols = cols_needed();
    // Dividing rather than multiplying avoids overflow; e.g. 70000 rows by 300 columns is
    // 21,000,000 cells, which exceeds the 2^24 limit of a small file and throws.
    if (rows != 0 && cols > max_cells / rows) {
        throw std::length_error("a grid of " + std::to_string(rows) + " rows by " + std::to_string(cols) +
                                " columns is too large for a file of this size");
    }
    std::vector<Label> columns(cols), index(rows);
    for (std::size_t c = 0; c < cols; ++c) columns[c] = std::int64_t(c);
    for (std::size_t r = 0; r < rows; ++r) index[r] = std::int64_t(r);
    Frame frame(std::move(columns), std::move(index));
    const CellValue empty = CellValue::text(std::string_view("", 0));
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t c = 0; c < cols; ++c) frame.at(r, c) = empty;
    for (const Entry& e : entries_) {
        // Entries are applied in insertion order, so a later entry for the same cell overwrites an
        // earlier one.
        if (e.row < rows && e.col < cols) frame.at(e.row, e.col) = e.value;
    }
    frame.keep_pool(pool);
    return frame;
}

std::size_t max_grid_cells(std::uint64_t file_size) {
    constexpr std::uint64_t floor_cells = std::uint64_t(1) << 24;  // every cell of a 65536 x 256 sheet
    // Sixteen cells per byte, with the product capped at 2^44 once the file passes 2^40 bytes so
    // it cannot overflow; a 100,000-byte file gives 1,600,000 and gets the 2^24 floor.
    const std::uint64_t scaled = file_size > (std::uint64_t(1) << 40) ? std::uint64_t(1) << 44 : file_size * 16;
    return std::size_t(std::max(floor_cells, scaled));
}

}  // namespace dodedir::io::binary
