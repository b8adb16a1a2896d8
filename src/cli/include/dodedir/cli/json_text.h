#pragma once
// JSON texts written by hand, so that reals keep the program's text form.
#include <string>
#include <string_view>

#include "dodedir/core/cell_value.h"
#include "dodedir/io/json_string.h"

namespace dodedir::cli {

using io::append_json_string;

// One cell: null (missing), a string (text), an integer, a number in the text
// form of reals (NaN and infinities as {"real": "nan"}), true/false, or
// {"datetime": ...}, {"date": ...}, {"time": ...} with the text form.
void append_json_cell(std::string& out, const CellValue& value);

}  // namespace dodedir::cli
