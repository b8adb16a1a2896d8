#pragma once
// Saving a side-by-side merge as a workbook in one pass: the merged sheet
// first, whose data cells are formulas into the copied tables (with their
// results cached for viewers that do not recalculate), then one copied sheet
// per table. Writing again to the same path replaces the whole workbook.
#include <string>
#include <vector>

#include "dodedir/horizontal/merge/copied_sheets.h"
#include "dodedir/horizontal/merge/detected_table.h"
#include "dodedir/horizontal/merge/period_grouping.h"

namespace dodedir::hmerge {

struct SourceLayoutOptions {
    std::string merged_sheet_name = MERGED_SHEET_NAME;
    bool skip_metadata_rows = false;
    bool skip_header_row = true;
    std::string first_column_header = "Account";
    bool source_has_header = false;  // the copied sheets start with their column labels
    bool include_unmapped = false;   // every label, mapped ones under their output label
};

// Grouped by source, without a template: rows 1-4 say where each column comes
// from ("Source File", "Source Sheet", "Table Index", "Company"), row 5 is
// empty (or the header row), the labels follow from row 6. Throws
// dodedir::Error when the file cannot be written; the old file then stays.
void write_excel_with_formulas_clean(const std::string& path, const SheetInfo& sheet_info,
                                     const RowMapping& row_mapping, const SourceLayoutOptions& options = {});

// Grouped by period, without a template: rows 1-5 "Period", "Company",
// "Source File", "Source Sheet", "Row Label" (a link to the copied column's
// header), then every label of every table. The copied sheets carry a header row.
void write_merged_sheet_grouped_by_column_no_template(const std::string& path, const SheetInfo& sheet_info,
                                                      const RowMapping& row_mapping,
                                                      const ColumnMappings& column_mappings,
                                                      const std::vector<std::string>& period_order,
                                                      const ColumnMappingsBySource& column_mappings_by_source = {},
                                                      const std::string& merged_sheet_name = MERGED_SHEET_NAME);

// The merged table as CSV: comma-separated UTF-8, fields quoted only when
// needed, every cell in its text form (missing cells empty), no header line
// and no row index. The file is replaced only once it is complete.
void write_merged_csv(const std::string& path, const Frame& merged);

}  // namespace dodedir::hmerge
