/*
 * Builds the header catalogue and the views derived from it. The catalogue is a frame with one row
 * per table, labelled by its file|sheet|number address, and one column per header position. From
 * it come the suffixed mask, the header names shared by every row or found only in some, and the
 * lists of headers to drop. Headers are multi-level strings whose levels are joined by '|', and
 * names are compared on their last `level` levels. A one-column frame of include flags picks the
 * active mask rows. Settings frames overwrite mask rows and flags wherever row labels match.
 */
#include "dodedir/vertical/header_catalogue.h"

#include <algorithm>
#include <set>
#include <unordered_map>

namespace dodedir::vertical {

// A sheet name may itself hold '|', so generate_summary takes the file up to the first bar and the
// number after the last; ("a.xlsx", "S", "2") gives "a.xlsx|S|2".
std::string table_address(const std::string& file, const std::string& sheet, const std::string& number) {
    return file + '|' + sheet + '|' + number;
}

namespace {

// A mask or catalogue cell as a header string: missing counts as empty.
std::string cell_string(const CellValue& v) {
    if (v.is_missing()) return {};
    if (v.is_text()) return std::string(v.as_text());
    return to_text(v);
}

// Splits at every '|' and keeps empty levels: "a||b" gives {"a", "", "b"} and "" gives {""}, so
// the result is never empty.
std::vector<std::string> split_levels(const std::string& header) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = header.find('|', start);
        parts.push_back(header.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) return parts;
        start = bar + 1;
    }
}

std::vector<Label> integer_labels(std::size_t n) {
    std::vector<Label> out;
    out.reserve(n);
    for (std::size_t k = 0; k < n; ++k) out.emplace_back(static_cast<std::int64_t>(k));
    return out;
}

}  // namespace

// The width is the longest header list, and shorter rows are padded with empty text: a table of 2
// headers in a width of 4 ends with two empty cells. Rows keep the input order of tables.
Frame make_catalogue(const std::vector<TableHeaders>& tables) {
    std::size_t width = 0;
    std::vector<Label> index;
    for (const auto& t : tables) {
        width = std::max(width, t.headers.size());
        index.emplace_back(t.address);
    }
    Frame out(integer_labels(width), std::move(index));
    // One empty text cell is made once and copied into every padding slot.
    const CellValue empty = out.make_text("");
    for (std::size_t r = 0; r < tables.size(); ++r)
        for (std::size_t c = 0; c < width; ++c)
            out.at(r, c) = c < tables[r].headers.size() ? out.make_text(tables[r].headers[c]) : empty;
    return out;
}

// Bars plus one, so "a|b|c" has 3 levels and "" has 1.
std::size_t level_count(const std::string& header) {
    return static_cast<std::size_t>(std::count(header.begin(), header.end(), '|')) + 1;
}

// Walks back over k bars from the end. For "a|b|c", k=1 gives "c" and k=2 gives "b|c". A k of 3 or
// more gives the whole header, and k=0 gives empty.
std::string last_levels(const std::string& header, std::size_t k) {
    if (k == 0) return {};
    std::size_t pos = header.size();
    for (std::size_t seen = 0; seen < k; ++seen) {
        // pos reaches 0 only when the header starts with a bar; the whole header is returned then.
        if (pos == 0) return header;
        const std::size_t bar = header.rfind('|', pos - 1);
        if (bar == std::string::npos) return header;
        if (seen + 1 == k) return header.substr(bar + 1);
        pos = bar;
    }
    return header;
}

// Missing and empty cells are skipped, so only the row's non-empty headers come back, in column
// order.
std::vector<std::string> row_headers(const Frame& mask, std::size_t row) {
    std::vector<std::string> out;
    for (std::size_t c = 0; c < mask.cols(); ++c) {
        std::string s = cell_string(mask.at(row, c));
        if (!s.empty()) out.push_back(std::move(s));
    }
    return out;
}

