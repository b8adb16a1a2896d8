#pragma once
// The cell formats of a workbook's style part.
#include <string>
#include <vector>

#include "dodedir/io/number_format.h"
#include "dodedir/io/xlsx_styled.h"

namespace dodedir::io::xlsx {

class ZipArchive;

struct WorkbookStyles {
    // Per cell format: whether its number format shows dates or times.
    std::vector<FormatClass> number_class;
    // Per cell format: font, fill and borders.
    std::vector<CellStyle> cell_styles;
};

// An empty part name gives one plain default format.
WorkbookStyles read_styles(ZipArchive& zip, const std::string& part);

}  // namespace dodedir::io::xlsx
