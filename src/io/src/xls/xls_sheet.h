#pragma once
// One worksheet substream of a BIFF8 workbook stream, read into a cell grid.
#include <string_view>

#include "../binary/cell_grid.h"
#include "dodedir/io/workbook.h"
#include "xls_globals.h"

namespace dodedir::io::xls {

// Reads the worksheet whose BOF record starts at entry.offset. Throws
// RecordError naming the cell or record offset that is damaged.
binary::CellGrid read_sheet(std::string_view stream, const SheetEntry& entry, const Globals& g, StringPool& pool,
                            const ReadOptions& options);

}  // namespace dodedir::io::xls
