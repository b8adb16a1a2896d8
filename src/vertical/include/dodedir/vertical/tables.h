#pragma once
// The rendered tables of a vertical merge (dataset_new) and the header maps.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "dodedir/core/frame.h"
#include "dodedir/vertical/packed_rows.h"

namespace dodedir::vertical {

// One table of a sheet: its number within the sheet (as text: "1", "2", ...)
// and its body, labelled by header strings, rows labelled by sheet row (0-based).
// A render that packs its bodies leaves only the column labels in `body` and
// keeps the rows in `packed`.
struct TableBody {
    std::string number;
    Frame body;
    PackedRows packed;
    bool is_packed = false;

    std::size_t rows() const { return is_packed ? packed.rows() : body.rows(); }
};

struct SheetTables {
    std::string sheet;
    std::vector<TableBody> tables;  // empty when the sheet has no keyword row
};

struct FileTables {
    std::string file;  // relative path
    std::vector<SheetTables> sheets;
};

// dataset_new: files, sheets and tables in the order the render made them.
using DatasetNew = std::vector<FileTables>;

// Header name -> checked flag (shared_head, other_head). Key order carries no meaning.
using HeaderMap = std::map<std::string, bool>;

// The table address file|sheet|number that labels rows of the catalogue and the mask.
std::string table_address(const std::string& file, const std::string& sheet, const std::string& number);

}  // namespace dodedir::vertical
