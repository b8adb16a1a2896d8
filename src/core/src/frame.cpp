/*
 * Implements a labelled table whose cells live in one row-major vector, with row and column labels
 * that may repeat. Text cells are views into string pools: pools_ holds every pool the cells may
 * point into, and own_pool_ is the one new text is appended to. Each operation that copies cells
 * from another frame first calls keep_pools_of, so the copied views stay valid after the source is
 * gone. concat_rows lines frames up through align_columns before stacking their rows.
 */
#include "dodedir/core/frame.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace dodedir {

std::string label_text(const Label& l) {
    if (const auto* i = std::get_if<std::int64_t>(&l)) return std::to_string(*i);
    return std::get<std::string>(l);
}

Frame::Frame(std::vector<Label> columns, std::vector<Label> index)
    : columns_(std::move(columns)), index_(std::move(index)), cells_(columns_.size() * index_.size()) {}

Frame::Frame(std::vector<Label> columns, std::vector<Label> index, std::vector<CellValue> cells)
    : columns_(std::move(columns)), index_(std::move(index)), cells_(std::move(cells)) {
    if (cells_.size() != columns_.size() * index_.size())
        throw std::invalid_argument("a frame of " + std::to_string(index_.size()) + " rows by " +
                                    std::to_string(columns_.size()) + " columns cannot hold " +
                                    std::to_string(cells_.size()) + " cells");
}

// The copy shares the source's pools but gets no own pool, so its first new text goes into a fresh
// pool instead of the source's.
Frame::Frame(const Frame& o) : columns_(o.columns_), index_(o.index_), cells_(o.cells_), pools_(o.pools_) {}

Frame& Frame::operator=(const Frame& o) {
    if (this != &o) {
        columns_ = o.columns_;
        index_ = o.index_;
        cells_ = o.cells_;
        pools_ = o.pools_;
        own_pool_.reset();
    }
    return *this;
}

void Frame::set_columns(std::vector<Label> c) {
    if (c.size() != columns_.size()) throw std::invalid_argument("set_columns: width differs");
    columns_ = std::move(c);
}

void Frame::set_index(std::vector<Label> i) {
    if (i.size() != index_.size()) throw std::invalid_argument("set_index: height differs");
    index_ = std::move(i);
}

StringPool& Frame::pool() {
    if (!own_pool_) {
        own_pool_ = std::make_shared<StringPool>();
        pools_.push_back(own_pool_);
    }
    return *own_pool_;
}

CellValue Frame::make_text(std::string_view s) { return CellValue::text(pool().add(s)); }

// Null pointers are ignored, and a pool already held, compared by pointer, is not added twice.
void Frame::keep_pool(StringPoolPtr p) {
    if (!p) return;
    if (std::find(pools_.begin(), pools_.end(), p) == pools_.end()) pools_.push_back(std::move(p));
}

void Frame::keep_pools_of(const Frame& other) {
    if (&other == this) return;
    for (const auto& p : other.pools_) keep_pool(p);
}

// Reads exactly cols() cells from the pointer. It does not keep any pools, so callers copying text
// from another frame call keep_pools_of first.
void Frame::append_row(Label label, const CellValue* cells) {
    index_.push_back(std::move(label));
    cells_.insert(cells_.end(), cells, cells + columns_.size());
}

// Labels may repeat, so every matching position is returned in order, and an unknown label gives
// an empty vector.
std::vector<std::size_t> Frame::column_positions(const Label& l) const {
    std::vector<std::size_t> out;
    for (std::size_t c = 0; c < columns_.size(); ++c)
        if (columns_[c] == l) out.push_back(c);
    return out;
}

// Positions may repeat or come in any order; a position at or past rows() makes index_.at throw
// std::out_of_range.
Frame Frame::select_rows(const std::vector<std::size_t>& positions) const {
    Frame f;
    f.columns_ = columns_;
    f.keep_pools_of(*this);
    f.reserve_rows(positions.size());
    for (std::size_t r : positions) f.append_row(index_.at(r), row_data(r));
    return f;
}

Frame Frame::select_columns(const std::vector<std::size_t>& positions) const {
    Frame f;
    for (std::size_t c : positions) f.columns_.push_back(columns_.at(c));
    f.index_ = index_;
    f.keep_pools_of(*this);
    f.cells_.reserve(positions.size() * rows());
    for (std::size_t r = 0; r < rows(); ++r)
        for (std::size_t c : positions) f.cells_.push_back(at(r, c));
    return f;
}

