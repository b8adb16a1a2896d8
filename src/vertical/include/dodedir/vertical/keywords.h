#pragma once
#include <string>
#include <vector>

namespace dodedir::vertical {

// The keyword entries of a keyword text: the pieces between '|', empty pieces
// dropped, each '~' standing for a '|' of the cell text. "Date|Item~No" gives
// "Date" and "Item|No".
std::vector<std::string> keyword_entries(const std::string& key);

}  // namespace dodedir::vertical
