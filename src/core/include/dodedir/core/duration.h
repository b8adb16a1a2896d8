#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace dodedir {

// Fills "It took {0} hours {1} minutes {2} seconds." (already translated) from
// an elapsed time in microseconds: {0} whole hours, with "N day(s), " in front
// from a day on; {1} two-digit minutes; {2} two-digit seconds, with ".ffffff"
// when the fraction is not zero.
std::string duration_sentence(std::int64_t elapsed_us,
                              const std::string& pattern = "It took {0} hours {1} minutes {2} seconds.");

// Replaces "{0}", "{1}", ... in pattern with the given texts.
std::string format_placeholders(const std::string& pattern, const std::vector<std::string>& args);

}  // namespace dodedir
