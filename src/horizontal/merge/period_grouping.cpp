/*
 * Regroups data columns from many tables by period instead of by table. `build_period_sources`
 * gives each usable column a period from per-table mappings, the global header mapping or its own
 * header, and records it once per table. `PeriodGroups` then yields columns in period order.
 * `build_merged_dataframe_grouped_by_column` indexes every sheet's labels, writes five metadata
 * rows per column, and fills one row per label by combining the source rows for that label.
 */
#include "dodedir/horizontal/merge/period_grouping.h"

#include <algorithm>
#include <memory>
#include <set>

#include "dodedir/horizontal/detection/py_text.h"
#include "dodedir/horizontal/merge/horizontal_merge.h"
#include "dodedir/horizontal/merge/row_mapping.h"

namespace dodedir::hmerge {

namespace {

// The table's own period mappings: under its key, else under the older key.
const std::map<int, std::string>* own_mappings(const ColumnMappingsBySource& by_source, const DetectedTable& t) {
    // The current key is tried before the older one. An empty mapping under either key is passed
    // over.
    for (const std::string& key : {source_key(t), legacy_source_key(t)}) {
        const auto it = by_source.find(key);
        if (it != by_source.end() && !it->second.empty()) return &it->second;
    }
    return nullptr;
}

bool usable_header(const std::string& c) {
    // Rejects empty headers, "nan" in any case, and headers starting with "Unnamed:".
    return !c.empty() && detection::py_lower(c) != "nan" && c.rfind("Unnamed:", 0) != 0;
}

// The text of a header before its first " | ", trimmed.
std::string first_header_part(const std::string& header) {
    const std::size_t cut = header.find(" | ");
    // E.g. "Sales | audited" gives "Sales". A header without the separator is returned untrimmed.
    return cut == std::string::npos ? header : std::string(detection::py_strip(header.substr(0, cut)));
}

}  // namespace

const std::vector<ColumnSource>* PeriodGroups::group(const std::string& period) const {
    const auto it = groups.find(period);
    return it == groups.end() ? nullptr : &it->second;
}

// Periods in order, and within each period the columns in the order they were found. Periods with
// no group add nothing. The pointers refer into this object, so it must outlive the result.
std::vector<PeriodGroups::OutputColumn> PeriodGroups::output_columns() const {
    std::vector<OutputColumn> out;
    for (const std::string& period : order)
        if (const auto* g = group(period))
            for (const ColumnSource& s : *g) out.push_back({&period, &s});
    return out;
}

// Drops only the last extension, e.g. "dir/report.v2.xlsx" gives "report.v2". A name whose only
// dot is its first character, such as ".env", is kept whole.
std::string file_stem(const std::string& file) {
    std::string name = last_path_component(file);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

PeriodGroups build_period_sources(const SheetInfo& sheet_info, const ColumnMappings& column_mappings,
                                  const std::vector<std::string>& period_order,
                                  const ColumnMappingsBySource& column_mappings_by_source) {
    PeriodGroups out;
    out.order = period_order;
    // (table position, period): each table gives at most one column per period.
    // Tables are told apart by position, not by source_key, which two files of
    // one name in different folders share.
    std::set<std::pair<std::size_t, std::string>> seen;
    for (std::size_t i = 0; i < sheet_info.size(); ++i) {
        const CopiedSheet& entry = sheet_info[i];
        const DetectedTable& t = *entry.table;
        const Frame& f = t.dataframe;
        // Skips tables with no rows or with only a label column.
        if (f.rows() == 0 || f.cols() < 2) continue;
        const std::map<int, std::string>* own = own_mappings(column_mappings_by_source, t);
        for (std::size_t c = 1; c < f.cols(); ++c) {
            // Data-column index excluding the label column. This is the key used in the per-table
            // mappings.
            const int offset = static_cast<int>(c - 1);
            const std::string header(detection::py_strip(label_text(f.columns()[c])));
            if (!usable_header(header)) continue;
            // Priority: the table's own mapping for this offset, then the global mapping for the
            // header, else the header itself.
            std::string period = header;
            const auto mine = own ? own->find(offset) : std::map<int, std::string>::const_iterator{};
            if (own && mine != own->end() && !mine->second.empty()) {
                period = mine->second;
            } else if (const auto g = column_mappings.find(header); g != column_mappings.end() && !g->second.empty()) {
                period = g->second;
            }
            // A second column of the same table that lands on an already used period is dropped,
            // so the first one wins.
            if (!seen.emplace(i, period).second) continue;
            auto [group, fresh] = out.groups.try_emplace(period);
            // Periods missing from the given order are appended in the order first found.
            if (fresh && std::find(out.order.begin(), out.order.end(), period) == out.order.end())
                out.order.push_back(period);
            // sheet_idx is the position in sheet_info, which later indexes `indexes`. Company
            // falls back to the file stem.
            group->second.push_back({static_cast<int>(i), entry.sheet_name, offset, header,
                                     t.company_hint ? *t.company_hint : file_stem(t.source_file),
                                     last_path_component(t.source_file), sheet_or_csv(t), &t});
        }
    }
    return out;
}

std::optional<Frame> build_merged_dataframe_grouped_by_column(const SheetInfo& sheet_info,
                                                              const RowMapping& row_mapping,
                                                              const ColumnMappings& column_mappings,
                                                              const std::vector<std::string>& period_order,
                                                              const ColumnMappingsBySource& column_mappings_by_source) {
    const PeriodGroups periods = build_period_sources(sheet_info, column_mappings, period_order, column_mappings_by_source);
    std::vector<std::unique_ptr<LabelRows>> indexes;
    std::vector<const LabelRows*> index_list;
    for (const CopiedSheet& entry : sheet_info) {
        // One index per entry, including tables skipped above, so sheet_idx positions line up.
        indexes.push_back(std::make_unique<LabelRows>(entry.frame(), row_mapping));
        index_list.push_back(indexes.back().get());
    }
    // Unmapped labels are included.
    const std::vector<std::string> labels = collect_output_labels(index_list, true);
    if (labels.empty()) return std::nullopt;

    const std::vector<PeriodGroups::OutputColumn> sources = periods.output_columns();
    if (sources.empty()) return std::nullopt;

    std::vector<Label> columns;
    for (std::size_t c = 0; c <= sources.size(); ++c) columns.emplace_back(static_cast<std::int64_t>(c));
    Frame out(std::move(columns), {});
    for (const CopiedSheet& entry : sheet_info) out.keep_pools_of(entry.frame());
    out.reserve_rows(METADATA_ROW_COUNT + labels.size());
    std::vector<CellValue> row(sources.size() + 1);
    // The row index equals the current row count, so rows are numbered 0, 1, 2, ...
    auto emit = [&] { out.append_row(static_cast<std::int64_t>(out.rows()), row.data()); };

    const char* const META[] = {"Period", "Company", "Source File", "Source Sheet", "Row Label"};
    for (std::size_t m = 0; m < METADATA_ROW_COUNT; ++m) {
        row[0] = out.make_text(META[m]);
        for (std::size_t k = 0; k < sources.size(); ++k) {
            const ColumnSource& s = *sources[k].source;
            // The null slot is the "Row Label" row, which shows the header text before " | ".
            const std::string* text[] = {sources[k].period, &s.company, &s.source_file, &s.source_sheet, nullptr};
            row[k + 1] = out.make_text(text[m] ? *text[m] : first_header_part(s.col_name));
        }
        emit();
    }
    std::vector<CellValue> values;
    for (const std::string& label : labels) {
        row[0] = out.make_text(label);
        for (std::size_t k = 0; k < sources.size(); ++k) {
            const ColumnSource& s = *sources[k].source;
            values.clear();
            for (std::size_t r : indexes[static_cast<std::size_t>(s.sheet_idx)]->rows_for(label))
                values.push_back(s.df().at(r, static_cast<std::size_t>(s.col_offset) + 1));
            row[k + 1] = combine_source_values(values);
        }
        emit();
    }
    return out;
}

}  // namespace dodedir::hmerge