// Within each row, repeats of a header after the first get _1, _2, ... added to every level: a row
// "x|a", "x|a" becomes "x|a", "x_1|a_1". Empty cells and headers seen once are copied unchanged.
// Counting is per row, so the same header in two different rows is not renamed.
Frame add_suffix(const Frame& catalogue) {
    Frame out(integer_labels(catalogue.cols()), catalogue.index());
    for (std::size_t r = 0; r < catalogue.rows(); ++r) {
        std::unordered_map<std::string, int> total, seen;
        std::vector<std::string> row;
        for (std::size_t c = 0; c < catalogue.cols(); ++c) {
            row.push_back(cell_string(catalogue.at(r, c)));
            ++total[row.back()];
        }
        for (std::size_t c = 0; c < row.size(); ++c) {
            const std::string& v = row[c];
            // k counts earlier cells of this row holding v; the first copy has k=0 and keeps its
            // name.
            const int k = seen[v]++;
            if (v.empty() || total[v] < 2 || k == 0) {
                out.set_text(r, c, v);
                continue;
            }
            std::string suffixed;
            const std::string tag = "_" + std::to_string(k);
            for (const std::string& part : split_levels(v)) suffixed += part + tag + '|';
            // Removes the bar left after the last level.
            suffixed.pop_back();
            out.set_text(r, c, suffixed);
        }
    }
    return out;
}

// A name is the last `level` levels of a header. Names found in every mask row go to first, all
// others to second, each flagged false. With one row every name is shared, and an empty mask gives
// two empty maps. Repeats within a row count once.
std::pair<HeaderMap, HeaderMap> generate_header_list(const Frame& mask, std::size_t level) {
    std::pair<HeaderMap, HeaderMap> out;
    if (mask.rows() == 0) return out;
    std::set<std::string> shared, all;
    for (std::size_t r = 0; r < mask.rows(); ++r) {
        std::set<std::string> names;
        for (const std::string& h : row_headers(mask, r)) names.insert(last_levels(h, level));
        all.insert(names.begin(), names.end());
        if (r == 0) {
            shared = std::move(names);
        } else {
            std::set<std::string> both;
            std::set_intersection(shared.begin(), shared.end(), names.begin(), names.end(),
                                  std::inserter(both, both.end()));
            shared = std::move(both);
        }
    }
    for (const std::string& n : all) (shared.count(n) ? out.first : out.second).emplace(n, false);
    return out;
}

// Collects, in input order and once per occurrence, each header whose name has a false flag. Both
// lists start all false, so a header is dropped until its name is flagged true.
std::vector<std::string> generate_drop_list(const std::vector<std::string>& headers, const HeaderMap& shared_head,
                                            const HeaderMap& other_head, std::size_t level) {
    std::vector<std::string> drop;
    for (const std::string& h : headers) {
        const std::string name = last_levels(h, level);
        // The two maps never share a name; were they to, the other list's flag wins.
        auto it = other_head.find(name);
        if (it == other_head.end()) {
            it = shared_head.find(name);
            if (it == shared_head.end()) continue;  // a name in neither list is kept
        }
        if (!it->second) drop.push_back(h);
    }
    return drop;
}

// With differing column counts the mask comes back unchanged. Otherwise each mask row whose label
// appears in settings is overwritten cell by cell from the first settings row with that label.
// Rows absent from settings keep their cells.
Frame update_df_mask(const Frame& mask, const Frame& settings) {
    Frame out = mask;
    if (settings.cols() != mask.cols()) return out;
    out.keep_pools_of(settings);
    for (std::size_t r = 0; r < out.rows(); ++r) {
        const auto& labels = settings.index();
        const auto it = std::find(labels.begin(), labels.end(), out.index()[r]);
        if (it == labels.end()) continue;
        const std::size_t s = static_cast<std::size_t>(it - labels.begin());
        for (std::size_t c = 0; c < out.cols(); ++c) out.at(r, c) = settings.at(s, c);
    }
    return out;
}

