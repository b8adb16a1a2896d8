#pragma once
// Double-entry statements: two blocks side by side on one sheet (assets on
// the left, liabilities and equity on the right) with the same value columns,
// recognised in the header rows and stacked into one table, left block first.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dodedir/core/frame.h"
#include "dodedir/horizontal/detection/grid.h"

namespace dodedir::hmerge {

using ValueCells = detection::Grid<CellValue>;

// The stacked table, or none when no header row above header_row_end shows
// two matching blocks. total_rows is the grid's row count.
std::optional<Frame> try_merge_double_entry(const ValueCells& grid, int header_row_end, int total_rows);

// Whether the header row's blocks (from each start to the next) hold the same
// values, in full or after their first value.
bool is_double_entry(const ValueCells& grid, int header_row, const std::vector<int>& block_starts, int end_row);

// The blocks' rows from the header row to end_row stacked under the first
// block's column names; none when no block has content.
std::optional<Frame> merge_double_entry_segments(const ValueCells& grid, int header_row,
                                                 const std::vector<int>& block_starts, int end_row);

// A header row whose value headings repeat after the label heading
// ("Assets, Line, Closing, Liabilities, Line, Closing"): the two block starts.
std::optional<std::pair<int, int>> shared_subheader_split(const ValueCells& grid, int row);

}  // namespace dodedir::hmerge
