#pragma once
// The side-by-side merge: the value columns of several tables placed next to
// each other, one output row per row label, below five metadata rows.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "dodedir/core/frame.h"
#include "dodedir/horizontal/merge/detected_table.h"

namespace dodedir::hmerge {

// Rows 0-4 of a merged frame: "Source File", "Source Sheet", "Table Index",
// "Company", "Row Labels"; the data rows follow.
inline constexpr std::size_t METADATA_ROW_COUNT = 5;

// A table takes part in the merge when its frame has rows and columns.
bool is_merge_input(const DetectedTable& t);

// Per table, its 1-based number among the tables taking part (0 for the others):
// the k of the "Table k" shown for a table without company.
std::vector<int> merge_numbers(const std::vector<const DetectedTable*>& tables);

// The company text of a table: its hint, else "Table " and its merge number.
std::string company_or_fallback(const DetectedTable& t, int merge_number);

// Modes: mapped-only (default: the labels the mapping sends rows to), union
// (include_unmapped: every label) and template-strict (a non-empty
// template_row_order: exactly those labels, in that order). Each cell shows
// the value of the table's rows counting for the label (several rows summed,
// see combine_source_values). Nothing when no table has rows or no row is
// mapped (in union mode: no row has a label).
std::optional<Frame> merge_horizontally(const std::vector<DetectedTable>& tables, const RowMapping& row_mapping,
                                        bool include_unmapped = false,
                                        const std::optional<std::vector<std::string>>& template_row_order = std::nullopt);

}  // namespace dodedir::hmerge
