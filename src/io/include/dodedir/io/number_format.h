#pragma once
// Number formats shared by the .xlsx and .xls readers: which formats show dates
// or times, and how a serial number becomes a date-time or a time of day.
#include <string_view>

#include "dodedir/core/cell_value.h"

namespace dodedir::io {

enum class FormatClass { Number, DateTime, Time };

// Classifies a built-in format id (when code is empty) or a custom format code.
FormatClass classify_number_format(int format_id, std::string_view code);

// A serial under the 1900 (or 1904) date system with a date or time format:
// a date-time rounded to the nearest millisecond, or a time of day when the
// serial lies in [0, 1) and the format is a time format.
CellValue serial_to_cell(double serial, bool date1904, FormatClass cls);

// A plain number: an integer when it holds a whole number that fits, else a real.
CellValue number_to_cell(double x);

}  // namespace dodedir::io
