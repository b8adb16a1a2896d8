/*
 * Cell (r, c) sits at index r * cols + c of one flat vector, so rows * cols must match its size;
 * only contains checks bounds, so callers test it before using at or row.
 */
#pragma once
// A dense rows x cols grid stored row by row.
#include <cstddef>
#include <vector>

namespace dodedir::detection {

template <class T>
struct Grid {
    int rows = 0;
    int cols = 0;
    std::vector<T> cells;

    Grid() = default;
    Grid(int r, int c, const T& fill = T()) : rows(r), cols(c), cells(static_cast<std::size_t>(r) * c, fill) {}

    T& at(int r, int c) { return cells[static_cast<std::size_t>(r) * cols + c]; }
    const T& at(int r, int c) const { return cells[static_cast<std::size_t>(r) * cols + c]; }
    // Points at the first of cols adjacent cells of row r; for example, row 2 of a 3-column grid
    // starts at cells[6].
    const T* row(int r) const { return cells.data() + static_cast<std::size_t>(r) * cols; }
    bool contains(int r, int c) const { return r >= 0 && c >= 0 && r < rows && c < cols; }
};

}  // namespace dodedir::detection
