/*
 * Splits a keyword key at '|' into entries, dropping empty ones and turning each '~' into a
 * literal '|', so "a~b||c" gives {"a|b", "c"}.
 */
#include "dodedir/vertical/keywords.h"

#include <algorithm>

namespace dodedir::vertical {

std::vector<std::string> keyword_entries(const std::string& key) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= key.size()) {
        std::size_t bar = key.find('|', start);
        if (bar == std::string::npos) bar = key.size();
        std::string piece = key.substr(start, bar - start);
        if (!piece.empty()) {
            std::replace(piece.begin(), piece.end(), '~', '|');
            out.push_back(std::move(piece));
        }
        start = bar + 1;
    }
    return out;
}

}  // namespace dodedir::vertical
