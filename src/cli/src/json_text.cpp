#include "dodedir/cli/json_text.h"

#include <cmath>
#include <cstdio>

#include "dodedir/io/text_encodings.h"

namespace dodedir::cli {
namespace {

// The length of the well-formed UTF-8 sequence at the start of s, or 0.
std::size_t utf8_sequence(std::string_view s) {
    const auto lead = static_cast<unsigned char>(s[0]);
    const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    if (n > s.size() || !io::is_valid_utf8(s.substr(0, n))) return 0;
    return n;
}

void append_tagged(std::string& out, const char* tag, const std::string& text) {
    out += "{\"";
    out += tag;
    out += "\": ";
    append_json_string(out, text);
    out += '}';
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
    const bool valid = io::is_valid_utf8(text);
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

void append_json_cell(std::string& out, const CellValue& v) {
    switch (v.type()) {
    case CellType::Missing: out += "null"; return;
    case CellType::Text: append_json_string(out, v.as_text()); return;
    case CellType::Integer: out += std::to_string(v.as_integer()); return;
    case CellType::Real:
        if (std::isfinite(v.as_real())) out += real_to_text(v.as_real());
        else append_tagged(out, "real", real_to_text(v.as_real()));
        return;
    case CellType::Boolean: out += v.as_boolean() ? "true" : "false"; return;
    case CellType::DateTime: append_tagged(out, "datetime", to_text(v)); return;
    case CellType::Date: append_tagged(out, "date", to_text(v)); return;
    case CellType::Time: append_tagged(out, "time", to_text(v)); return;
    }
}

}  // namespace dodedir::cli
