#pragma once
// Grouping value columns by period: every table's "2023" column together,
// then every table's "2024" column. A column's period is its header text
// unless a mapping for the table (by source_key) or for the header text names
// another one.
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "dodedir/core/frame.h"
#include "dodedir/horizontal/merge/copied_sheets.h"
#include "dodedir/horizontal/merge/detected_table.h"

namespace dodedir::hmerge {

using ColumnMappings = std::map<std::string, std::string>;                    // header text -> period
using ColumnMappingsBySource = std::map<std::string, std::map<int, std::string>>;  // source_key -> offset -> period

struct ColumnSource {
    int sheet_idx = 0;         // position of the table in the sheet list
    std::string sheet_name;    // its copied sheet
    int col_offset = 0;        // 0-based value column (frame column col_offset + 1)
    std::string col_name;      // header text, trimmed
    std::string company;       // company hint, else the file name without extension
    std::string source_file;
    std::string source_sheet;  // or "CSV"
    const DetectedTable* table = nullptr;
    const Frame& df() const { return table->dataframe; }
};

struct PeriodGroups {
    std::unordered_map<std::string, std::vector<ColumnSource>> groups;
    // The given order first (periods without columns included), then new
    // periods in order of first occurrence.
    std::vector<std::string> order;

    // The group's sources, or none for a period without columns.
    const std::vector<ColumnSource>* group(const std::string& period) const;

    // The output columns: each period of the order that has a group, each of
    // its sources in order. Points into this object.
    struct OutputColumn {
        const std::string* period;
        const ColumnSource* source;
    };
    std::vector<OutputColumn> output_columns() const;
};

// The file name without folder and extension ("Q4 report.xlsx" -> "Q4 report").
std::string file_stem(const std::string& file);

PeriodGroups build_period_sources(const SheetInfo& sheet_info, const ColumnMappings& column_mappings,
                                  const std::vector<std::string>& period_order,
                                  const ColumnMappingsBySource& column_mappings_by_source = {});

// The merged table grouped by period: rows "Period", "Company", "Source File",
// "Source Sheet", "Row Label", then one row per label of every table (mapped
// labels under their output label). None when there is no label or no column.
std::optional<Frame> build_merged_dataframe_grouped_by_column(
    const SheetInfo& sheet_info, const RowMapping& row_mapping, const ColumnMappings& column_mappings,
    const std::vector<std::string>& period_order, const ColumnMappingsBySource& column_mappings_by_source = {});

}  // namespace dodedir::hmerge
