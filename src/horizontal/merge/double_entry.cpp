/*
 * Recognises double-entry header rows in a cell grid and stacks their blocks into one frame.
 * try_merge_double_entry scans the header rows in two passes: first for a row whose first filled
 * text repeats further right, then for a row split by shared_subheader_split. Each candidate split
 * must pass is_double_entry before merge_double_entry_segments builds one frame per block and
 * concatenates them under a fresh 0-based index. The first row that yields a frame wins.
 */
#include "dodedir/horizontal/merge/double_entry.h"

#include <algorithm>

#include "dodedir/horizontal/detection/py_text.h"

namespace dodedir::hmerge {

namespace {

using detection::py_strip;
using detection::value_text;

// The trimmed text of a filled cell, or none.
std::optional<std::string> filled_text(const CellValue& v) {
    if (v.is_missing()) return std::nullopt;
    std::string t(py_strip(value_text(v)));
    if (t.empty()) return std::nullopt;
    return t;
}

// The present values of a header row between two columns.
std::vector<CellValue> present_values(const ValueCells& grid, int row, int from, int to) {
    std::vector<CellValue> out;
    // Column bounds are clamped to the grid, so a start past the last column gives no values
    // instead of reading outside it.
    for (int c = std::max(from, 0); c < std::min(to, grid.cols); ++c)
        if (!grid.at(row, c).is_missing()) out.push_back(grid.at(row, c));
    return out;
}

// Sizes must match, and elements before skip are not compared, so with skip 1 the blocks' first
// headings may differ; callers pass 1 only when both sides hold at least two values.
bool equal_from(const std::vector<CellValue>& a, const std::vector<CellValue>& b, std::size_t skip) {
    return a.size() == b.size() && std::equal(a.begin() + static_cast<std::ptrdiff_t>(skip), a.end(),
                                              b.begin() + static_cast<std::ptrdiff_t>(skip));
}

CellValue copy_into(Frame& f, const CellValue& v) { return v.is_text() ? f.make_text(v.as_text()) : v; }

}  // namespace

bool is_double_entry(const ValueCells& grid, int header_row, const std::vector<int>& block_starts, int) {
    if (block_starts.size() < 2 || header_row < 0 || header_row >= grid.rows) return false;
    const std::vector<CellValue> first = present_values(grid, header_row, block_starts[0], block_starts[1]);
    // Only the first two blocks are compared; the second ends where a third would start, else at
    // the grid's last column.
    const int second_end = block_starts.size() > 2 ? block_starts[2] : grid.cols;
    const std::vector<CellValue> second = present_values(grid, header_row, block_starts[1], second_end);
    if (!first.empty() && equal_from(first, second, 0)) return true;
    // "Assets, 2023, 2024" against "Liabilities, 2023, 2024" fails the full comparison above but
    // passes this one.
    return first.size() >= 2 && second.size() >= 2 && equal_from(first, second, 1);
}

std::optional<Frame> merge_double_entry_segments(const ValueCells& grid, int header_row,
                                                 const std::vector<int>& block_starts, int end_row) {
    const int r0 = std::max(header_row, 0), r1 = std::min(end_row, grid.rows);
    std::vector<std::string> names;
    std::vector<Frame> blocks;
    for (std::size_t b = 0; b < block_starts.size(); ++b) {
        const int c0 = std::max(block_starts[b], 0);
        const int c1 = std::min(b + 1 < block_starts.size() ? block_starts[b + 1] : grid.cols, grid.cols);
        if (r0 >= r1 || c0 >= c1) continue;
        std::vector<int> kept;
        // A column is kept only if some cell from the header row down holds a value, so blank
        // spacer columns inside a block drop out.
        for (int c = c0; c < c1; ++c) {
            for (int r = r0; r < r1; ++r) {
                if (!grid.at(r, c).is_missing()) {
                    kept.push_back(c);
                    break;
                }
            }
        }
        if (kept.empty()) continue;
        // Column names come from the header row of the first block with content. Later blocks
        // reuse them by position, which stacks their values under the left block's headings. A
        // missing heading or "nan" becomes Col_i.
        if (names.empty()) {
            for (std::size_t i = 0; i < kept.size(); ++i) {
                const std::optional<std::string> t = filled_text(grid.at(r0, kept[i]));
                names.push_back(!t || detection::py_lower(*t) == "nan" ? "Col_" + std::to_string(i) : *t);
            }
        }
        std::vector<Label> columns;
        for (std::size_t i = 0; i < kept.size(); ++i)
            columns.emplace_back(i < names.size() ? names[i] : "Col_" + std::to_string(i));
        Frame block(std::move(columns), {});
        std::vector<CellValue> row(kept.size());
        // Data starts below the header row; a row whose kept cells are all missing is left out.
        for (int r = r0 + 1; r < r1; ++r) {
            bool any = false;
            for (std::size_t i = 0; i < kept.size(); ++i) {
                row[i] = copy_into(block, grid.at(r, kept[i]));
                any = any || !row[i].is_missing();
            }
            if (any) block.append_row(static_cast<std::int64_t>(block.rows()), row.data());
        }
        blocks.push_back(std::move(block));
    }
    if (blocks.empty()) return std::nullopt;
    std::vector<const Frame*> parts;
    for (const Frame& f : blocks) parts.push_back(&f);
    Frame stacked = concat_rows(parts);
    std::vector<Label> index;
    for (std::size_t i = 0; i < stacked.rows(); ++i) index.emplace_back(static_cast<std::int64_t>(i));
    stacked.set_index(std::move(index));
    return stacked;
}

std::optional<std::pair<int, int>> shared_subheader_split(const ValueCells& grid, int row) {
    if (grid.cols < 4 || row < 0 || row >= grid.rows) return std::nullopt;
    std::vector<std::pair<int, std::string>> filled;
    for (int c = 0; c < grid.cols; ++c)
        if (auto t = filled_text(grid.at(row, c))) filled.emplace_back(c, std::move(*t));
    const int n = static_cast<int>(filled.size());
    if (n < 4) return std::nullopt;
    auto text = [&](int i) -> const std::string& { return filled[static_cast<std::size_t>(i)].second; };
    // The split qualifies when the right part repeats the left part (fully,
    // after its first text, or as a prefix followed by further headings); all
    // three come down to: at least as many texts on the right, and texts 2..k
    // of both parts equal.
    for (int k = 2; k <= n - 2; ++k) {
        // The right part must hold at least as many texts as the left. With six texts k is 2 or 3,
        // and k = 3 compares texts 1 and 2 with texts 4 and 5.
        if (n - k < k) continue;
        bool qualifies = true;
        for (int i = 1; i < k && qualifies; ++i) qualifies = text(i) == text(k + i);
        // The block starts returned are the grid columns of text 0 and text k, not the positions
        // within the filled list.
        if (qualifies) return std::make_pair(filled.front().first, filled[static_cast<std::size_t>(k)].first);
    }
    return std::nullopt;
}

std::optional<Frame> try_merge_double_entry(const ValueCells& grid, int header_row_end, int total_rows) {
    const int last = std::min(header_row_end, grid.rows);
    for (int r = 0; r < last; ++r) {
        std::vector<int> starts;
        std::optional<std::string> marker;
        for (int c = 0; c < grid.cols; ++c) {
            const std::optional<std::string> t = filled_text(grid.at(r, c));
            if (!t) continue;
            if (!marker) {
                marker = t;
                starts.push_back(c);
            } else if (*t == *marker) {
                starts.push_back(c);
            }
        }
        if (starts.size() < 2 || !is_double_entry(grid, r, starts, total_rows)) continue;
        if (auto f = merge_double_entry_segments(grid, r, starts, total_rows)) return f;
    }
    for (int r = 0; r < last; ++r) {
        const auto split = shared_subheader_split(grid, r);
        if (!split) continue;
        const std::vector<int> starts = {split->first, split->second};
        if (!is_double_entry(grid, r, starts, total_rows)) continue;
        if (auto f = merge_double_entry_segments(grid, r, starts, total_rows)) return f;
    }
    return std::nullopt;
}

}  // namespace dodedir::hmerge
