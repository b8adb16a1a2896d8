#pragma once
// The export sheet list: one copied sheet per merged table, named after the
// table's company (or file and sheet) in a form a workbook accepts.
#include <string>
#include <vector>

#include "dodedir/horizontal/merge/detected_table.h"

namespace dodedir::hmerge {

inline constexpr const char* MERGED_SHEET_NAME = "Merged";

// One copied sheet: its name and the table it holds (the caller's table, which
// must outlive the list; the sheet's frame is the table's dataframe).
struct CopiedSheet {
    std::string sheet_name;
    const DetectedTable* table = nullptr;
    const Frame& frame() const { return table->dataframe; }
};
using SheetInfo = std::vector<CopiedSheet>;

// The copied-sheet names of the tables, in order: the company hint, else
// file "_" sheet, cut to 31 characters; "/", ":" and "\" become "_"; "?", "*",
// "[" and "]" are removed; apostrophes at either end are dropped; an empty
// name becomes "Table k". A name taken already (letter case ignored, the
// reserved merged sheet's name included) gets "_1", "_2", ... on the base cut
// to 31 minus the suffix's length.
std::vector<std::string> copied_sheet_names(const std::vector<const DetectedTable*>& tables,
                                            const std::string& reserved = MERGED_SHEET_NAME);

SheetInfo export_sheet_list(const std::vector<DetectedTable>& tables);

}  // namespace dodedir::hmerge
