#pragma once
// Pieces shared by the two binary workbook readers (.xls and .xlsb): RK
// numbers, error codes, UTF-16 text and A1-style cell names for messages.
#include <cstdint>
#include <string>

#include "dodedir/core/cell_value.h"

namespace dodedir::io::binary {

// An RK number: a 30-bit integer or the top 30 bits of a double, optionally
// scaled by 1/100. Sets is_integer when the value is an unscaled integer.
double decode_rk(std::uint32_t rk, bool& is_integer);

// The cell an RK value becomes without a date format: an integer when it holds
// a whole number, else a real.
CellValue rk_to_cell(std::uint32_t rk);

// "#N/A", "#DIV/0!" ... for an error code; "#ERR" followed by the code when unknown.
std::string error_text(std::uint8_t code);

// Appends UTF-16LE code units to out as UTF-8; unpaired surrogates become U+FFFD.
void append_utf16le(std::string& out, const unsigned char* units, std::size_t count);
void append_utf8(std::string& out, std::uint32_t code_point);

// "A1", "AB12": the name of a zero-based cell position.
std::string cell_name(std::uint32_t row, std::uint32_t col);

}  // namespace dodedir::io::binary
