#pragma once
// JSON texts written by hand, so that reals keep the program's text form.
#include <string>
#include <string_view>

#include "dodedir/core/cell_value.h"

namespace dodedir::cli {

// A JSON string; bytes that are not UTF-8 become U+FFFD.
void append_json_string(std::string& out, std::string_view text);

// One cell: null (missing), a string (text), an integer, a number in the text
// form of reals (NaN and infinities as {"real": "nan"}), true/false, or
// {"datetime": ...}, {"date": ...}, {"time": ...} with the text form.
void append_json_cell(std::string& out, const CellValue& value);

}  // namespace dodedir::cli
