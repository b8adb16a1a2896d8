#pragma once
// Cell texts as spreadsheet XML holds them.
#include <string>
#include <string_view>

namespace dodedir::io {

// Appends `text` escaped for XML: & < > (and " when `attribute`) as entities;
// characters XML 1.0 cannot hold (controls other than tab and line feed,
// U+FFFE, U+FFFF) and the carriage return, which an XML reader would turn
// into a line feed, as _xHHHH_; and a literal "_xHHHH_" in the text as
// "_x005F_xHHHH_", so that readers give back the original text.
void append_xml_escaped(std::string& out, std::string_view text, bool attribute = false);

// At most this many bytes come out of one byte of text.
inline constexpr std::size_t XML_ESCAPE_GROWTH = 7;

// Whether the text needs xml:space="preserve": white space at either end,
// or a tab or line break anywhere.
bool needs_space_preserve(std::string_view text);

}  // namespace dodedir::io