// Bounds are clamped rather than checked: with 10 rows, (8, 20) gives rows 8 and 9, and (12, 5)
// gives no rows.
Frame Frame::slice_rows(std::size_t begin, std::size_t end) const {
    end = std::min(end, rows());
    begin = std::min(begin, end);
    Frame f;
    f.columns_ = columns_;
    f.keep_pools_of(*this);
    f.index_.assign(index_.begin() + static_cast<std::ptrdiff_t>(begin), index_.begin() + static_cast<std::ptrdiff_t>(end));
    f.cells_.assign(cells_.begin() + static_cast<std::ptrdiff_t>(begin * cols()),
                    cells_.begin() + static_cast<std::ptrdiff_t>(end * cols()));
    return f;
}

// Fills the copy in place, so a run of missing cells takes the last value before it: a column of
// 1, missing, missing becomes 1, 1, 1. Missing cells at the start stay missing. Axis 0 fills down
// columns, and any other value fills rightwards along rows.
Frame Frame::forward_fill(int axis) const {
    Frame f = *this;
    if (axis == 0) {
        for (std::size_t r = 1; r < rows(); ++r)
            for (std::size_t c = 0; c < cols(); ++c)
                if (f.at(r, c).is_missing()) f.at(r, c) = f.at(r - 1, c);
    } else {
        for (std::size_t r = 0; r < rows(); ++r)
            for (std::size_t c = 1; c < cols(); ++c)
                if (f.at(r, c).is_missing()) f.at(r, c) = f.at(r, c - 1);
    }
    return f;
}

// Example: lists [a, b, a] and [b, a, c] give columns [a, b, a, c] and positions [0, 1, 2] and [1,
// 0, 3]. The second list's only a pairs with the first a.
ColumnAlignment align_columns(const std::vector<const std::vector<Label>*>& lists) {
    // Column identity is (label, occurrence of that label within its list).
    ColumnAlignment out;
    std::map<std::pair<Label, int>, std::size_t> where;
    for (const auto* list : lists) {
        std::map<Label, int> seen;
        std::vector<std::size_t> m;
        for (const Label& l : *list) {
            auto key = std::make_pair(l, seen[l]++);
            auto it = where.find(key);
            if (it == where.end()) {
                it = where.emplace(key, out.columns.size()).first;
                out.columns.push_back(l);
            }
            m.push_back(it->second);
        }
        out.positions.push_back(std::move(m));
    }
    return out;
}

Frame concat_rows(const std::vector<const Frame*>& frames) {
    std::vector<const std::vector<Label>*> lists;
    std::size_t total = 0;
    for (const Frame* f : frames) {
        lists.push_back(&f->columns());
        total += f->rows();
    }
    ColumnAlignment aligned = align_columns(lists);
    const auto& maps = aligned.positions;
    std::vector<Label> cols = std::move(aligned.columns);
    Frame out(std::move(cols), {});
    out.reserve_rows(total);
    std::vector<CellValue> row(out.cols());
    for (std::size_t k = 0; k < frames.size(); ++k) {
        const Frame& f = *frames[k];
        out.keep_pools_of(f);
        for (std::size_t r = 0; r < f.rows(); ++r) {
            // The row is reset for each source row, so columns the source lacks hold default
            // cells.
            std::fill(row.begin(), row.end(), CellValue());
            for (std::size_t c = 0; c < f.cols(); ++c) row[maps[k][c]] = f.at(r, c);
            out.append_row(f.index()[r], row.data());
        }
    }
    return out;
}

// Rows shorter than the longest are padded with empty text, and the labels are 0-based integers.
Frame text_grid(const std::vector<std::vector<std::string>>& rows) {
    std::size_t width = 0;
    for (const auto& r : rows) width = std::max(width, r.size());
    std::vector<Label> columns, index;
    for (std::size_t c = 0; c < width; ++c) columns.emplace_back(static_cast<std::int64_t>(c));
    for (std::size_t r = 0; r < rows.size(); ++r) index.emplace_back(static_cast<std::int64_t>(r));
    Frame f(std::move(columns), std::move(index));
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < width; ++c) f.set_text(r, c, c < rows[r].size() ? rows[r][c] : std::string());
    return f;
}

}  // namespace dodedir
