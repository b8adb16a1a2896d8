#pragma once
#include <string_view>

namespace dodedir::vertical {

// True for the code points that count as white space when cells are trimmed:
// Unicode White_Space plus the separators U+001C to U+001F.
bool is_white_space(char32_t cp);

// The text without leading and trailing white space (a view into the same
// characters). Bytes that are not valid UTF-8 are never trimmed.
std::string_view trim_white_space(std::string_view text);

}  // namespace dodedir::vertical
