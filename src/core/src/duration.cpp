/*
 * Renders an elapsed time into a caller-supplied pattern whose numbered placeholders {0}, {1} and
 * {2} receive the hours part, the minutes and the seconds. duration_sentence splits the count, and
 * format_placeholders does the substitution.
 */
#include "dodedir/core/duration.h"

#include <cstdio>

namespace dodedir {

std::string format_placeholders(const std::string& pattern, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(pattern.size() + 32);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            const std::size_t close = pattern.find('}', i);
            // A brace counts as a placeholder only if a closing brace follows after at least one
            // character, so '{}' and an unclosed '{' are copied literally. It also needs one to
            // three digits and an index below args.size(), so '{7}' with three args stays as
            // written.
            if (close != std::string::npos && close > i + 1) {
                const std::string num = pattern.substr(i + 1, close - i - 1);
                bool digits = true;
                for (char c : num) digits = digits && c >= '0' && c <= '9';
                if (digits && num.size() < 4) {
                    const std::size_t k = std::stoul(num);
                    if (k < args.size()) {
                        out += args[k];
                        i = close;
                        continue;
                    }
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

std::string duration_sentence(std::int64_t elapsed_us, const std::string& pattern) {
    if (elapsed_us < 0) {
        // A clock that went backwards reads as no time at all.
        elapsed_us = 0;
    }
    const std::int64_t micro = elapsed_us % 1000000;
    const std::int64_t secs = elapsed_us / 1000000;
    const std::int64_t days = secs / 86400;
    const std::int64_t hours = (secs % 86400) / 3600;
    const std::int64_t minutes = (secs % 3600) / 60;
    const std::int64_t seconds = secs % 60;

    std::string h;
    // Days fold into the first argument, so 90061500000 us yields '1 day, 1', '01' and
    // '01.500000', and the hours never exceed 23.
    if (days > 0) h = std::to_string(days) + (days == 1 ? " day, " : " days, ");
    h += std::to_string(hours);
    char m[8], s[32];
    std::snprintf(m, sizeof m, "%02lld", static_cast<long long>(minutes));
    if (micro != 0)
        std::snprintf(s, sizeof s, "%02lld.%06lld", static_cast<long long>(seconds), static_cast<long long>(micro));
    else
        std::snprintf(s, sizeof s, "%02lld", static_cast<long long>(seconds));
    return format_placeholders(pattern, {h, m, s});
}

}  // namespace dodedir
