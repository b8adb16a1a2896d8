/*
 * Lays several detected tables side by side in one frame. Column 0 holds row labels, and each
 * table contributes all its columns except its first. Each table is indexed by `LabelRows` under
 * the row mapping, and the output labels come from those indexes or from a template order. Five
 * metadata rows describing each source column come first, then one row per label whose cells
 * combine every source row mapped to that label.
 */
#include "dodedir/horizontal/merge/horizontal_merge.h"

#include <memory>

#include "dodedir/horizontal/merge/row_mapping.h"

namespace dodedir::hmerge {

// Tables with no rows or no columns are left out of every merge step.
bool is_merge_input(const DetectedTable& t) { return t.dataframe.rows() > 0 && t.dataframe.cols() > 0; }

// Numbers merge inputs 1, 2, ... and gives 0 to skipped tables, e.g. [ok, empty, ok] gives [1, 0,
// 2].
std::vector<int> merge_numbers(const std::vector<const DetectedTable*>& tables) {
    std::vector<int> out;
    out.reserve(tables.size());
    int k = 0;
    for (const DetectedTable* t : tables) out.push_back(is_merge_input(*t) ? ++k : 0);
    return out;
}

std::string company_or_fallback(const DetectedTable& t, int merge_number) {
    return t.company_hint ? *t.company_hint : "Table " + std::to_string(merge_number);
}

std::optional<Frame> merge_horizontally(const std::vector<DetectedTable>& tables, const RowMapping& row_mapping,
                                        bool include_unmapped,
                                        const std::optional<std::vector<std::string>>& template_row_order) {
    // A non-empty template order fixes the output labels exactly and drops unmapped rows.
    const bool strict = template_row_order && !template_row_order->empty();
    if (strict) include_unmapped = false;

    std::vector<const DetectedTable*> taken;
    std::vector<std::unique_ptr<LabelRows>> indexes;
    // Counts rows that would survive. If none do, the result is empty even when a template order
    // is given.
    std::size_t surviving = 0;
    for (const DetectedTable& t : tables) {
        if (!is_merge_input(t)) continue;
        taken.push_back(&t);
        // `taken` and `indexes` stay parallel, so position k refers to the same table in both.
        indexes.push_back(std::make_unique<LabelRows>(t.dataframe, row_mapping));
        for (const LabelRows::Row& row : indexes.back()->rows())
            if (row.mapped || include_unmapped) ++surviving;
    }
    if (taken.empty() || surviving == 0) return std::nullopt;

    std::vector<const LabelRows*> index_list;
    for (const auto& i : indexes) index_list.push_back(i.get());
    const std::vector<std::string> labels =
        strict ? *template_row_order : collect_output_labels(index_list, include_unmapped);

    std::size_t width = 1;
    // Tables with 4 and 3 columns give a width of 1 + 3 + 2 = 6.
    for (const DetectedTable* t : taken) width += t->dataframe.cols() - 1;
    std::vector<Label> columns;
    for (std::size_t c = 0; c < width; ++c) columns.emplace_back(static_cast<std::int64_t>(c));
    Frame out(std::move(columns), {});
    out.reserve_rows(METADATA_ROW_COUNT + labels.size());
    for (const DetectedTable* t : taken) out.keep_pools_of(t->dataframe);

    // The row buffer is reused. Each emit rewrites every slot, because col walks all width
    // positions.
    std::vector<CellValue> row(width);
    std::size_t next_index = 0;
    auto emit = [&] { out.append_row(static_cast<std::int64_t>(next_index++), row.data()); };

    const std::vector<int> numbers = merge_numbers(taken);
    const char* const META[] = {"Source File", "Source Sheet", "Table Index", "Company", "Row Labels"};
    // Row m follows META. For the "Row Labels" row, common stays empty and each column gets its
    // own header text.
    for (std::size_t m = 0; m < METADATA_ROW_COUNT; ++m) {
        row[0] = out.make_text(META[m]);
        std::size_t col = 1;
        for (std::size_t k = 0; k < taken.size(); ++k) {
            const DetectedTable& t = *taken[k];
            std::string common;
            switch (m) {
            case 0: common = last_path_component(t.source_file); break;
            case 1: common = sheet_or_csv(t); break;
            // Shown 1-based.
            case 2: common = std::to_string(t.table_index + 1); break;
            case 3: common = company_or_fallback(t, numbers[k]); break;
            default: break;
            }
            // One text cell per table, repeated across all of that table's columns.
            const CellValue shared = out.make_text(common);
            for (std::size_t c = 1; c < t.dataframe.cols(); ++c)
                row[col++] = m == 4 ? out.make_text(dodedir::label_text(t.dataframe.columns()[c])) : shared;
        }
        emit();
    }

    std::vector<CellValue> values;
    for (const std::string& label : labels) {
        row[0] = out.make_text(label);
        std::size_t col = 1;
        for (std::size_t k = 0; k < taken.size(); ++k) {
            const Frame& f = taken[k]->dataframe;
            // Unknown labels get an empty row list, which `combine_source_values` turns into an
            // empty text cell.
            const std::vector<std::size_t>& rows = indexes[k]->rows_for(label);
            for (std::size_t c = 1; c < f.cols(); ++c) {
                values.clear();
                for (std::size_t r : rows) values.push_back(f.at(r, c));
                row[col++] = combine_source_values(values);
            }
        }
        emit();
    }
    return out;
}

}  // namespace dodedir::hmerge
