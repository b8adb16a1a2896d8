#pragma once
// The fixed parts of a one-sheet workbook package: everything but the sheet
// data and the shared strings.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dodedir::io::table_xlsx {

// Cell style indices in styles.xml.
inline constexpr int STYLE_HEADER = 1;    // bold, thin borders, centred, top
inline constexpr int STYLE_DATETIME = 2;  // yyyy-mm-dd hh:mm:ss
inline constexpr int STYLE_DATE = 3;      // yyyy-mm-dd

inline constexpr std::string_view SHEET_PART = "xl/worksheets/sheet1.xml";
inline constexpr std::string_view STRINGS_PART = "xl/sharedStrings.xml";

// The parts written before the sheet, in package order: name and content.
// `created` is the W3CDTF time stamp of docProps/core.xml.
std::vector<std::pair<std::string, std::string>> fixed_parts(const std::string& sheet_name, const std::string& created);

// The sheet part up to its first row, and after its last.
std::string sheet_head(const std::string& dimension);
std::string_view sheet_tail();

// The shared-strings part around its <si> items.
std::string strings_head(std::size_t references, std::size_t unique);
std::string_view strings_tail();

// The current UTC time as 2024-05-31T17:02:09Z.
std::string utc_timestamp();

}  // namespace dodedir::io::table_xlsx
