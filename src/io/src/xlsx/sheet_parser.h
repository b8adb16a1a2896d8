#pragma once
// Streams one worksheet part into a grid of values from A1.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dodedir/core/frame.h"
#include "dodedir/io/number_format.h"
#include "dodedir/io/xlsx_styled.h"
#include "xlsx/zip_archive.h"

namespace dodedir::io::xlsx {

// A grid larger than this many cells is refused instead of exhausting memory.
constexpr std::uint64_t MAX_GRID_CELLS = 200'000'000;

struct SheetContext {
    const std::vector<std::string_view>* shared_strings = nullptr;
    const std::vector<FormatClass>* number_class = nullptr;  // per cell format
    bool date1904 = false;
    bool errors_as_text = false;
    // Also collect per-cell formats, merged ranges and the used range.
    bool styled = false;
    StringPool* pool = nullptr;  // receives inline and formula texts
    std::string file;            // for error messages
    std::string sheet;
};

struct SheetGrid {
    Frame frame;
    std::vector<std::uint32_t> style_index;  // styled only: per cell, row-major
    std::vector<MergedRange> merges;         // styled only
    std::string dimension;                   // styled only
    std::uint32_t used_rows = 0, used_cols = 0;  // styled only
};

// Throws ReadError naming the file, the sheet and, where it applies, the cell.
SheetGrid read_sheet(ZipArchive& zip, const std::string& part, const SheetContext& ctx);

}  // namespace dodedir::io::xlsx
