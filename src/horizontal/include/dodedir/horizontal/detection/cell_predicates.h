#pragma once
// The value predicates every cell classification rests on.
#include <optional>
#include <string>
#include <utility>

#include "dodedir/core/cell_value.h"

namespace dodedir::detection {

// First and last day serial that the serial-date rule turns into a date
// (1970-01-01 and 2036-11-21).
inline constexpr long long SERIAL_DATE_MIN = 25569;
inline constexpr long long SERIAL_DATE_MAX = 50000;

// A number whose value rounds (halves to even) into the serial range becomes
// the date 1899-12-30 + n days; every other value is returned unchanged.
CellValue excel_serial_to_date(const CellValue& value);

bool is_empty_cell(const CellValue& value);
bool is_date_cell(const CellValue& value);

// (ISO date "YYYY-MM-DD", flattened label) of a date or a text holding a
// day-month-year phrase; (none, none) for anything else.
std::pair<std::optional<std::string>, std::optional<std::string>> normalize_period_date(const CellValue& value);

}  // namespace dodedir::detection
