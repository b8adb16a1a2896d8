#pragma once
// How source rows reach output rows. A source row counts for exactly one
// output label: its mapping entry when it has a non-empty one, else its own
// label. The merged table, the period grouping and the workbook writer all
// use this one rule, so every output shows the same rows under a label.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dodedir/core/frame.h"
#include "dodedir/horizontal/merge/detected_table.h"

namespace dodedir::hmerge {

// The non-empty mapping entry of a (trimmed) source label, or none.
const std::string* mapped_label(const RowMapping& mapping, const std::string& label);

// The output label a source row with this label counts for.
const std::string& target_label(const RowMapping& mapping, const std::string& label);

// One table's rows indexed once by the output label they count for.
class LabelRows {
public:
    LabelRows(const Frame& frame, const RowMapping& mapping);

    // 0-based frame rows counting for the output label, ascending; empty when none.
    const std::vector<std::size_t>& rows_for(const std::string& output_label) const;

    // Per row, in order: the output label it counts for and whether the
    // mapping has an entry for its label; a row with a missing label is left out.
    struct Row {
        std::size_t position;
        std::string target;
        bool mapped;
    };
    const std::vector<Row>& rows() const { return rows_; }

private:
    std::vector<Row> rows_;
    std::unordered_map<std::string, std::vector<std::size_t>> by_target_;
};

// Sheet rows (1-based, frame row i at sheet row i + 2 below a header row) of
// the rows of the frame that count for the output label, ascending.
std::vector<int> find_source_rows_for_label(const std::string& target_label, const Frame& frame,
                                            const RowMapping& mapping);

// The output labels, each once at its first appearance: the targets of the
// mapped rows, or of every row when include_unmapped is set.
std::vector<std::string> collect_output_labels(const std::vector<const LabelRows*>& tables, bool include_unmapped);

// One cell of several source rows: nothing gives empty text, one row its
// value; several rows the sum of their numbers as a real when two or more hold
// a number (text and empty cells count as nothing, as a SUM over the cells
// does), the one number when only one holds a number, else the first value.
CellValue combine_source_values(const std::vector<CellValue>& values);

}  // namespace dodedir::hmerge
