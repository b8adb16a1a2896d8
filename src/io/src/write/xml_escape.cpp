/*
 * Escapes text for spreadsheet XML in a single pass. Runs of plain bytes are copied in bulk,
 * interrupted only where an entity or an _xHHHH_ code has to go in.
 */
#include "write/xml_escape.h"

namespace dodedir::io {
namespace {

bool is_hex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// "_xHHHH_" at text[i].
bool escape_pattern_at(std::string_view text, std::size_t i) {
    return i + 7 <= text.size() && text[i] == '_' && text[i + 1] == 'x' && is_hex(text[i + 2]) && is_hex(text[i + 3]) &&
           is_hex(text[i + 4]) && is_hex(text[i + 5]) && text[i + 6] == '_';
}

void append_code(std::string& out, unsigned code) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    out += "_x";
    // Writes four uppercase hex digits, from the highest nibble down: 0x0D gives _x000D_.
    for (int shift = 12; shift >= 0; shift -= 4) out += HEX[(code >> shift) & 0xF];
    out += '_';
}

}  // namespace

void append_xml_escaped(std::string& out, std::string_view text, bool attribute) {
    std::size_t plain = 0;  // start of the run not yet copied
    // Copies the bytes from plain up to, but not including, upto.
    const auto flush = [&](std::size_t upto) {
        out.append(text.data() + plain, upto - plain);
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        const char* entity = nullptr;
        switch (b) {
        case '&': entity = "&amp;"; break;
        case '<': entity = "&lt;"; break;
        case '>': entity = "&gt;"; break;
        case '"':
            if (attribute) entity = "&quot;";
            break;
        case '_':
            // For example "_x0041_" becomes "_x005F_x0041_". "_x005F" is written, and plain stays
            // on the underscore, so the original seven bytes are copied later unchanged.
            if (escape_pattern_at(text, i)) {
                flush(i);
                out += "_x005F";
                plain = i;  // the pattern itself follows as it is
            }
            continue;
        case 0xEF:  // U+FFFE and U+FFFF
            if (i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBF &&
                (static_cast<unsigned char>(text[i + 2]) & 0xFE) == 0xBE) {
                flush(i);
                append_code(out, 0xFFFE | (static_cast<unsigned char>(text[i + 2]) & 1));
                i += 2;
                plain = i + 1;
            }
            continue;
        default:
            // A carriage return (0x0D) becomes _x000D_, while tab and line feed pass through
            // unchanged.
            if (b < 0x20 && b != '\t' && b != '\n') {
                flush(i);
                append_code(out, b);
                plain = i + 1;
            }
            continue;
        }
        if (entity) {
            flush(i);
            out += entity;
            plain = i + 1;
        }
    }
    flush(text.size());
}

bool needs_space_preserve(std::string_view text) {
    // Empty text needs nothing; otherwise any edge space, or any tab or line break, calls for the
    // attribute.
    if (text.empty()) return false;
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    if (space(text.front()) || space(text.back())) return true;
    return text.find_first_of("\t\n\r") != std::string_view::npos;
}

}  // namespace dodedir::io
