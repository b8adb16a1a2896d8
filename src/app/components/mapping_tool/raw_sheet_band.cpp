/*
 * Finds a table's header rows in a sheet, resolves a "file|sheet|number" address against the
 * loaded dataset, and cuts the first rows the raw view shows. Table starts come from the vertical
 * keyword-row search, so the band follows the same split.
 */
#include "components/mapping_tool/raw_sheet_band.h"

#include <algorithm>
#include <charconv>

#include "dodedir/vertical/table_split.h"

namespace dodedir::app {

std::optional<RowBand> table_header_band(const Frame& sheet, const std::vector<std::string>& entries,
                                         std::size_t number, std::size_t upper, std::size_t lower) {
    const std::vector<std::size_t> starts = vertical::table_starts(vertical::find_keyword_rows(sheet, entries), upper);
    // Table numbers count from 1; 0 or a number past the starts found gives none.
    if (number == 0 || number > starts.size()) return std::nullopt;
    const std::size_t start = starts[number - 1];
    // A table ends just before the next start, or at the sheet's end for the last one; e.g. starts
    // {4, 20}, upper 2, lower 3, number 1: last = min(4 + 5, 19) = 9, so the band is rows 4..9.
    const std::size_t table_end = number < starts.size() ? starts[number] : sheet.rows();
    const std::size_t last = std::min(start + upper + lower, table_end - 1);
    return RowBand{start, last};
}

std::optional<TableAddress> find_table_address(const vertical::DatasetAll& dataset, const std::string& address) {
    // The last bar splits off the number, so the file and sheet names may themselves hold '|'.
    const std::size_t bar = address.rfind('|');
    if (bar == std::string::npos) return std::nullopt;
    std::size_t number = 0;
    const char* first = address.data() + bar + 1;
    const char* end = address.data() + address.size();
    const auto [ptr, ec] = std::from_chars(first, end, number);
    // A missing number, a non-digit one, or a number followed by other characters gives none.
    if (ec != std::errc() || ptr != end || first == end) return std::nullopt;
    const std::string_view file_and_sheet = std::string_view(address).substr(0, bar);
    for (const vertical::LoadedFile& f : dataset) {
        // A file matches only when the text starts with its name followed by '|'; the rest must
        // then equal a sheet name exactly.
        if (file_and_sheet.size() <= f.file.size() || !file_and_sheet.starts_with(f.file) ||
            file_and_sheet[f.file.size()] != '|')
            continue;
        const std::string_view sheet = file_and_sheet.substr(f.file.size() + 1);
        for (const vertical::LoadedSheet& s : f.sheets)
            if (s.name == sheet) return TableAddress{f.file, s.name, number};
    }
    return std::nullopt;
}

Frame raw_sheet_rows(const Frame& sheet, std::size_t rows) {
    // The count is clamped to the sheet's height, so a shorter sheet yields all its rows.
    return vertical::trim_text_cells(sheet.slice_rows(0, std::min(rows, sheet.rows())));
}

}  // namespace dodedir::app
