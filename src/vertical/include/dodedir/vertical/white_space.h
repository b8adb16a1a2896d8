#pragma once
#include <string_view>

namespace dodedir::vertical {

// True for the code points that count as white space when cells are trimmed:
// Unicode White_Space plus the separators U+001C to U+001F.
bool is_white_space(char32_t cp);

// The text without leading and trailing white space (a view into the same
// characters). Bytes that are not valid UTF-8 are never trimmed.
std::string_view trim_white_space_scan(std::string_view text);

// An ASCII byte that is not white space.
inline bool is_plain_ascii(char c) {
    const auto b = static_cast<unsigned char>(c);
    return b > 0x20 && b < 0x80;
}

// trim_white_space_scan, at once for the usual text whose ends are plain ASCII.
inline std::string_view trim_white_space(std::string_view text) {
    if (text.empty() || (is_plain_ascii(text.front()) && is_plain_ascii(text.back()))) return text;
    return trim_white_space_scan(text);
}

}  // namespace dodedir::vertical
