#pragma once
// The text-encoding registry used to read CSV files: the four encodings tried
// first under their Python names ("utf_8_sig", "utf_8", "gbk", "latin_1"),
// then every other ICU converter by its canonical name, in descending order.
// Decoding is strict: an invalid or truncated byte sequence fails the encoding.
#include <string>
#include <string_view>
#include <vector>

namespace dodedir::io {

// The encodings in the order a CSV file is probed with them.
const std::vector<std::string>& csv_encodings();

// "utf_32" or "utf_16" when the bytes start with that byte-order mark, else "".
// Such a file is tried in that encoding just before "latin_1", which would
// otherwise read it as text full of NUL characters.
std::string bom_encoding(std::string_view bytes);

// Decodes bytes into UTF-8. Returns false when the bytes are not valid in the
// encoding or the name denotes no encoding. On success `text` views the
// result: either a part of `bytes` (UTF-8 input needs no copy) or `storage`.
// Besides the registry names, "utf_16" and "utf_32" (byte-order mark read and
// dropped) are understood.
bool decode_to_utf8(std::string_view bytes, const std::string& encoding, std::string& storage,
                    std::string_view& text);

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF), the same rule as Python's strict decoder.
bool is_valid_utf8(std::string_view bytes);

// Full Unicode lower case of UTF-8 text (as Python's str.lower, final sigma
// included); invalid UTF-8 bytes are left as they are.
std::string lower_text(std::string_view utf8);

}  // namespace dodedir::io
