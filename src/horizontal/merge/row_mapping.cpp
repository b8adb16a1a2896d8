/*
 * Maps source row labels to output labels and combines the values of every source row that lands
 * on one label. `LabelRows` indexes one frame's column-0 labels by target once, which serves both
 * label collection and per-label row lookup. `combine_source_values` then decides the single cell
 * value.
 */
#include "dodedir/horizontal/merge/row_mapping.h"

#include <unordered_set>

#include "dodedir/horizontal/merge/labels.h"

namespace dodedir::hmerge {

namespace {
// Lets `rows_for` return a reference even when a label is absent.
const std::vector<std::size_t> NO_ROWS;
}  // namespace

const std::string* mapped_label(const RowMapping& mapping, const std::string& label) {
    const auto it = mapping.find(label);
    // A mapping to empty text counts as unmapped.
    return it == mapping.end() || it->second.empty() ? nullptr : &it->second;
}

// Returns a reference to either the mapping's value or the argument, so the caller's label must
// outlive the result.
const std::string& target_label(const RowMapping& mapping, const std::string& label) {
    const std::string* m = mapped_label(mapping, label);
    return m ? *m : label;
}

LabelRows::LabelRows(const Frame& frame, const RowMapping& mapping) {
    if (frame.cols() == 0) return;
    rows_.reserve(frame.rows());
    for (std::size_t r = 0; r < frame.rows(); ++r) {
        std::optional<std::string> label = row_label_text(frame.at(r, 0));
        // Rows whose label cell is missing are left out of the index.
        if (!label) continue;
        const std::string* m = mapped_label(mapping, *label);
        std::string target = m ? *m : std::move(*label);
        by_target_[target].push_back(r);
        rows_.push_back({r, std::move(target), m != nullptr});
    }
}

const std::vector<std::size_t>& LabelRows::rows_for(const std::string& output_label) const {
    const auto it = by_target_.find(output_label);
    return it == by_target_.end() ? NO_ROWS : it->second;
}

std::vector<int> find_source_rows_for_label(const std::string& target, const Frame& frame, const RowMapping& mapping) {
    std::vector<int> out;
    if (frame.cols() == 0) return out;
    for (std::size_t r = 0; r < frame.rows(); ++r) {
        const std::optional<std::string> label = row_label_text(frame.at(r, 0));
        // Frame row r is reported as r + 2, e.g. row 0 gives 2.
        if (label && target_label(mapping, *label) == target) out.push_back(static_cast<int>(r) + 2);
    }
    return out;
}

// Labels in first-seen order across tables, each listed once. Unmapped rows are dropped unless
// include_unmapped is set.
std::vector<std::string> collect_output_labels(const std::vector<const LabelRows*>& tables, bool include_unmapped) {
    std::vector<std::string> out;
    std::unordered_set<std::string> seen;
    for (const LabelRows* t : tables) {
        for (const LabelRows::Row& row : t->rows()) {
            if (!row.mapped && !include_unmapped) continue;
            if (seen.insert(row.target).second) out.push_back(row.target);
        }
    }
    return out;
}

CellValue combine_source_values(const std::vector<CellValue>& values) {
    // No values gives an empty text. A single value is kept as is unless missing.
    if (values.empty()) return CellValue::text("");
    if (values.size() == 1) return values.front().is_missing() ? CellValue::text("") : values.front();
    int numbers = 0;
    double sum = 0.0;
    const CellValue* only = nullptr;
    for (const CellValue& v : values) {
        if (!v.is_number()) continue;
        ++numbers;
        sum += v.as_number();
        only = &v;
    }
    // [3, "x", 4] gives the real 7.0. One number among text is returned unchanged. With no
    // numbers, the first value is used.
    if (numbers >= 2) return CellValue::real(sum);
    if (numbers == 1) return *only;
    return values.front().is_missing() ? CellValue::text("") : values.front();
}

}  // namespace dodedir::hmerge
