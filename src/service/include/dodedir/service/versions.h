#pragma once
// Dotted version numbers such as "1.5.10".
#include <optional>
#include <string_view>
#include <vector>

namespace dodedir::service {

// The integers of a dotted version, or nothing when a part is not a decimal number.
std::optional<std::vector<long>> parse_version(std::string_view text);

// Compares part by part; a version that is a proper prefix of the other is the smaller.
// Returns <0, 0 or >0.
int compare_versions(const std::vector<long>& a, const std::vector<long>& b);

// True when client is below minimum. An empty minimum accepts every client; a client
// version that cannot be read is below any non-empty minimum.
bool version_below(std::string_view client, std::string_view minimum);

}  // namespace dodedir::service
