#pragma once
// The formulas of the merged sheet: references into the copied sheets
// ('ACME Ltd'!B12), sums of several rows, and the result each formula has
// before the workbook is recalculated.
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "dodedir/core/cell_value.h"

namespace dodedir::hmerge {

// A workbook's limits on one formula.
inline constexpr std::size_t MAX_FUNCTION_ARGUMENTS = 255;
inline constexpr std::size_t MAX_FORMULA_LENGTH = 8192;

// Column letters of a 0-based column: 0 -> "A", 25 -> "Z", 26 -> "AA".
std::string column_letter(int column);

// "'S'!B12" with every apostrophe of the sheet name doubled.
std::string cell_reference(const std::string& sheet, const std::string& letter, int row);

// The formula of a label fed by the given sheet rows (ascending): one
// reference ("='S'!B12"), or "=SUM('S'!B12,'S'!B15)". Past 255 references the
// sum is split into several SUMs added together; when that is longer than a
// formula may be, runs of consecutive rows become ranges ('S'!B4:B9). None
// when no row is given or even that is too long.
std::optional<std::string> source_rows_formula(const std::string& sheet, const std::string& letter,
                                               const std::vector<int>& rows);

// What a formula shows before recalculation: a number or a text.
using CachedResult = std::variant<double, std::string>;

// The result of a reference to a cell holding the value (an empty cell reads as 0).
CachedResult reference_result(const CellValue& v);
// The result of a SUM over cells: their numbers added, everything else ignored.
double sum_result(const std::vector<CellValue>& values);

}  // namespace dodedir::hmerge