// One column named INCLUDE_COLUMN with the mask's row labels, true for every row.
Frame make_mask_toggle(const Frame& mask) {
    Frame out({Label(INCLUDE_COLUMN)}, mask.index());
    for (std::size_t r = 0; r < out.rows(); ++r) out.at(r, 0) = CellValue::boolean(true);
    return out;
}

namespace {

// Only boolean or integer cells can be true, and then only when non-zero; text or real values read
// as false.
bool include_flag(const Frame& toggle, std::size_t row, std::size_t col) {
    const CellValue& v = toggle.at(row, col);
    return (v.is_boolean() || v.is_integer()) && v.as_integer() != 0;
}

// The first column labelled INCLUDE_COLUMN, or cols() when there is none.
std::size_t include_position(const Frame& toggle) {
    const auto pos = toggle.column_positions(Label(INCLUDE_COLUMN));
    return pos.empty() ? toggle.cols() : pos.front();
}

}  // namespace

// If either frame lacks the include column, the toggle is returned as is. Otherwise each row found
// by label in settings takes the flag of the first matching settings row, stored as a boolean.
// Unmatched rows keep their own flag.
Frame update_df_mask_toggle(const Frame& toggle, const Frame& settings) {
    Frame out = toggle;
    const std::size_t mine = include_position(toggle), theirs = include_position(settings);
    if (mine == toggle.cols() || theirs == settings.cols()) return out;
    const auto& labels = settings.index();
    for (std::size_t r = 0; r < out.rows(); ++r) {
        const auto it = std::find(labels.begin(), labels.end(), out.index()[r]);
        if (it == labels.end()) continue;
        out.at(r, mine) = CellValue::boolean(include_flag(settings, static_cast<std::size_t>(it - labels.begin()), theirs));
    }
    return out;
}

// With no include column every mask row is kept. Otherwise a row is kept only when its label is in
// the toggle and the first matching toggle row is set, so rows the toggle lacks are dropped.
Frame active_mask(const Frame& mask, const Frame& toggle) {
    const std::size_t col = include_position(toggle);
    std::vector<std::size_t> keep;
    for (std::size_t r = 0; r < mask.rows(); ++r) {
        if (col == toggle.cols()) {
            keep.push_back(r);
            continue;
        }
        const auto& labels = toggle.index();
        const auto it = std::find(labels.begin(), labels.end(), mask.index()[r]);
        if (it != labels.end() && include_flag(toggle, static_cast<std::size_t>(it - labels.begin()), col)) keep.push_back(r);
    }
    return mask.select_rows(keep);
}

std::array<std::size_t, 3> generate_summary(const Frame& mask) {
    // Sheet names may hold '|': the file is the address up to its first '|',
    // the sheet everything before the last one (the table number).
    std::set<std::string> files, sheets;
    // E.g. "f|a|b|3" yields file "f" and sheet key "f|a|b".
    for (const Label& l : mask.index()) {
        const std::string a = label_text(l);
        files.insert(a.substr(0, a.find('|')));
        const std::size_t last = a.rfind('|');
        sheets.insert(last == std::string::npos ? a : a.substr(0, last));
    }
    return {files.size(), sheets.size(), mask.rows()};
}

// Pairs cells by position over the overlap of both frames. Each non-empty catalogue header that
// differs from its mask cell maps to that cell. If a header recurs with another value, the last
// one met in row-major order wins.
std::map<std::string, std::string> generate_mapping_stat(const Frame& catalogue, const Frame& mask) {
    std::map<std::string, std::string> out;
    const std::size_t rows = std::min(catalogue.rows(), mask.rows());
    const std::size_t cols = std::min(catalogue.cols(), mask.cols());
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t c = 0; c < cols; ++c) {
            std::string found = cell_string(catalogue.at(r, c));
            std::string named = cell_string(mask.at(r, c));
            if (!found.empty() && found != named) out[std::move(found)] = std::move(named);
        }
    return out;
}

}  // namespace dodedir::vertical
