/*
 * Turns raw bytes into UTF-8 text and supplies the list of encodings a CSV read tries.
 * csv_encodings builds that list once: utf_8_sig, utf_8, gbk and latin_1, then every other ICU
 * converter name in descending order. decode_to_utf8 handles the UTF-8 names by validating the
 * input and viewing it without a copy. It maps latin_1 byte by byte and sends any other name
 * through ICU to UTF-16 and then to UTF-8 in storage. is_valid_utf8 also serves lower_text and
 * other callers that need to know whether text is well-formed.
 */
#include "dodedir/io/text_encodings.h"

#include <unicode/ucasemap.h>
#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <memory>

namespace dodedir::io {
namespace {

constexpr const char* UTF_8_SIG = "utf_8_sig";
constexpr const char* UTF_8 = "utf_8";
constexpr const char* GBK = "gbk";
constexpr const char* LATIN_1 = "latin_1";

// Deleter for ConverterPtr, so a converter is closed on every return path.
struct ConverterCloser {
    void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

ConverterPtr open_converter(const char* name) {
    UErrorCode err = U_ZERO_ERROR;
    ConverterPtr c(ucnv_open(name, &err));
    if (U_FAILURE(err)) return nullptr;
    return c;
}

// Returns an empty string when ICU has no such converter.
std::string canonical_name(const char* name) {
    auto c = open_converter(name);
    if (!c) return {};
    UErrorCode err = U_ZERO_ERROR;
    const char* n = ucnv_getName(c.get(), &err);
    return U_SUCCESS(err) && n ? std::string(n) : std::string();
}

std::vector<std::string> build_registry() {
    std::vector<std::string> names = {UTF_8_SIG, UTF_8, GBK, LATIN_1};
    // ICU names of the converters the first four already stand for.
    const std::vector<std::string> covered = {canonical_name("UTF-8"), canonical_name("gbk"),
                                              canonical_name("ISO-8859-1")};
    std::vector<std::string> others;
    const int count = ucnv_countAvailable();
    for (int i = 0; i < count; ++i) {
        const char* n = ucnv_getAvailableName(i);
        if (!n) continue;
        std::string name(n);
        // Leaves out the converters behind utf_8, gbk and latin_1, so the same converter is not
        // tried twice under another name.
        if (std::find(covered.begin(), covered.end(), name) != covered.end()) continue;
        others.push_back(std::move(name));
    }
    std::sort(others.begin(), others.end(), std::greater<>());
    // std::unique removes only adjacent repeats, which is why it follows the sort.
    others.erase(std::unique(others.begin(), others.end()), others.end());
    names.insert(names.end(), others.begin(), others.end());
    return names;
}

// Each byte becomes the code point of the same value: 0xE9 becomes C3 A9. The reserve allows for a
// quarter of the bytes being non-ASCII.
void latin1_to_utf8(std::string_view bytes, std::string& out) {
    out.clear();
    out.reserve(bytes.size() + bytes.size() / 4);
    for (unsigned char b : bytes) {
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
        } else {
            out.push_back(static_cast<char>(0xC0 | (b >> 6)));
            out.push_back(static_cast<char>(0x80 | (b & 0x3F)));
        }
    }
}

// Python's gbk codec is ICU's GBK table without the euro sign at byte 0x80 and
// without the user-defined areas, which ICU maps into the private use area.
bool outside_python_gbk(const std::u16string& u) {
    // Any such character makes a gbk decode fail.
    return std::any_of(u.begin(), u.end(), [](char16_t c) { return c == 0x20AC || (c >= 0xE000 && c <= 0xF8FF); });
}

bool icu_to_utf16(std::string_view bytes, const char* icu_name, std::u16string& out) {
    auto conv = open_converter(icu_name);
    if (!conv) return false;
    UErrorCode err = U_ZERO_ERROR;
    // With the STOP callback, an illegal or unmappable sequence ends the conversion with an error
    // instead of a substitute character, so a wrong encoding is rejected.
    ucnv_setToUCallBack(conv.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &err);
    if (U_FAILURE(err)) return false;
    out.clear();
    out.reserve(bytes.size());
    const char* src = bytes.data();
    const char* end = bytes.data() + bytes.size();
    constexpr std::size_t CHUNK = 1 << 16;
    std::u16string chunk(CHUNK, u'\0');
    for (;;) {
        UChar* target = reinterpret_cast<UChar*>(chunk.data());
        UChar* target_begin = target;
        err = U_ZERO_ERROR;
        // All input is given at once, so flush is true. A buffer overflow only means the chunk
        // filled up; it is appended and conversion goes on from where src stopped.
        ucnv_toUnicode(conv.get(), &target, target_begin + CHUNK, &src, end, nullptr, true, &err);
        out.append(chunk.data(), static_cast<std::size_t>(target - target_begin));
        if (err == U_BUFFER_OVERFLOW_ERROR) continue;
        return U_SUCCESS(err);
    }
}

bool utf16_to_utf8(const std::u16string& u, std::string& out) {
    UErrorCode err = U_ZERO_ERROR;
    int32_t needed = 0;
    const auto* src = reinterpret_cast<const UChar*>(u.data());
    // The first call only measures: with no buffer, a successful measure reports
    // U_BUFFER_OVERFLOW_ERROR.
    u_strToUTF8(nullptr, 0, &needed, src, static_cast<int32_t>(u.size()), &err);
    if (err != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(err)) return false;  // unpaired surrogate
    out.assign(static_cast<std::size_t>(needed), '\0');
    err = U_ZERO_ERROR;
    u_strToUTF8(out.data(), needed, &needed, src, static_cast<int32_t>(u.size()), &err);
    // The buffer holds exactly the needed bytes with no room for a terminator, so the
    // not-terminated warning counts as success.
    return U_SUCCESS(err) || err == U_STRING_NOT_TERMINATED_WARNING;
}

}  // namespace

const std::vector<std::string>& csv_encodings() {
    static const std::vector<std::string> registry = build_registry();
    return registry;
}

// The 4-byte marks are checked first because the UTF-32LE mark FF FE 00 00 begins with the
// UTF-16LE mark FF FE.
std::string bom_encoding(std::string_view b) {
    if (b.size() >= 4 && (b.substr(0, 4) == std::string_view("\xFF\xFE\0\0", 4) ||
                          b.substr(0, 4) == std::string_view("\0\0\xFE\xFF", 4)))
        return "utf_32";
    if (b.size() >= 2 && (b.substr(0, 2) == "\xFF\xFE" || b.substr(0, 2) == "\xFE\xFF")) return "utf_16";
    return {};
}

bool is_valid_utf8(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        // n is the number of continuation bytes after the lead byte; for E2 82 AC, n is 2 and 82
        // lies in 80..BF.
        int n;
        unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        // Lead bytes C0 and C1 could only start overlong forms, so the 2-byte range begins at C2.
        if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            // E0 followed by a byte below A0, or F0 by a byte below 90, would encode a shorter
            // form, so those are refused.
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;  // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
        } else {
            return false;
        }
        // The lead byte plus n continuation bytes must all lie before end.
        if (end - p <= n) return false;
        if (p[1] < lo || p[1] > hi) return false;
        for (int i = 2; i <= n; ++i)
            if ((p[i] & 0xC0) != 0x80) return false;
        p += n + 1;
    }
    return true;
}

