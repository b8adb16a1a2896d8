#pragma once
// Small text helpers for spreadsheet XML: escaped characters and cell references.
#include <cstdint>
#include <string>
#include <string_view>

namespace dodedir::io::xlsx {

// The sheet limits of the format.
constexpr std::uint32_t MAX_ROWS = 1048576;
constexpr std::uint32_t MAX_COLS = 16384;

// Replaces every _xHHHH_ escape with the character it stands for, in place
// (a surrogate pair of escapes becomes one character; _x005F_ is an underscore).
void decode_escapes(std::string& s);

// Parses "B12" into a 1-based column and row. Returns false when the text is not
// a cell reference inside the sheet limits.
bool parse_cell_ref(std::string_view ref, std::uint32_t& col, std::uint32_t& row);
// Column letters of a 1-based column number ("A", "XFD").
std::string column_letters(std::uint32_t col);
// "B12" from a 1-based column and row.
std::string cell_name(std::uint32_t col, std::uint32_t row);

// Appends the UTF-8 form of a code point.
void append_utf8(std::string& out, std::uint32_t cp);

}  // namespace dodedir::io::xlsx
