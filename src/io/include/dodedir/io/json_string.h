#pragma once
// JSON string literals written by hand, for the documents the program writes
// itself (the command-line tool's output, the column settings file).
#include <string>
#include <string_view>

namespace dodedir::io {

// Appends text as a JSON string: quotes, backslashes and control characters
// escaped, everything else as it is; bytes that are not UTF-8 become U+FFFD.
void append_json_string(std::string& out, std::string_view text);

}  // namespace dodedir::io
