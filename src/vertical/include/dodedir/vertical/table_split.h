#pragma once
// Cutting one loaded sheet into tables: keyword rows, table starts, the head's
// header strings and the body below them. Every function here reads text
// cells without their outer white space, so it may be given the loaded sheet
// or its trimmed copy alike.
#include <cstddef>
#include <string>
#include <vector>

#include "dodedir/core/frame.h"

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
