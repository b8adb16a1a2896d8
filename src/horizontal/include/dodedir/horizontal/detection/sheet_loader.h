#pragma once
// Reading one worksheet of an .xlsx/.xlsm workbook into a SheetData: values
// (numbers in the serial-date range become dates), formats, merged ranges and
// the trim bounds of the grid.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "dodedir/horizontal/detection/sheet_data.h"

namespace dodedir::detection {

// Reads the named worksheet, or the first when the name is empty. With trim
// the grid is cut to the rows and columns holding a present value; without it
// the grid starts at A1. Throws dodedir::ReadError naming the file and what
// went wrong (no such sheet, not a workbook, damaged file).
SheetData load_sheet(const std::string& path, const std::string& sheet_name = {}, bool trim = true);

// Every worksheet in workbook order.
std::vector<std::pair<std::string, SheetData>> load_all_sheets(const std::string& path, bool trim = true);

// The worksheet names of a workbook, in workbook order.
std::vector<std::string> sheet_names(const std::string& path);

}  // namespace dodedir::detection
