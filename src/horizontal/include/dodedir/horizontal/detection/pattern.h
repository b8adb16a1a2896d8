#pragma once
// A compiled PCRE2 pattern with Unicode digits, white space and word
// boundaries. Compile each pattern once (a function-local static) and reuse it;
// matching is safe from several threads at once.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dodedir::detection {

class Pattern {
public:
    // "\s" in the pattern means the white space str.strip removes, so that
    // U+001C..U+001F count and U+180E does not; caseless unless told otherwise.
    explicit Pattern(std::string_view pattern, bool caseless = true);
    ~Pattern();
    Pattern(const Pattern&) = delete;
    Pattern& operator=(const Pattern&) = delete;

    // True when the pattern matches somewhere in the text (anchor it with ^...$ for a whole match).
    bool matches(std::string_view text) const;
    // The first match: group 0 and every capture group (empty view for an unset group).
    std::optional<std::vector<std::string_view>> search(std::string_view text) const;

private:
    void* code_ = nullptr;  // pcre2_code_8
};

}  // namespace dodedir::detection
