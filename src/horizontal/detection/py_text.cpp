/*
 * Unicode-aware helpers on UTF-8 strings: a whitespace test, trimming, collapsing runs of
 * whitespace, lowercasing, decimal parsing and code point counting. Decoding uses ICU's U8_NEXT
 * and reads malformed bytes as U+FFFD, so no helper rejects bad input. Lowercasing takes a
 * byte-wise path for pure ASCII and uses ICU's root-locale mapping otherwise.
 */
#include "dodedir/horizontal/detection/py_text.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/locid.h>
#include <unicode/utf8.h>

namespace dodedir::detection {

namespace {

// Decodes the code point at i and advances i; an invalid byte reads as U+FFFD.
char32_t next_code_point(std::string_view s, std::size_t& i) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(s.data());
    const auto n = static_cast<std::int32_t>(s.size());
    auto k = static_cast<std::int32_t>(i);
    UChar32 c = 0;
    U8_NEXT(p, k, n, c);
    i = static_cast<std::size_t>(k);
    return c < 0 ? char32_t(0xFFFD) : static_cast<char32_t>(c);
}

}  // namespace

bool is_py_space(char32_t c) {
    // Below 0x80, tab through carriage return and 0x1C to 0x20 count as space; above that, ICU's
    // Unicode white-space test decides.
    if (c < 0x80) return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20);
    return u_isUWhiteSpace(static_cast<UChar32>(c));
}

// Returns a view into s, so nothing is copied.
std::string_view py_strip(std::string_view s) {
    std::size_t begin = 0;
    while (begin < s.size()) {
        std::size_t next = begin;
        if (!is_py_space(next_code_point(s, next))) break;
        begin = next;
    }
    std::size_t end = s.size();
    while (end > begin) {
        // Step back over one code point.
        std::size_t start = end - 1;
        while (start > begin && (static_cast<std::uint8_t>(s[start]) & 0xC0) == 0x80) --start;
        std::size_t probe = start;
        const char32_t c = next_code_point(s, probe);
        if (probe != end || !is_py_space(c)) break;
        end = start;
    }
    return s.substr(begin, end - begin);
}

// Drops leading and trailing whitespace and turns each inner run into one space, so "  a \t b "
// becomes "a b". Malformed bytes are copied through unchanged.
std::string flatten_whitespace(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    bool pending_blank = false;
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t start = i;
        const char32_t c = next_code_point(s, i);
        if (is_py_space(c)) {
            pending_blank = !out.empty();
            continue;
        }
        if (pending_blank) out += ' ';
        pending_blank = false;
        out.append(s.substr(start, i - start));
    }
    return out;
}

std::string py_lower(std::string_view s) {
    bool ascii = true;
    for (char ch : s)
        if (static_cast<std::uint8_t>(ch) >= 0x80) {
            ascii = false;
            break;
        }
    // Pure ASCII text is lowered byte by byte, without ICU.
    if (ascii) {
        std::string out(s);
        for (char& ch : out)
            if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
        return out;
    }
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(s.data(), static_cast<std::int32_t>(s.size())));
    // The root locale applies no language-specific rules, such as the Turkish dotted I.
    u.toLower(icu::Locale::getRoot());
    std::string out;
    u.toUTF8String(out);
    return out;
}

// Counts every byte that is not a UTF-8 continuation byte.
std::size_t code_point_count(std::string_view s) {
    std::size_t n = 0;
    for (char ch : s)
        if ((static_cast<std::uint8_t>(ch) & 0xC0) != 0x80) ++n;
    return n;
}

// Returns the first n code points as a view; a shorter string comes back whole.
std::string_view code_point_prefix(std::string_view s, std::size_t n) {
    std::size_t i = 0;
    for (std::size_t k = 0; k < n && i < s.size(); ++k) next_code_point(s, i);
    return s.substr(0, i);
}

// Parses decimal digits from any script, so "042" gives 42. Empty input, any non-digit character
// or overflow gives nullopt.
std::optional<std::int64_t> decimal_value(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    std::int64_t v = 0;
    std::size_t i = 0;
    while (i < digits.size()) {
        const char32_t c = next_code_point(digits, i);
        const std::int32_t d = u_charDigitValue(static_cast<UChar32>(c));
        if (d < 0 || u_charType(static_cast<UChar32>(c)) != U_DECIMAL_DIGIT_NUMBER) return std::nullopt;
        // v * 10 + d fits only if v is at most (INT64_MAX - d) / 10, so this is checked before
        // multiplying.
        if (v > (INT64_MAX - d) / 10) return std::nullopt;
        v = v * 10 + d;
    }
    return v;
}

std::string value_text(const CellValue& v) {
    // A missing cell gives empty text instead of to_text's output.
    return v.is_missing() ? std::string() : to_text(v);
}

bool has_visible_text(const CellValue& v) {
    switch (v.type()) {
    case CellType::Missing: return false;
    // Text counts only if something is left after stripping.
    case CellType::Text: return !py_strip(v.as_text()).empty();
    default: return true;  // numbers, booleans, dates and times always print something
    }
}

}  // namespace dodedir::detection
