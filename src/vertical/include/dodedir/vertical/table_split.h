#pragma once
// Cutting one loaded sheet into tables: keyword rows, table starts, the head's
// header strings and the body below them. Every function here reads text
// cells without their outer white space, so it may be given the loaded sheet
// or its trimmed copy alike.
#include <cstddef>
#include <string>
#include <vector>

#include "dodedir/core/frame.h"
#include "dodedir/vertical/white_space.h"

namespace dodedir::vertical {

// How many body rows decide whether a column with an empty head is kept.
inline constexpr std::size_t TAIL_PROBE_ROWS = 10;

// A copy of the sheet whose text cells have lost their leading and trailing
// white space; the sheet itself is not changed.
Frame trim_text_cells(const Frame& sheet);

// The rows, top to bottom, holding at least one text cell equal to an entry.
std::vector<std::size_t> find_keyword_rows(const Frame& sheet, const std::vector<std::string>& entries);

// The first row of each table: max(row - upper, 0) per keyword row, repeats dropped.
std::vector<std::size_t> table_starts(const std::vector<std::size_t>& keyword_rows, std::size_t upper);

// A cell as the trimmed sheet holds it: a view of the text without its outer white space.
inline CellValue trimmed_cell(const CellValue& v) {
    return v.is_text() ? CellValue::text(trim_white_space(v.as_text())) : v;
}
inline bool is_empty_text(const CellValue& v) { return v.is_text() && trim_white_space(v.as_text()).empty(); }

// What the head of a table on sheet rows [begin, end) decides: one header
// string per kept column, and the body's sheet rows.
struct TableShape {
    std::vector<std::string> headers;
    std::vector<std::size_t> kept;  // sheet columns, in order
    std::size_t body_begin = 0, body_end = 0;
};
TableShape shape_table(const Frame& sheet, std::size_t begin, std::size_t end, std::size_t head_height);

// Calls visit(sheet row label, cells) for each body row that holds a value:
// the kept columns' cells, trimmed, an empty text being missing.
template <typename Visit>
void for_each_body_row(const Frame& sheet, const TableShape& shape, Visit&& visit) {
    std::vector<CellValue> row(shape.kept.size());
    for (std::size_t r = shape.body_begin; r < shape.body_end; ++r) {
        const CellValue* src = sheet.row_data(r);
        bool any = false;
        for (std::size_t k = 0; k < shape.kept.size(); ++k) {
            const CellValue v = trimmed_cell(src[shape.kept[k]]);
            row[k] = v.is_text() && v.as_text().empty() ? CellValue() : v;
            any = any || !row[k].is_missing();
        }
        if (any) visit(sheet.index()[r], static_cast<const CellValue*>(row.data()));
    }
}

struct CutTable {
    std::vector<std::string> headers;  // one header string per kept column
    Frame body;                        // labelled by the header strings and the sheet row labels
};

// The table on sheet rows [begin, end): its first head_height rows are the head.
CutTable cut_table(const Frame& sheet, std::size_t begin, std::size_t end, std::size_t head_height);

// The head's gaps (empty texts) filled down each column, then rightwards along
// each row, then up each column. head[r][c] is row r, column c.
void fill_head_gaps(std::vector<std::vector<std::string>>& head);

}  // namespace dodedir::vertical
