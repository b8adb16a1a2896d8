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

// Stacks the tables of dataset_new whose address is a row of the active mask.
// Throws CombineError when no table qualifies, when a mask row names a number
// of columns other than the table's, or when a table repeats a column name
// while the tables do not all have the same columns.
Frame combine_tables(const DatasetNew& dataset_new, const Frame& active_mask, const HeaderMap& shared_head,
                     const HeaderMap& other_head, std::size_t level, const ProgressFn& progress = {});

}  // namespace dodedir::vertical
