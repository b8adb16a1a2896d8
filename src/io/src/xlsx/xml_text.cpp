/*
 * Text helpers for spreadsheet XML: they decode _xHHHH_ escapes in string values into UTF-8 and
 * convert between cell references such as B12 and 1-based column and row numbers within the
 * format's sheet limits.
 */
#include "xlsx/xml_text.h"

#include <cstring>

namespace dodedir::io::xlsx {
namespace {

// Returns -1 for any character that is not a hex digit.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Reads "_xHHHH_" at s[i]; returns the code unit or -1.
long escape_at(const std::string& s, std::size_t i) {
    // An escape takes exactly seven characters: underscore, x, four hex digits, underscore.
    if (i + 7 > s.size() || s[i] != '_' || s[i + 1] != 'x' || s[i + 6] != '_') return -1;
    long v = 0;
    for (std::size_t k = 2; k < 6; ++k) {
        int h = hex_value(s[i + k]);
        if (h < 0) return -1;
        v = v * 16 + h;
    }
    return v;
}

}  // namespace

// Chooses one to four bytes by range; for example 0xE9 falls in the two-byte range and becomes
// 0xC3 0xA9.
void append_utf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void decode_escapes(std::string& s) {
    std::size_t i = s.find("_x");
    // A string with no "_x" is returned untouched, without a copy.
    if (i == std::string::npos) return;
    std::string out;
    out.reserve(s.size());
    out.append(s, 0, i);
    while (i < s.size()) {
        long v = s[i] == '_' ? escape_at(s, i) : -1;
        if (v < 0) {
            out += s[i++];
            continue;
        }
        // A high surrogate followed at once by a low-surrogate escape is combined: _xD83D__xDE00_
        // gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, consuming 14 characters.
        if (v >= 0xD800 && v <= 0xDBFF) {
            long low = escape_at(s, i + 7);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                append_utf8(out, 0x10000 + ((static_cast<std::uint32_t>(v) - 0xD800) << 10) +
                                     (static_cast<std::uint32_t>(low) - 0xDC00));
                i += 14;
                continue;
            }
        }
        if (v >= 0xD800 && v <= 0xDFFF) {  // a lone surrogate stays as written
            // Only the underscore is copied here; the rest of the escape is copied as plain
            // characters on later passes.
            out += s[i++];
            continue;
        }
        append_utf8(out, static_cast<std::uint32_t>(v));
        i += 7;
    }
    s.swap(out);
}

// Letters are read case-insensitively in bijective base 26 (A=1, Z=26, AA=27), followed by digits.
// So "b12" gives column 2, row 12, while "$B$2", a missing row or row 0 are refused.
bool parse_cell_ref(std::string_view ref, std::uint32_t& col, std::uint32_t& row) {
    std::size_t i = 0;
    std::uint32_t c = 0;
    while (i < ref.size()) {
        char ch = ref[i];
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 32);
        if (ch < 'A' || ch > 'Z') break;
        c = c * 26 + static_cast<std::uint32_t>(ch - 'A' + 1);
        // Checked after each letter, so a long run of letters cannot overflow c.
        if (c > MAX_COLS) return false;
        ++i;
    }
    // i == 0 means there were no letters; i == size means there were no digits.
    if (i == 0 || i == ref.size()) return false;
    std::uint32_t r = 0;
    for (; i < ref.size(); ++i) {
        char ch = ref[i];
        if (ch < '0' || ch > '9') return false;
        r = r * 10 + static_cast<std::uint32_t>(ch - '0');
        if (r > MAX_ROWS) return false;
    }
    if (r == 0) return false;
    col = c;
    row = r;
    return true;
}

// Subtracting 1 before each step makes the base bijective: 28 gives rem 1 ('B') and col 1, then
// rem 0 ('A'), giving "AB". Column 0 gives an empty string.
std::string column_letters(std::uint32_t col) {
    std::string s;
    while (col > 0) {
        std::uint32_t rem = (col - 1) % 26;
        s.insert(s.begin(), static_cast<char>('A' + rem));
        col = (col - 1) / 26;
    }
    return s;
}

std::string cell_name(std::uint32_t col, std::uint32_t row) { return column_letters(col) + std::to_string(row); }

}  // namespace dodedir::io::xlsx
