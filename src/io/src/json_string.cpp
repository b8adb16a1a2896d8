/*
 * Appends text to out as a quoted JSON string. It escapes quote, backslash and control characters
 * and copies other bytes unchanged. When the whole text is valid UTF-8, bytes of 0x80 and above
 * are copied one at a time. Otherwise each such sequence is checked on its own, and a malformed
 * one loses its first byte to U+FFFD (EF BF BD) before scanning resumes at the next byte.
 */
#include "dodedir/io/json_string.h"

#include <cstdio>

#include "dodedir/io/text_encodings.h"

namespace dodedir::io {
namespace {

// The length of the well-formed UTF-8 sequence at the start of s, or 0.
std::size_t utf8_sequence(std::string_view s) {
    const auto lead = static_cast<unsigned char>(s[0]);
    // The length comes from the lead byte alone: a stray continuation byte such as 0x80 is taken
    // as a 2-byte lead and then fails validation, giving 0.
    const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (n > s.size() || !is_valid_utf8(s.substr(0, n))) return 0;
    return n;
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
    const bool valid = is_valid_utf8(text);
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80) {
            const std::size_t n = valid ? 1 : utf8_sequence(text.substr(i));
            if (n == 0) {
                out += "\xEF\xBF\xBD";
                ++i;
            } else {
                out.append(text.substr(i, n));
                i += n;
            }
            continue;
        }
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (u < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", u);
                out += buf;
            } else {
                out += c;
            }
        }
        ++i;
    }
    out += '"';
}

}  // namespace dodedir::io
