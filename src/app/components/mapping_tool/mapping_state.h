#pragma once
// The mapping tool's working copies and what the user does to them: the
// Column Dataset (a copy of the column mask, one row per table), the Mapping
// Area (named mapping columns, one cell per table, each remembering the
// Column Dataset position it came from) and the table switch. Plain C++, so
// the rules can be checked without a window.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "dodedir/core/frame.h"

namespace dodedir::app {

// A cell of either side: the table's row among all tables (shown or not) and
// the column (a mask position on the left, a mapping column on the right).
struct MappingCell {
    std::size_t row = 0;
    std::size_t col = 0;
    friend bool operator==(const MappingCell&, const MappingCell&) = default;
};

// Same labels and same cells, texts compared by content.
bool same_table(const Frame& a, const Frame& b);

class MappingState {
public:
    // Takes copies of the mask and the table switch; the Mapping Area starts empty.
    void reset(const Frame& mask, const Frame& toggle);

    std::size_t tables() const { return addresses_.size(); }
    std::size_t width() const { return width_; }
    const std::string& address(std::size_t row) const { return addresses_[row]; }
    // The row of a table address, if it is one.
    std::optional<std::size_t> row_of(const std::string& address) const;

    // The Column Dataset.
    const std::string& left(std::size_t row, std::size_t col) const { return left_[row][col]; }
    // The Mapping Area.
    std::size_t mapping_columns() const { return names_.size(); }
    const std::vector<std::string>& mapping_names() const { return names_; }
    const std::string& right(std::size_t row, std::size_t col) const { return right_[row][col].text; }
    // Where a right cell's text came from, when it holds one.
    std::optional<std::size_t> source(std::size_t row, std::size_t col) const;

    // The table switch.
    bool included(std::size_t row) const { return included_[row]; }
    const std::vector<bool>& included_flags() const { return included_; }
    void set_included(const std::vector<bool>& flags);
    std::vector<std::size_t> shown_rows() const;

    // Moves the texts of the left cells into mapping column `column`, made
    // first when no mapping column has that name. Returns the rows of the
    // misses: cells without text, or whose table has `column` among its other
    // cells. A table whose cell in that column is already filled is left as it
    // is and is no miss.
    std::vector<std::size_t> peg(const std::vector<MappingCell>& cells, const std::string& column);
    // Puts the texts of the right cells back where they came from.
    void unpeg(const std::vector<MappingCell>& cells);
    // Puts every text of the mapping columns back (hidden tables too) and deletes the columns.
    void remove_columns(std::vector<std::size_t> columns);
    // Gives the name to every left cell with text, except in tables that have
    // the name already in their row or among the mapping columns they fill;
    // returns those tables' rows.
    std::vector<std::size_t> rename(const std::vector<MappingCell>& cells, const std::string& name);

    // The Column Dataset with every mapped text written back at its source
    // position as the name of its mapping column, labelled as the mask.
    Frame composed_mask() const;
    // The table switch as a frame with the one boolean column "include".
    Frame table_switch() const;

    // The left cells of the shown rows holding any of the texts of the given
    // cells (empty cells of the selection are dropped), in row order.
    std::vector<MappingCell> expand_selection(const std::vector<MappingCell>& cells) const;
    // The left sources of the right cells that hold text.
    std::vector<MappingCell> sources_of(const std::vector<MappingCell>& right_cells) const;

private:
    struct Mapped {
        std::string text;
        std::size_t source = 0;
    };
    std::optional<std::size_t> mapping_column(const std::string& name) const;
    bool row_has_other(std::size_t row, std::size_t col, const std::string& text) const;

    std::vector<Label> index_, columns_;
    std::vector<std::string> addresses_;
    std::size_t width_ = 0;
    std::vector<std::vector<std::string>> left_;
    std::vector<std::string> names_;
    std::vector<std::vector<Mapped>> right_;  // right_[row][mapping column]
    std::vector<bool> included_;
};

}  // namespace dodedir::app