bool decode_to_utf8(std::string_view bytes, const std::string& encoding, std::string& storage,
                    std::string_view& text) {
    if (encoding == UTF_8_SIG || encoding == UTF_8) {
        std::string_view body = bytes;
        // Only utf_8_sig drops a leading byte-order mark. Both UTF-8 names leave storage untouched
        // and point text into bytes, which must outlive text.
        if (encoding == UTF_8_SIG && body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
        if (!is_valid_utf8(body)) return false;
        text = body;
        return true;
    }
    if (encoding == LATIN_1) {
        latin1_to_utf8(bytes, storage);
        text = storage;
        return true;
    }
    const char* icu_name = encoding.c_str();
    // The Python-style names are mapped to ICU names; any other name goes to ICU unchanged.
    if (encoding == GBK) icu_name = "gbk";
    else if (encoding == "utf_16") icu_name = "UTF-16";
    else if (encoding == "utf_32") icu_name = "UTF-32";
    std::u16string u;
    if (!icu_to_utf16(bytes, icu_name, u)) return false;
    if (encoding == GBK && outside_python_gbk(u)) return false;
    if (!utf16_to_utf8(u, storage)) return false;
    text = storage;
    return true;
}

std::string lower_text(std::string_view utf8) {
    // Pure ASCII, and text that is not valid UTF-8, only get A-Z lowered byte by byte, leaving
    // every other byte as it is.
    const bool ascii = std::all_of(utf8.begin(), utf8.end(), [](char c) { return (c & 0x80) == 0; });
    if (ascii || !is_valid_utf8(utf8)) {
        std::string out(utf8);
        for (char& c : out)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return out;
    }
    UErrorCode err = U_ZERO_ERROR;
    UCaseMap* map = ucasemap_open("", U_FOLD_CASE_DEFAULT, &err);
    if (U_FAILURE(err)) return std::string(utf8);
    // Lowercasing can lengthen text, so the buffer allows three times the input. If even that is
    // too small, the failure check below returns the input unchanged.
    std::string out(utf8.size() * 3 + 4, '\0');
    int32_t n = ucasemap_utf8ToLower(map, out.data(), static_cast<int32_t>(out.size()), utf8.data(),
                                     static_cast<int32_t>(utf8.size()), &err);
    ucasemap_close(map);
    if (U_FAILURE(err)) return std::string(utf8);
    // n is the number of bytes written, without a terminator.
    out.resize(static_cast<std::size_t>(n));
    return out;
}

}  // namespace dodedir::io
