/*
 * MappingState holds a string grid copied from the mask with one row per table, a grid of Mapped
 * slots indexed by mapping column, the mapping names, the addresses and the include flags. reset
 * must run first, since every row and column index assumes its shapes. peg moves left texts into a
 * mapping column and remembers their source column, unpeg moves them back, remove_columns unpegs
 * and then erases whole columns, and rename rewrites left texts. composed_mask writes the mapping
 * back into a Frame labelled like the mask.
 */
#include "components/mapping_tool/mapping_state.h"

#include <algorithm>
#include <set>

#include "dodedir/vertical/header_catalogue.h"

namespace dodedir::app {

bool same_table(const Frame& a, const Frame& b) {
    // Compares both label axes and every cell.
    return a.columns() == b.columns() && a.index() == b.index() && a.cells() == b.cells();
}

void MappingState::reset(const Frame& mask, const Frame& toggle) {
    index_ = mask.index();
    columns_ = mask.columns();
    width_ = mask.cols();
    addresses_.clear();
    // Each row gets width_ strings; empty cells become "", text is copied, and other values go
    // through to_text.
    left_.assign(mask.rows(), std::vector<std::string>(width_));
    for (std::size_t r = 0; r < mask.rows(); ++r) {
        addresses_.push_back(label_text(index_[r]));
        for (std::size_t c = 0; c < width_; ++c) {
            const CellValue& v = mask.at(r, c);
            left_[r][c] = v.is_empty() ? std::string() : (v.is_text() ? std::string(v.as_text()) : to_text(v));
        }
    }
    names_.clear();
    // Right rows start with no slots and grow as peg adds mapping columns.
    right_.assign(mask.rows(), {});
    // Tables the switch does not name take part.
    included_.assign(mask.rows(), true);
    // With no "include" column in the switch, every table stays included.
    const auto col = toggle.column_positions(Label(vertical::INCLUDE_COLUMN));
    if (col.empty()) return;
    for (std::size_t t = 0; t < toggle.rows(); ++t) {
        // Switch rows are matched to tables by index label, so their order may differ; labels the
        // mask does not have are skipped.
        const auto it = std::find(index_.begin(), index_.end(), toggle.index()[t]);
        if (it == index_.end()) continue;
        const CellValue& v = toggle.at(t, col.front());
        // Only a boolean or integer that is non-zero includes a table; empty or text values
        // exclude it.
        included_[static_cast<std::size_t>(it - index_.begin())] = (v.is_boolean() || v.is_integer()) && v.as_integer() != 0;
    }
}

std::optional<std::size_t> MappingState::row_of(const std::string& address) const {
    const auto it = std::find(addresses_.begin(), addresses_.end(), address);
    if (it == addresses_.end()) return std::nullopt;
    return static_cast<std::size_t>(it - addresses_.begin());
}

std::optional<std::size_t> MappingState::source(std::size_t row, std::size_t col) const {
    const Mapped& m = right_[row][col];
    // An empty slot ignores its source, which is left at 0 when cleared.
    if (m.text.empty()) return std::nullopt;
    return m.source;
}

void MappingState::set_included(const std::vector<bool>& flags) {
    // A flag vector of the wrong size is ignored without notice.
    if (flags.size() == included_.size()) included_ = flags;
}

std::vector<std::size_t> MappingState::shown_rows() const {
    std::vector<std::size_t> out;
    for (std::size_t r = 0; r < included_.size(); ++r)
        if (included_[r]) out.push_back(r);
    return out;
}

std::optional<std::size_t> MappingState::mapping_column(const std::string& name) const {
    const auto it = std::find(names_.begin(), names_.end(), name);
    if (it == names_.end()) return std::nullopt;
    return static_cast<std::size_t>(it - names_.begin());
}

bool MappingState::row_has_other(std::size_t row, std::size_t col, const std::string& text) const {
    // Looks at the row's other columns; the cell itself is excluded.
    for (std::size_t c = 0; c < width_; ++c)
        if (c != col && left_[row][c] == text) return true;
    return false;
}

std::vector<std::size_t> MappingState::peg(const std::vector<MappingCell>& cells, const std::string& column) {
    std::optional<std::size_t> target = mapping_column(column);
    // Pegging to a new name such as "B" with names {"A"} appends "B" and an empty slot to every
    // row, so target becomes 1.
    if (!target) {
        names_.push_back(column);
        for (auto& row : right_) row.push_back({});
        target = names_.size() - 1;
    }
    std::vector<std::size_t> missed;
    for (const MappingCell& cell : cells) {
        std::string& text = left_[cell.row][cell.col];
        // A row ["x","Name"] pegging column 0 to "Name" misses, because column 1 already holds
        // "Name"; each missed row is listed once, in the order met.
        if (text.empty() || row_has_other(cell.row, cell.col, column)) {
            if (std::find(missed.begin(), missed.end(), cell.row) == missed.end()) missed.push_back(cell.row);
            continue;
        }
        Mapped& slot = right_[cell.row][*target];
        if (!slot.text.empty()) continue;  // the table already fills this column
        // The text moves: the left cell is cleared so the text lives in one place, and
        // composed_mask writes it back at the source.
        slot = {text, cell.col};
        text.clear();
    }
    return missed;
}

void MappingState::unpeg(const std::vector<MappingCell>& cells) {
    for (const MappingCell& cell : cells) {
        Mapped& slot = right_[cell.row][cell.col];
        // Empty slots are skipped, so unpegging the same cell twice changes nothing.
        if (slot.text.empty()) continue;
        // Writes the text back into its source column of the same row.
        left_[cell.row][slot.source] = slot.text;
        slot = {};
    }
}

void MappingState::remove_columns(std::vector<std::size_t> columns) {
    // Sorting, de-duplicating and dropping out-of-range indexes make repeated or stale column
    // numbers harmless.
    std::sort(columns.begin(), columns.end());
    columns.erase(std::unique(columns.begin(), columns.end()), columns.end());
    std::erase_if(columns, [this](std::size_t c) { return c >= names_.size(); });
    // Every row is unpegged, hidden tables included.
    for (std::size_t c : columns)
        for (std::size_t r = 0; r < right_.size(); ++r) unpeg({{r, c}});
    // Erases from the highest index down so earlier erasures do not shift later ones: removing
    // {1,3} of four columns erases 3, then 1.
    for (auto it = columns.rbegin(); it != columns.rend(); ++it) {
        names_.erase(names_.begin() + static_cast<std::ptrdiff_t>(*it));
        for (auto& row : right_) row.erase(row.begin() + static_cast<std::ptrdiff_t>(*it));
    }
}

std::vector<std::size_t> MappingState::rename(const std::vector<MappingCell>& cells, const std::string& name) {
    std::vector<std::size_t> missed;
    for (const MappingCell& cell : cells) {
        std::string& text = left_[cell.row][cell.col];
        if (text.empty()) continue;
        const auto& row = left_[cell.row];
        // The cell's own text counts too, so renaming "A" to "A" is a miss.
        bool taken = std::find(row.begin(), row.end(), name) != row.end();
        // The name is also taken when a mapping column of that name is filled in this row.
        for (std::size_t j = 0; j < names_.size() && !taken; ++j)
            taken = names_[j] == name && !right_[cell.row][j].text.empty();
        if (taken) {
            if (std::find(missed.begin(), missed.end(), cell.row) == missed.end()) missed.push_back(cell.row);
            continue;
        }
        // Writes through the reference into left_.
        text = name;
    }
    return missed;
}

Frame MappingState::composed_mask() const {
    Frame out(columns_, index_);
    for (std::size_t r = 0; r < left_.size(); ++r) {
        std::vector<std::string> row = left_[r];
        for (std::size_t j = 0; j < names_.size(); ++j)
            if (!right_[r][j].text.empty()) row[right_[r][j].source] = names_[j];
        for (std::size_t c = 0; c < width_; ++c) out.set_text(r, c, row[c]);
    }
    return out;
}

Frame MappingState::table_switch() const {
    Frame out({Label(vertical::INCLUDE_COLUMN)}, index_);
    // One boolean per table, in the order of index_.
    for (std::size_t r = 0; r < included_.size(); ++r) out.at(r, 0) = CellValue::boolean(included_[r]);
    return out;
}

std::vector<MappingCell> MappingState::expand_selection(const std::vector<MappingCell>& cells) const {
    std::set<std::string> texts;
    for (const MappingCell& cell : cells)
        if (!left_[cell.row][cell.col].empty()) texts.insert(left_[cell.row][cell.col]);
    std::vector<MappingCell> out;
    // Only shown rows are scanned, so hidden tables are never selected; output is in row, then
    // column order.
    for (std::size_t r : shown_rows())
        for (std::size_t c = 0; c < width_; ++c)
            if (!left_[r][c].empty() && texts.count(left_[r][c])) out.push_back({r, c});
    return out;
}

std::vector<MappingCell> MappingState::sources_of(const std::vector<MappingCell>& right_cells) const {
    std::vector<MappingCell> out;
    for (const MappingCell& cell : right_cells)
        if (const auto src = source(cell.row, cell.col)) out.push_back({cell.row, *src});
    return out;
}

}  // namespace dodedir::app
