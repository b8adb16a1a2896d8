/*
 * Decodes the small binary encodings that both workbook readers share: RK numbers into doubles and
 * cells, error codes into their display text, UTF-16LE code units into UTF-8, and zero-based
 * positions into A1 names for messages. rk_to_cell builds on decode_rk and falls back to
 * number_to_cell, and append_utf16le passes each decoded code point to append_utf8.
 */
#include "binary_values.h"

#include <cstring>

#include "dodedir/io/number_format.h"

namespace dodedir::io::binary {

// Bit 0 asks for division by 100, and bit 1 marks the upper 30 bits as an integer rather than the
// high bits of a double; for example 0x196 has bit 1 set and gives 406 >> 2 = 101.
double decode_rk(std::uint32_t rk, bool& is_integer) {
    const bool times100 = rk & 1u;
    const bool integer = rk & 2u;
    double value;
    if (integer) {
        // The top 30 bits hold a signed integer.
        value = double(std::int32_t(rk) >> 2);
    } else {
        // For a double, the two flag bits are cleared and the word becomes the high half of the
        // double, so the low 32 mantissa bits are always zero.
        std::uint64_t bits = std::uint64_t(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    // A scaled integer such as 12345 with bit 0 set gives 123.45, so is_integer holds only when no
    // scaling was applied.
    is_integer = integer && !times100;
    if (times100) value /= 100.0;
    return value;
}

CellValue rk_to_cell(std::uint32_t rk) {
    bool is_integer = false;
    const double value = decode_rk(rk, is_integer);
    // Here the value came from a 30-bit signed integer, so converting it to int64 is exact.
    if (is_integer) return CellValue::integer(std::int64_t(value));
    return number_to_cell(value);
}

std::string error_text(std::uint8_t code) {
    switch (code) {
        case 0x00: return "#NULL!";
        case 0x07: return "#DIV/0!";
        case 0x0F: return "#VALUE!";
        case 0x17: return "#REF!";
        case 0x1D: return "#NAME?";
        case 0x24: return "#NUM!";
        case 0x2A: return "#N/A";
        case 0x2B: return "#GETTING_DATA";
        // Codes are printed in decimal, so an unknown 0x05 gives "#ERR5".
        default: return "#ERR" + std::to_string(code);
    }
}

void append_utf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += char(cp);
    } else if (cp < 0x800) {
        out += char(0xC0 | (cp >> 6));
        out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += char(0xE0 | (cp >> 12));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    } else {
        out += char(0xF0 | (cp >> 18));
        out += char(0x80 | ((cp >> 12) & 0x3F));
        out += char(0x80 | ((cp >> 6) & 0x3F));
        out += char(0x80 | (cp & 0x3F));
    }
}

void append_utf16le(std::string& out, const unsigned char* units, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t u = std::uint32_t(units[2 * i] | (units[2 * i + 1] << 8));
        // A high surrogate followed by a low one combine, e.g. D83D DE00 gives 0x10000 + (0x3D <<
        // 10) + 0x200 = 0x1F600; the i + 1 < count test keeps the look-ahead within count units.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < count) {
            const std::uint32_t low = std::uint32_t(units[2 * i + 2] | (units[2 * i + 3] << 8));
            if (low >= 0xDC00 && low < 0xE000) {
                append_utf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        // A lone low surrogate, or a high surrogate that is not followed by a low one, becomes
        // U+FFFD.
        if (u >= 0xD800 && u < 0xE000) u = 0xFFFD;
        append_utf8(out, u);
    }
}

std::string cell_name(std::uint32_t row, std::uint32_t col) {
    std::string letters;
    // Column letters are bijective base 26, e.g. col 27 gives c = 28, then 'B' and c = 1, then
    // 'A', so "AB"; the 64-bit counter keeps col + 1 from wrapping.
    std::uint64_t c = std::uint64_t(col) + 1;
    while (c > 0) {
        letters.insert(letters.begin(), char('A' + (c - 1) % 26));
        c = (c - 1) / 26;
    }
    return letters + std::to_string(std::uint64_t(row) + 1);
}

}  // namespace dodedir::io::binary
