#pragma once
// A row mapping kept in a file: a JSON object from source row label to output
// row label, for example {"Turnover": "Revenue", "Sales": "Revenue"}.
#include <string>

#include "dodedir/horizontal/merge/detected_table.h"

namespace dodedir::hmerge {

// Source labels are trimmed as the tables' labels are. Throws dodedir::ReadError
// naming the file when it cannot be read, is not JSON, is not an object or
// maps a label to something other than a text.
RowMapping read_row_mapping(const std::string& path);

}  // namespace dodedir::hmerge
