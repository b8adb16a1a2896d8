/*
 * Holds one sheet's cell data: formats stored once in a palette with a per-cell index, merged
 * ranges mapped to the positions they cover, and accessors that return defaults outside the grid.
 * get_original_value looks up serial_originals with a binary search, so that list must be sorted
 * by position key. When a position isn't listed, it falls back to the stored value.
 */
#include "dodedir/horizontal/detection/sheet_data.h"

#include <algorithm>
#include <climits>

namespace dodedir::detection {

// Every cell starts with format index 0.
FormatGrid::FormatGrid(int rows, int cols)
    : rows_(rows), cols_(cols), index_(static_cast<std::size_t>(rows) * cols, 0) {}

// A linear search, so equal formats share one index and the cost grows with the palette.
std::uint32_t FormatGrid::intern(const CellFormat& f) {
    for (std::size_t i = 0; i < palette_.size(); ++i)
        if (palette_[i] == f) return static_cast<std::uint32_t>(i);
    palette_.push_back(f);
    return static_cast<std::uint32_t>(palette_.size() - 1);
}

// The whole palette is copied so the copied indices stay valid. Nothing checks bounds, so the
// source range must lie inside this grid.
FormatGrid FormatGrid::slice(int r0, int c0, int rows, int cols) const {
    FormatGrid out(rows, cols);
    out.palette_ = palette_;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            out.index_[static_cast<std::size_t>(r) * cols + c] = index_[static_cast<std::size_t>(r0 + r) * cols_ + c0 + c];
    return out;
}

// The range is clipped to the reach window and dropped if nothing is left. Only in-grid cells are
// indexed, and a later range overwrites earlier ones on the cells they share.
void MergeMap::add(const MergeInfo& m, int reach_min_row, int reach_max_row, int reach_min_col, int reach_max_col) {
    Entry e{m, std::max(m.min_row, reach_min_row), std::min(m.max_row, reach_max_row),
            std::max(m.min_col, reach_min_col), std::min(m.max_col, reach_max_col)};
    if (e.min_row > e.max_row || e.min_col > e.max_col) return;
    const auto id = static_cast<std::uint32_t>(ranges_.size());
    ranges_.push_back(e);
    const int r0 = std::max(e.min_row, 0), r1 = std::min(e.max_row, rows_ - 1);
    const int c0 = std::max(e.min_col, 0), c1 = std::min(e.max_col, cols_ - 1);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) index_[position_key(r, c)] = id;
}

void MergeMap::add(const MergeInfo& m) { add(m, 0, INT_MAX, 0, INT_MAX); }

// In-grid positions use the index. Positions outside the grid scan the stored ranges from newest
// to oldest.
const MergeInfo* MergeMap::find(int r, int c) const {
    if (ranges_.empty()) return nullptr;
    if (r >= 0 && c >= 0 && r < rows_ && c < cols_) {
        const auto it = index_.find(position_key(r, c));
        return it == index_.end() ? nullptr : &ranges_[it->second].info;
    }
    // Outside the grid: the last range entered for the position.
    for (auto it = ranges_.rbegin(); it != ranges_.rend(); ++it)
        if (r >= it->min_row && r <= it->max_row && c >= it->min_col && c <= it->max_col) return &it->info;
    return nullptr;
}

CellValue SheetData::get_value(int r, int c) const {
    return value_grid.contains(r, c) ? value_grid.at(r, c) : CellValue();
}

const CellFormat& SheetData::get_format(int r, int c) const {
    // A shared default returned for positions outside the format grid.
    static const CellFormat none;
    if (r < 0 || c < 0 || r >= format_grid.rows() || c >= format_grid.cols()) return none;
    return format_grid.at(r, c);
}

bool SheetData::is_merge_origin(int r, int c) const {
    const MergeInfo* m = merge_map.find(r, c);
    return m != nullptr && m->origin_row == r && m->origin_col == c;
}

CellValue SheetData::get_original_value(int r, int c) const {
    const std::uint64_t key = position_key(r, c);
    const auto it = std::lower_bound(serial_originals.begin(), serial_originals.end(), key,
                                     [](const auto& entry, std::uint64_t k) { return entry.first < k; });
    if (it != serial_originals.end() && it->first == key) return it->second;
    return get_value(r, c);
}

}  // namespace dodedir::detection
