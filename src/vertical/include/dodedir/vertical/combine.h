#pragma once
// Combining: every active table renamed after its mask row, trimmed to the
// checked columns, given the meta columns File, Sheet, Row and Table, and
// stacked into one output table aligned by column name.
#include <array>
#include <string>
#include <vector>

#include "dodedir/core/error.h"
#include "dodedir/core/frame.h"
#include "dodedir/vertical/progress.h"
#include "dodedir/vertical/row_source.h"
#include "dodedir/vertical/tables.h"

namespace dodedir::vertical {

inline const std::array<std::string, 4> META_COLUMNS = {"File", "Sheet", "Row", "Table"};

// Why a combine cannot be done: no table, or a mask that does not fit.
class CombineError : public Error {
public:
    using Error::Error;
};

// The name a meta column takes in a table that already has the given labels:
// the base name, else the first free of base_2 ... base_100, else base_dup.
std::string _unique_meta_col(const std::vector<Label>& labels, const std::string& base);

// One table as it joins the output: where it comes from, which body columns
// it keeps and where each of its columns lands in the output.
struct PlannedTable {
    std::string file, sheet;
    std::int64_t number = 0;
    const Frame* body = nullptr;      // in the dataset_new the plan was made from
    const PackedRows* packed = nullptr;  // the rows, when the body was packed
    std::vector<std::size_t> kept;    // body column positions
    std::vector<std::size_t> places;  // output positions of File, Sheet, Row, Table, then the kept columns

    std::size_t rows() const { return packed ? packed->rows() : body->rows(); }
    // Calls visit(sheet row label, body cells) for each body row, top to bottom.
    void for_each_body_row(const std::function<void(std::int64_t, const CellValue*)>& visit) const;
};

// The output of a combine before any cell is copied: its columns (the union
// of the tables' columns in first-seen order) and the tables in output order.
// It reads the bodies of the dataset_new it was made from, which must outlive it.
class CombinePlan : public RowSource {
public:
    std::vector<Label> column_labels;
    std::vector<PlannedTable> tables;
    std::size_t row_count = 0;

    const std::vector<Label>& columns() const override { return column_labels; }
    std::size_t rows() const override { return row_count; }
    void for_each_row(const std::function<void(const CellValue*)>& visit) const override;
};

// Plans the stacking of the tables of dataset_new whose address is a row of
// the active mask. Throws CombineError when no table qualifies, when a mask
// row names a number of columns other than the table's, or when a table
// repeats a column name while the tables do not all have the same columns.
CombinePlan plan_combine(const DatasetNew& dataset_new, const Frame& active_mask, const HeaderMap& shared_head,
                         const HeaderMap& other_head, std::size_t level, const ProgressFn& progress = {});

// The planned output as one Frame.
Frame build_output(const CombinePlan& plan);

// plan_combine, then build_output.
Frame combine_tables(const DatasetNew& dataset_new, const Frame& active_mask, const HeaderMap& shared_head,
                     const HeaderMap& other_head, std::size_t level, const ProgressFn& progress = {});

}  // namespace dodedir::vertical
