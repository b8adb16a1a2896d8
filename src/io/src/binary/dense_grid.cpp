/*
 * Keeps one row-major array of height_ by width_ cells, which may be larger than the extent that
 * counts. put writes into it in place and calls grow when a counting cell falls outside, relayout
 * copies the kept top-left block into a fresh array, and build packs the rows to the counted width
 * and moves the array into the Frame. After build the grid is left empty.
 */
#include "dense_grid.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "large_buffer.h"

namespace dodedir::io::binary {

namespace {

CellValue empty_text() { return CellValue::text(std::string_view("", 0)); }

}  // namespace

void DenseGrid::reserve(std::size_t rows, std::size_t cols) {
    // The division form tests rows * cols against max_cells without overflow.
    if (!cells_.empty() || rows == 0 || cols == 0 || cols > max_cells_ / rows) return;
    relayout(rows, cols);
}

void DenseGrid::grow(std::uint32_t row, std::uint32_t col) {
    // The extent the cells that count would need with this one.
    const std::size_t need_rows = std::max<std::size_t>(rows_needed(), std::size_t(row) + 1);
    const std::size_t need_cols = std::max<std::size_t>(cols_needed(), std::size_t(col) + 1);
    // need_rows is at least row + 1, so it is never zero here.
    if (need_cols > max_cells_ / need_rows) {
        throw std::length_error("a grid of " + std::to_string(need_rows) + " rows by " + std::to_string(need_cols) +
                                " columns is too large for a file of this size");
    }
    // Geometric growth, so a sheet read row by row is copied a few times only.
    std::size_t width = std::max(width_, need_cols);
    // Growth doubles the width (at least 256) and the height (at least 64); e.g. a grid 64 rows
    // high that receives row 64 becomes 128 rows high.
    if (col >= width_) width = std::max(width, std::min<std::size_t>(2 * width_, 256));
    std::size_t height = std::max(height_, need_rows);
    if (row >= height_) height = std::max(height, std::max<std::size_t>(2 * height_, 64));
    // When the padding would exceed the limit, the width falls back to exactly what is needed and
    // the height to as much as fits, but never below need_rows, which the check above allows.
    if (width > max_cells_ / height) {
        width = need_cols;
        height = std::max(need_rows, std::min(height, max_cells_ / width));
    }
    relayout(height, width);
}

void DenseGrid::relayout(std::size_t height, std::size_t width) {
    std::vector<CellValue> next = cell_buffer(height * width, empty_text());
    // Only the overlapping top-left block is copied; every other cell keeps the empty text from
    // the fill.
    const std::size_t keep_rows = std::min(height_, height), keep_cols = std::min(width_, width);
    for (std::size_t r = 0; r < keep_rows; ++r)
        std::copy_n(cells_.data() + r * width_, keep_cols, next.data() + r * width);
    cells_ = std::move(next);
    height_ = height;
    width_ = width;
}

Frame DenseGrid::build(const StringPoolPtr& pool) && {
    const std::size_t rows = rows_needed(), cols = cols_needed();
    // cols never exceeds width_, and row 0 is already in place; rows move in ascending order, each
    // to a place at or before its old one.
    if (cols != width_) {
        // Narrow the rows in place: row r moves to r * cols, never past where it was.
        for (std::size_t r = 1; r < rows; ++r)
            std::copy_n(cells_.data() + r * width_, cols, cells_.data() + r * cols);
    }
    // rows never exceeds height_, so this only shrinks the array.
    cells_.resize(rows * cols);
    std::vector<Label> columns(cols), index(rows);
    for (std::size_t c = 0; c < cols; ++c) columns[c] = std::int64_t(c);
    for (std::size_t r = 0; r < rows; ++r) index[r] = std::int64_t(r);
    Frame frame(std::move(columns), std::move(index), std::move(cells_));
    frame.keep_pool(pool);
    // cells_ has been moved into the frame, so the sizes are reset to match it.
    width_ = height_ = 0;
    return frame;
}

}  // namespace dodedir::io::binary
