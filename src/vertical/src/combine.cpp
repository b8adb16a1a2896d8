#include "dodedir/vertical/combine.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "dodedir/vertical/header_catalogue.h"

namespace dodedir::vertical {

std::string _unique_meta_col(const std::vector<Label>& labels, const std::string& base) {
    const auto taken = [&](const std::string& name) {
        return std::find(labels.begin(), labels.end(), Label(name)) != labels.end();
    };
    if (!taken(base)) return base;
    for (int k = 2; k <= 100; ++k) {
        std::string name = base + "_" + std::to_string(k);
        if (!taken(name)) return name;
    }
    return base + "_dup";
}

namespace {

// One table as it joins the output: where it comes from and which body
// columns it keeps under which labels (the four meta columns first).
struct PreparedTable {
    const std::string* file;
    const std::string* sheet;
    std::int64_t number;
    const Frame* body;
    std::vector<std::size_t> kept;  // body column positions
    std::vector<Label> labels;      // meta names, then the kept columns' names
    std::string address;
};

bool has_repeats(const std::vector<Label>& labels) {
    std::set<Label> seen;
    for (const Label& l : labels)
        if (!seen.insert(l).second) return true;
    return false;
}

std::string repeated_label(const std::vector<Label>& labels) {
    std::set<Label> seen;
    for (const Label& l : labels)
        if (!seen.insert(l).second) return label_text(l);
    return {};
}

PreparedTable prepare(const FileTables& file, const SheetTables& sheet, const TableBody& table,
                      const Frame& mask, std::size_t mask_row, const HeaderMap& shared_head,
                      const HeaderMap& other_head, std::size_t level) {
    PreparedTable t{&file.file, &sheet.sheet, std::stoll(table.number), &table.body, {}, {},
                    table_address(file.file, sheet.sheet, table.number)};
    const std::vector<std::string> names = row_headers(mask, mask_row);
    if (names.size() != table.body.cols())
        throw CombineError("Table " + t.address + ": its row of the column mask names " +
                           std::to_string(names.size()) + " columns but the table has " +
                           std::to_string(table.body.cols()) +
                           ". The column settings may have been made for other data.");
    const std::vector<std::string> drop = generate_drop_list(names, shared_head, other_head, level);
    const std::set<std::string> dropped(drop.begin(), drop.end());
    std::vector<Label> data_labels;
    for (std::size_t c = 0; c < names.size(); ++c)
        if (!dropped.count(names[c])) {
            t.kept.push_back(c);
            data_labels.emplace_back(names[c]);
        }
    // Each meta column is named against the data columns and the meta columns before it.
    std::vector<Label> taken = data_labels;
    for (const std::string& base : META_COLUMNS) {
        Label name(_unique_meta_col(taken, base));
        taken.push_back(name);
        t.labels.push_back(std::move(name));
    }
    t.labels.insert(t.labels.end(), data_labels.begin(), data_labels.end());
    return t;
}

}  // namespace

Frame combine_tables(const DatasetNew& dataset_new, const Frame& active_mask, const HeaderMap& shared_head,
                     const HeaderMap& other_head, std::size_t level, const ProgressFn& progress) {
    std::unordered_map<std::string, std::size_t> mask_rows;
    for (std::size_t r = 0; r < active_mask.rows(); ++r) mask_rows.emplace(label_text(active_mask.index()[r]), r);

    std::vector<PreparedTable> tables;
    const int total = static_cast<int>(dataset_new.size());
    int number = 0;
    for (const FileTables& file : dataset_new) {
        report_progress(progress, file.file, ++number, total);
        for (const SheetTables& sheet : file.sheets)
            for (const TableBody& table : sheet.tables) {
                const auto it = mask_rows.find(table_address(file.file, sheet.sheet, table.number));
                if (it == mask_rows.end()) continue;
                tables.push_back(prepare(file, sheet, table, active_mask, it->second, shared_head, other_head, level));
            }
    }
    if (tables.empty())
        throw CombineError("There is no table to combine: none of the rendered tables is switched on in the column mask.");

    // Lining columns up by name is only defined for repeated names when every
    // table brings the same columns in the same order.
    for (const PreparedTable& t : tables)
        if (has_repeats(t.labels)) {
            const bool same = std::all_of(tables.begin(), tables.end(),
                                          [&](const PreparedTable& o) { return o.labels == tables.front().labels; });
            if (!same)
                throw CombineError("Table " + t.address + " has the column \"" + repeated_label(t.labels) +
                                   "\" more than once while the tables do not all have the same columns, "
                                   "so their columns cannot be lined up by name.");
            break;
        }

    std::vector<const std::vector<Label>*> lists;
    std::size_t rows = 0;
    for (const PreparedTable& t : tables) {
        lists.push_back(&t.labels);
        rows += t.body->rows();
    }
    ColumnAlignment aligned = align_columns(lists);
    std::vector<Label> index;
    index.reserve(rows);
    for (std::size_t r = 0; r < rows; ++r) index.emplace_back(static_cast<std::int64_t>(r));
    Frame out(std::move(aligned.columns), std::move(index));

    std::size_t at = 0;
    for (std::size_t k = 0; k < tables.size(); ++k) {
        const PreparedTable& t = tables[k];
        const std::vector<std::size_t>& pos = aligned.positions[k];
        out.keep_pools_of(*t.body);
        const CellValue file = out.make_text(*t.file);
        const CellValue sheet = out.make_text(*t.sheet);
        const CellValue table = CellValue::integer(t.number);
        for (std::size_t r = 0; r < t.body->rows(); ++r, ++at) {
            const Label& label = t.body->index()[r];
            const std::int64_t sheet_row = std::holds_alternative<std::int64_t>(label) ? std::get<std::int64_t>(label) : 0;
            out.at(at, pos[0]) = file;
            out.at(at, pos[1]) = sheet;
            out.at(at, pos[2]) = CellValue::integer(sheet_row + 1);
            out.at(at, pos[3]) = table;
            const CellValue* src = t.body->row_data(r);
            for (std::size_t c = 0; c < t.kept.size(); ++c) out.at(at, pos[4 + c]) = src[t.kept[c]];
        }
    }
    return out;
}

}  // namespace dodedir::vertical
