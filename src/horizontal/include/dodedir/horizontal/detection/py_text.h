#pragma once
// Text helpers that behave like the string operations of the rules: trimming
// and flattening on Unicode white space (plus U+001C..U+001F), Unicode lower
// case, lengths and cuts counted in code points, digit values of any script.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "dodedir/core/cell_value.h"

namespace dodedir::detection {

// True for the white space that str.strip removes.
bool is_py_space(char32_t c);

// The text without leading and trailing white space (a view into the input).
std::string_view py_strip(std::string_view s);

// Runs of white space become one blank; the ends are trimmed.
std::string flatten_whitespace(std::string_view s);

// Unicode lower case (full mappings, as str.lower).
std::string py_lower(std::string_view s);

// Number of code points.
std::size_t code_point_count(std::string_view s);

// The first n code points.
std::string_view code_point_prefix(std::string_view s, std::size_t n);

// The value of a run of decimal digits of any script (as int() reads them);
// none when a character is not a decimal digit or the text is empty.
std::optional<std::int64_t> decimal_value(std::string_view digits);

// The text form of a present value; empty text for a missing one. The rules
// never count a missing cell as holding text.
std::string value_text(const CellValue& v);

// value_text, trimmed, is not empty.
bool has_visible_text(const CellValue& v);

}  // namespace dodedir::detection
