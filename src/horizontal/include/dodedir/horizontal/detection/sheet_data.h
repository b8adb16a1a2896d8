#pragma once
// One worksheet in memory: a grid of values, a grid of formats, the merged
// ranges and where the grid lies in the worksheet. Read-only once loaded, so
// one instance may be shared between threads.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dodedir/core/cell_value.h"
#include "dodedir/core/string_pool.h"
#include "dodedir/horizontal/detection/grid.h"

namespace dodedir::detection {

struct CellFormat {
    bool is_bold = false;
    bool has_fill = false;
    std::optional<double> font_size;
    bool border_top = false;
    bool border_bottom = false;
    bool border_left = false;
    bool border_right = false;

    bool has_any_border() const { return border_top || border_bottom || border_left || border_right; }
    bool operator==(const CellFormat&) const = default;
};

// One merged range in grid coordinates (inclusive ends; may be negative when
// the range starts above or left of the grid).
struct MergeInfo {
    int min_row = 0;
    int max_row = 0;
    int min_col = 0;
    int max_col = 0;
    int origin_row = 0;
    int origin_col = 0;

    int row_span() const { return max_row - min_row + 1; }
    int col_span() const { return max_col - min_col + 1; }
    bool operator==(const MergeInfo&) const = default;
};

struct TrimBounds {
    int row_offset = 0;
    int col_offset = 0;
    int original_rows = 0;
    int original_cols = 0;
    bool operator==(const TrimBounds&) const = default;
};

// The values of a sheet; the texts live in pools (or tables) the grid keeps alive.
struct ValueGrid : Grid<CellValue> {
    using Grid<CellValue>::Grid;
    std::vector<std::shared_ptr<const void>> owners;
};

// Formats of a sheet: each cell refers to one entry of a small palette, so a
// large sheet costs four bytes per cell whatever its styles.
class FormatGrid {
public:
    FormatGrid() = default;
    FormatGrid(int rows, int cols);

    int rows() const { return rows_; }
    int cols() const { return cols_; }
    const CellFormat& at(int r, int c) const { return palette_[index_[static_cast<std::size_t>(r) * cols_ + c]]; }
    // Adds a format to the palette (or finds it) and returns its number.
    std::uint32_t intern(const CellFormat& f);
    void set_index(int r, int c, std::uint32_t format) { index_[static_cast<std::size_t>(r) * cols_ + c] = format; }
    void set(int r, int c, const CellFormat& f) { set_index(r, c, intern(f)); }
    // The rows x cols block whose top-left cell is (r0, c0).
    FormatGrid slice(int r0, int c0, int rows, int cols) const;

private:
    int rows_ = 0;
    int cols_ = 0;
    std::vector<CellFormat> palette_{CellFormat{}};
    std::vector<std::uint32_t> index_;
};

// Merged ranges and the positions they cover. A range is entered for the
// positions of a rectangle (its reach: for a loaded sheet every position at or
// below and right of the grid's corner, for a segment the segment itself), but
// only the positions inside the grid are indexed, so a whole-column merge or a
// range far outside the data costs memory in proportion to the grid only.
class MergeMap {
public:
    MergeMap() = default;
    MergeMap(int grid_rows, int grid_cols) : rows_(grid_rows), cols_(grid_cols) {}

    // Enters the range for its positions with row in [reach_min_row, reach_max_row]
    // and column in [reach_min_col, reach_max_col]; later ranges replace earlier ones.
    void add(const MergeInfo& m, int reach_min_row, int reach_max_row, int reach_min_col, int reach_max_col);
    // Enters the range for every position at row >= 0 and column >= 0.
    void add(const MergeInfo& m);

    // The range entered for a position, or none.
    const MergeInfo* find(int r, int c) const;
    bool empty() const { return ranges_.empty(); }

    // Entered ranges with the rectangle of positions each was entered for.
    struct Entry {
        MergeInfo info;
        int min_row, max_row, min_col, max_col;  // entered positions, inclusive
    };
    const std::vector<Entry>& entries() const { return ranges_; }

private:
    int rows_ = 0;
    int cols_ = 0;
    std::vector<Entry> ranges_;
    std::unordered_map<std::uint64_t, std::uint32_t> index_;  // in-grid position -> range
};

struct SheetData {
    ValueGrid value_grid;
    FormatGrid format_grid;
    MergeMap merge_map;
    TrimBounds trim_bounds;
    std::string sheet_name;
    int rows = 0;
    int cols = 0;
    // Plain numbers that the serial-date rule turned into dates, by position
    // (position_key, ascending): detection reads the dates, tables and exports
    // should carry the amounts.
    std::vector<std::pair<std::uint64_t, CellValue>> serial_originals;

    CellValue get_value(int r, int c) const;
    const CellFormat& get_format(int r, int c) const;
    const MergeInfo* get_merge_info(int r, int c) const { return merge_map.find(r, c); }
    bool is_merge_origin(int r, int c) const;
    // The value as the worksheet holds it: the original number where the
    // serial-date rule made a date of it, else get_value.
    CellValue get_original_value(int r, int c) const;
};

inline std::uint64_t position_key(int r, int c) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(r)) << 32) | static_cast<std::uint32_t>(c);
}

}  // namespace dodedir::detection
