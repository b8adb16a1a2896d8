/*
 * Parses dotted numeric versions and compares them to decide whether a client falls below a
 * required minimum.
 */
#include "dodedir/service/versions.h"

#include <charconv>

namespace dodedir::service {

// Each dot-separated part must be a non-empty run of decimal digits that fits a long. "1..2",
// "1.", "", "1.a" and "-1" all give nullopt.
std::optional<std::vector<long>> parse_version(std::string_view text) {
    std::vector<long> parts;
    while (true) {
        const auto dot = text.find('.');
        const auto part = text.substr(0, dot);
        long value = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (part.empty() || ec != std::errc() || end != part.data() + part.size() || value < 0) {
            return std::nullopt;
        }
        parts.push_back(value);
        if (dot == std::string_view::npos) return parts;
        text.remove_prefix(dot + 1);
    }
}

// Compares part by part; when one version is a prefix of the other, the longer one is greater, so
// "1.2" is below "1.2.0".
int compare_versions(const std::vector<long>& a, const std::vector<long>& b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool version_below(std::string_view client, std::string_view minimum) {
    // An empty minimum sets no limit. A client version that cannot be parsed counts as below, and
    // a minimum that cannot be parsed blocks no one.
    if (minimum.empty()) return false;
    const auto min = parse_version(minimum);
    const auto have = parse_version(client);
    if (!have) return true;
    if (!min) return false;  // settings are checked when they are read
    return compare_versions(*have, *min) < 0;
}

}  // namespace dodedir::service
