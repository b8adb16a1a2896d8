#pragma once
// Collects the cells of one sheet as they are read, in any order, and turns
// them into the sheet's Frame: columns and rows labelled 0..n-1 from A1, the
// grid reaching the last row and column that hold a value (an empty text does
// not count; an error cell, read as missing, does), empty cells as empty text.
#include <cstdint>
#include <string>
#include <vector>

#include "dodedir/core/frame.h"

namespace dodedir::io::binary {

class CellGrid {
public:
    void put(std::uint32_t row, std::uint32_t col, CellValue value);

    std::size_t rows_needed() const { return has_value_ ? std::size_t(max_row_) + 1 : 0; }
    std::size_t cols_needed() const { return has_value_ ? std::size_t(max_col_) + 1 : 0; }

    // Builds the frame; the cells' texts must live in pool. Throws
    // std::length_error when the grid would hold more than max_cells cells.
    Frame build(const StringPoolPtr& pool, std::size_t max_cells) const;

private:
    struct Entry {
        std::uint32_t row, col;
        CellValue value;
    };
    std::vector<Entry> entries_;
    std::uint32_t max_row_ = 0, max_col_ = 0;
    bool has_value_ = false;
};

// The largest grid a sheet of a file of file_size bytes may ask for: generous
// for sparse sheets, yet a few bytes claiming a cell at the far corner of a
// sheet cannot make the reader allocate gigabytes.
std::size_t max_grid_cells(std::uint64_t file_size);

}  // namespace dodedir::io::binary
