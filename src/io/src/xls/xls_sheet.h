#pragma once
// One worksheet substream of a BIFF8 workbook stream, read into a cell grid.
#include <string_view>

#include "../binary/dense_grid.h"
#include "dodedir/io/workbook.h"
#include "xls_globals.h"

namespace dodedir::io::xls {

// Reads the worksheet whose BOF record starts at entry.offset into a grid of
// at most max_cells cells. Throws RecordError naming the cell or record
// offset that is damaged, std::length_error when the grid would be too large.
binary::DenseGrid read_sheet(std::string_view stream, const SheetEntry& entry, const Globals& g, StringPool& pool,
                             const ReadOptions& options, std::size_t max_cells);

}  // namespace dodedir::io::xls
