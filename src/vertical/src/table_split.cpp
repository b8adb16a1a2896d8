/*
 * Splits a sheet into tables that start a set number of rows above rows containing keywords, and
 * turns each table's head rows into single header strings. find_keyword_rows and table_starts
 * locate the table starts. shape_table then chooses which columns to keep and builds headers by
 * filling gaps in the head grid and joining its levels with '|'. cut_table applies a shape to copy
 * the body rows into a new Frame labelled by those headers.
 */
#include "dodedir/vertical/table_split.h"

#include <algorithm>

#include "dodedir/vertical/white_space.h"

namespace dodedir::vertical {

Frame trim_text_cells(const Frame& sheet) {
    Frame out = sheet;  // texts stay views into the sheet's pools
    for (std::size_t r = 0; r < out.rows(); ++r)
        for (std::size_t c = 0; c < out.cols(); ++c) out.at(r, c) = trimmed_cell(out.at(r, c));
    return out;
}

// Cells are compared after white-space trimming, by exact, case-sensitive equality with an entry.
// Non-text cells never match. No entries means no rows.
std::vector<std::size_t> find_keyword_rows(const Frame& sheet, const std::vector<std::string>& entries) {
    std::vector<std::size_t> rows;
    if (entries.empty()) return rows;
    for (std::size_t r = 0; r < sheet.rows(); ++r) {
        const CellValue* row = sheet.row_data(r);
        const bool hit = std::any_of(row, row + sheet.cols(), [&](const CellValue& v) {
            if (!v.is_text()) return false;
            const std::string_view text = trim_white_space(v.as_text());
            return std::find(entries.begin(), entries.end(), text) != entries.end();
        });
        if (hit) rows.push_back(r);
    }
    return rows;
}

// Each keyword row is moved up by upper, floored at 0, and duplicates are dropped in first-seen
// order. For example, rows {1,3,8} with upper 2 give {0,1,6}.
std::vector<std::size_t> table_starts(const std::vector<std::size_t>& keyword_rows, std::size_t upper) {
    std::vector<std::size_t> starts;
    for (std::size_t r : keyword_rows) {
        const std::size_t s = r >= upper ? r - upper : 0;
        if (std::find(starts.begin(), starts.end(), s) == starts.end()) starts.push_back(s);
    }
    return starts;
}

// Every row must be as wide as row 0. Gaps are filled from above, then from the left, then from
// below, and this order lets a label spread down under a merged cell before spreading sideways.
// For example, [["A",""],["","x"]] becomes [["A","A"],["A","x"]].
void fill_head_gaps(std::vector<std::vector<std::string>>& head) {
    if (head.empty()) return;
    const std::size_t rows = head.size();
    const std::size_t cols = head[0].size();
    for (std::size_t r = 1; r < rows; ++r)
        for (std::size_t c = 0; c < cols; ++c)
            if (head[r][c].empty()) head[r][c] = head[r - 1][c];
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t c = 1; c < cols; ++c)
            if (head[r][c].empty()) head[r][c] = head[r][c - 1];
    // Runs r from rows-2 down to 0, so each row can take from the row below it, which has already
    // been filled.
    for (std::size_t r = rows - 1; r-- > 0;)
        for (std::size_t c = 0; c < cols; ++c)
            if (head[r][c].empty()) head[r][c] = head[r + 1][c];
}

TableShape shape_table(const Frame& sheet, std::size_t begin, std::size_t end, std::size_t head_height) {
    // Clamping keeps begin <= head_end <= probe_end <= end <= rows, so the loops below never index
    // past the sheet, even when the requested range is too large.
    end = std::min(end, sheet.rows());
    begin = std::min(begin, end);
    const std::size_t head_end = std::min(begin + head_height, end);
    const std::size_t probe_end = std::min(head_end + TAIL_PROBE_ROWS, end);

    // Decide, column by column, whether it is kept and whether it is unnamed.
    TableShape shape;
    shape.body_begin = head_end;
    shape.body_end = end;
    std::vector<std::vector<std::string>> head(head_end - begin);
    std::vector<std::string> texts(head_end - begin);
    for (std::size_t c = 0; c < sheet.cols(); ++c) {
        bool head_empty = true;
        for (std::size_t r = begin; r < head_end; ++r) {
            texts[r - begin] = to_text(trimmed_cell(sheet.at(r, c)));
            if (!texts[r - begin].empty()) head_empty = false;
        }
        // A column with a blank head is dropped only if the first TAIL_PROBE_ROWS body rows are
        // also empty. Otherwise it is kept and named "Unnamed" on every head level.
        if (head_empty) {
            bool tail_empty = true;
            for (std::size_t r = head_end; r < probe_end && tail_empty; ++r) tail_empty = is_empty_text(sheet.at(r, c));
            if (tail_empty) continue;
            std::fill(texts.begin(), texts.end(), std::string("Unnamed"));
        }
        shape.kept.push_back(c);
        for (std::size_t r = 0; r < texts.size(); ++r) {
            // '|' is reserved as the separator between head levels when joining, so it is changed
            // to '~' inside cell text.
            std::replace(texts[r].begin(), texts[r].end(), '|', '~');
            head[r].push_back(std::move(texts[r]));
        }
    }
    fill_head_gaps(head);

    // For example, head levels "Sales" and "Q1" in one column give the header "Sales|Q1". With a
    // head height of 0, every header is "".
    for (std::size_t k = 0; k < shape.kept.size(); ++k) {
        std::string h;
        for (std::size_t r = 0; r < head.size(); ++r) {
            if (r) h += '|';
            h += head[r][k];
        }
        shape.headers.push_back(std::move(h));
    }
    return shape;
}

CutTable cut_table(const Frame& sheet, std::size_t begin, std::size_t end, std::size_t head_height) {
    TableShape shape = shape_table(sheet, begin, end, head_height);
    CutTable out;
    out.body = Frame(std::vector<Label>(shape.headers.begin(), shape.headers.end()), {});
    // The body shares the source sheet's pools, so the sheet's text cells can be appended to it as
    // they are.
    out.body.keep_pools_of(sheet);
    out.body.reserve_rows(shape.body_end - shape.body_begin);
    for_each_body_row(sheet, shape, [&](const Label& label, const CellValue* cells) { out.body.append_row(label, cells); });
    out.headers = std::move(shape.headers);
    return out;
}

}  // namespace dodedir::vertical
