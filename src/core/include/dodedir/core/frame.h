#pragma once
// An in-memory table: ordered column labels and row labels (which may repeat)
// and one CellValue per row and column, stored row by row in one array.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "dodedir/core/cell_value.h"
#include "dodedir/core/string_pool.h"

namespace dodedir {

// A column or row label: an integer or a text.
using Label = std::variant<std::int64_t, std::string>;
std::string label_text(const Label& l);

class Frame {
public:
    Frame() = default;
    Frame(std::vector<Label> columns, std::vector<Label> index);  // cells start missing
    // Takes the cells as they are, row by row; throws std::invalid_argument
    // unless there is one per row and column.
    Frame(std::vector<Label> columns, std::vector<Label> index, std::vector<CellValue> cells);
    // A copy reads the same pools but writes new texts into a pool of its own,
    // so a copy made on another thread never appends to a shared pool.
    Frame(const Frame& o);
    Frame& operator=(const Frame& o);
    Frame(Frame&&) noexcept = default;
    Frame& operator=(Frame&&) noexcept = default;

    std::size_t rows() const { return index_.size(); }
    std::size_t cols() const { return columns_.size(); }
    bool empty() const { return rows() == 0 || cols() == 0; }

    const std::vector<Label>& columns() const { return columns_; }
    const std::vector<Label>& index() const { return index_; }
    void set_columns(std::vector<Label> c);  // must keep the width
    void set_index(std::vector<Label> i);    // must keep the height

    const CellValue& at(std::size_t r, std::size_t c) const { return cells_[r * columns_.size() + c]; }
    CellValue& at(std::size_t r, std::size_t c) { return cells_[r * columns_.size() + c]; }
    const CellValue* row_data(std::size_t r) const { return cells_.data() + r * columns_.size(); }
    const std::vector<CellValue>& cells() const { return cells_; }

    // Texts stored in cells must live in a pool the frame keeps.
    StringPool& pool();                                // the frame's own pool, created on demand
    CellValue make_text(std::string_view s);          // copies s into the frame's pool
    void set_text(std::size_t r, std::size_t c, std::string_view s) { at(r, c) = make_text(s); }
    void keep_pools_of(const Frame& other);            // share the other frame's texts
    void keep_pool(StringPoolPtr p);

    // Appends a row; the cells' texts must already live in a kept pool.
    void append_row(Label label, const CellValue* cells);
    void reserve_rows(std::size_t n) { index_.reserve(n); cells_.reserve(n * columns_.size()); }

    // Positions of the columns whose label equals l.
    std::vector<std::size_t> column_positions(const Label& l) const;

    // New frames; the source is never changed.
    Frame select_rows(const std::vector<std::size_t>& positions) const;
    Frame select_columns(const std::vector<std::size_t>& positions) const;
    Frame slice_rows(std::size_t begin, std::size_t end) const;
    // Fills missing cells from the nearest non-missing cell above (axis 0) or to the left (axis 1).
    Frame forward_fill(int axis) const;

private:
    std::vector<Label> columns_;
    std::vector<Label> index_;
    std::vector<CellValue> cells_;
    std::shared_ptr<StringPool> own_pool_;
    std::vector<StringPoolPtr> pools_;
};

using FramePtr = std::shared_ptr<const Frame>;

// The union of several column label lists, in first-seen order, a label that
// repeats inside one list being matched by its occurrence number; positions[k][c]
// is where column c of list k lands in the union.
struct ColumnAlignment {
    std::vector<Label> columns;
    std::vector<std::vector<std::size_t>> positions;
};
ColumnAlignment align_columns(const std::vector<const std::vector<Label>*>& lists);

// Concatenates frames top to bottom, aligning columns by label: the result's
// columns are the union in first-seen order, and cells a frame lacks are missing.
// Repeated labels inside one frame are matched by their occurrence number.
Frame concat_rows(const std::vector<const Frame*>& frames);

// A sheet of texts as a loader gives it: columns and rows labelled 0..n-1 and
// 0..m-1, short rows padded with empty text.
Frame text_grid(const std::vector<std::vector<std::string>>& rows);

}  // namespace dodedir
