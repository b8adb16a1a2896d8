// Wraps PCRE2 so a pattern is compiled once and matched against UTF-8 text; the width macro must
// come before the pcre2 include to select the 8-bit library. The constructor replaces each \s with
// an explicit whitespace class, compiles with UTF and Unicode properties (caseless if asked), and
// tries JIT. Matching reuses one match-data block per thread instead of allocating per call.
// search returns the whole match and each capture group as views into the caller's text.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "dodedir/horizontal/detection/pattern.h"

#include <pcre2.h>

#include <memory>
#include <stdexcept>

namespace dodedir::detection {

namespace {

// Explicit set of whitespace code points that replaces every \s in a pattern.
constexpr std::string_view PY_SPACE_CLASS =
    "[\\t\\n\\x0B\\f\\r\\x1C-\\x20\\x{85}\\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}]";

// Escapes are copied as two-character units, so an escaped backslash followed by s is left alone;
// a lone trailing backslash is copied as is.
std::string expand_space_class(std::string_view pattern) {
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '\\' && i + 1 < pattern.size()) {
            if (pattern[i + 1] == 's') {
                out += PY_SPACE_CLASS;
            } else {
                out += pattern[i];
                out += pattern[i + 1];
            }
            ++i;
            continue;
        }
        out += pattern[i];
    }
    return out;
}

struct MatchDataDeleter {
    void operator()(pcre2_match_data* m) const { pcre2_match_data_free(m); }
};

// One match block per thread, large enough for every pattern of the detection.
pcre2_match_data* thread_match_data() {
    // Sized for 16 offset pairs, the whole match plus up to 15 groups; it is freed when the thread
    // exits.
    thread_local std::unique_ptr<pcre2_match_data, MatchDataDeleter> data(pcre2_match_data_create(16, nullptr));
    return data.get();
}

}  // namespace

Pattern::Pattern(std::string_view pattern, bool caseless) {
    const std::string expanded = expand_space_class(pattern);
    std::uint32_t options = PCRE2_UTF | PCRE2_UCP;
    if (caseless) options |= PCRE2_CASELESS;
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(expanded.data()), expanded.size(), options,
                                     &error, &offset, nullptr);
    if (code == nullptr) {
        PCRE2_UCHAR msg[256];
        pcre2_get_error_message(error, msg, sizeof msg);
        // On failure, throws with the pattern as given (before \s expansion) and PCRE2's error
        // message.
        throw std::logic_error("bad pattern " + std::string(pattern) + ": " + reinterpret_cast<const char*>(msg));
    }
    pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);  // falls back to the interpreter when JIT is unavailable
    code_ = code;
}

Pattern::~Pattern() { pcre2_code_free(static_cast<pcre2_code*>(code_)); }

bool Pattern::matches(std::string_view text) const {
    pcre2_match_data* md = thread_match_data();
    const int rc = pcre2_match(static_cast<pcre2_code*>(code_), reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(),
                               0, 0, md, nullptr);
    // A negative code means either no match or a match error; both read as false.
    return rc >= 0;
}

std::optional<std::vector<std::string_view>> Pattern::search(std::string_view text) const {
    pcre2_match_data* md = thread_match_data();
    const int rc = pcre2_match(static_cast<pcre2_code*>(code_), reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(),
                               0, 0, md, nullptr);
    if (rc < 0) return std::nullopt;
    // Index 0 holds the whole match and each later index one group. Groups that did not take part,
    // or that lie beyond what the match block recorded, come back as empty views.
    std::uint32_t groups = 0;
    pcre2_pattern_info(static_cast<pcre2_code*>(code_), PCRE2_INFO_CAPTURECOUNT, &groups);
    const PCRE2_SIZE* ov = pcre2_get_ovector_pointer(md);
    std::vector<std::string_view> out;
    for (std::uint32_t g = 0; g <= groups; ++g) {
        if (g >= static_cast<std::uint32_t>(rc) || ov[2 * g] == PCRE2_UNSET)
            out.emplace_back();
        else
            out.push_back(text.substr(ov[2 * g], ov[2 * g + 1] - ov[2 * g]));
    }
    return out;
}

}  // namespace dodedir::detection
