#include "dodedir/vertical/white_space.h"

namespace dodedir::vertical {

bool is_white_space(char32_t cp) {
    if (cp >= 0x09 && cp <= 0x0D) return true;
    if (cp >= 0x1C && cp <= 0x20) return true;
    switch (cp) {
    case 0x85: case 0xA0: case 0x1680: case 0x2028: case 0x2029:
    case 0x202F: case 0x205F: case 0x3000:
        return true;
    default:
        return cp >= 0x2000 && cp <= 0x200A;
    }
}

namespace {

// Length of the UTF-8 sequence starting with lead byte b, 0 when b cannot lead.
std::size_t sequence_length(unsigned char b) {
    if (b < 0x80) return 1;
    if ((b & 0xE0) == 0xC0) return 2;
    if ((b & 0xF0) == 0xE0) return 3;
    if ((b & 0xF8) == 0xF0) return 4;
    return 0;
}

// Decodes the sequence of length n at s; returns false when it is malformed.
bool decode(std::string_view s, std::size_t at, std::size_t n, char32_t& cp) {
    if (n == 0 || at + n > s.size()) return false;
    const auto b0 = static_cast<unsigned char>(s[at]);
    if (n == 1) {
        cp = b0;
        return true;
    }
    cp = b0 & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(s[at + k]);
        if ((b & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (b & 0x3F);
    }
    return true;
}

}  // namespace

std::string_view trim_white_space_scan(std::string_view text) {
    std::size_t begin = 0;
    while (begin < text.size()) {
        const std::size_t n = sequence_length(static_cast<unsigned char>(text[begin]));
        char32_t cp = 0;
        if (!decode(text, begin, n, cp) || !is_white_space(cp)) break;
        begin += n;
    }
    std::size_t end = text.size();
    while (end > begin) {
        // Step back to the lead byte of the last sequence (at most 4 bytes).
        std::size_t lead = end - 1;
        while (lead > begin && end - lead < 4 && (static_cast<unsigned char>(text[lead]) & 0xC0) == 0x80) --lead;
        const std::size_t n = sequence_length(static_cast<unsigned char>(text[lead]));
        char32_t cp = 0;
        if (lead + n != end || !decode(text, lead, n, cp) || !is_white_space(cp)) break;
        end = lead;
    }
    return text.substr(begin, end - begin);
}

}  // namespace dodedir::vertical
