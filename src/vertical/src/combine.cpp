/*
 * Plans and builds the one stacked table of a vertical merge. plan_combine walks dataset_new in
 * order and keeps each table whose address labels a row of the active mask. prepare turns each
 * such table into a PlannedTable: the body columns it keeps, and a label list of the four meta
 * columns followed by the kept columns. align_columns then merges those label lists into the
 * output columns and gives each table its output positions. The plan is either streamed row by row
 * through CombinePlan::for_each_row or copied into a Frame by build_output; both fill rows through
 * fill_row and read the bodies held in dataset_new.
 */
#include "dodedir/vertical/combine.h"

#include <algorithm>
#include <set>
#include <unordered_map>

#include "dodedir/vertical/header_catalogue.h"

namespace dodedir::vertical {

// Example: with labels {"File", "File_2"} and base "File", the result is "File_3". When base
// through base_100 are all taken, base_dup is returned without being checked against the labels.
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

// A table's column labels while it is being planned: meta names first.
struct Prepared {
    PlannedTable table;
    std::vector<Label> labels;
    std::string address;
};

// std::set::insert reports false on a label's second occurrence, so this stops at the first
// repeat.
bool has_repeats(const std::vector<Label>& labels) {
    std::set<Label> seen;
    for (const Label& l : labels)
        if (!seen.insert(l).second) return true;
    return false;
}

// Returns the text of the first label seen twice, or empty text when there is none; it is only
// called once has_repeats is true.
std::string repeated_label(const std::vector<Label>& labels) {
    std::set<Label> seen;
    for (const Label& l : labels)
        if (!seen.insert(l).second) return label_text(l);
    return {};
}

Prepared prepare(const FileTables& file, const SheetTables& sheet, const TableBody& table, const Frame& mask,
                 std::size_t mask_row, const HeaderMap& shared_head, const HeaderMap& other_head, std::size_t level) {
    Prepared p;
    p.table.file = file.file;
    p.table.sheet = sheet.sheet;
    // Table numbers are held as text ("1", "2", ...) and become the integer of the Table column.
    p.table.number = std::stoll(table.number);
    p.table.body = &table.body;
    if (table.is_packed) p.table.packed = &table.packed;
    p.address = table_address(file.file, sheet.sheet, table.number);
    const std::vector<std::string> names = row_headers(mask, mask_row);
    // A packed body still keeps its column labels, so cols() is the table's width whether or not
    // it is packed.
    if (names.size() != table.body.cols())
        throw CombineError("Table " + p.address + ": its row of the column mask names " +
                           std::to_string(names.size()) + " columns but the table has " +
                           std::to_string(table.body.cols()) +
                           ". The column settings may have been made for other data.");
    // Drop entries are matched by header string, so a listed name drops every column that has that
    // name.
    const std::vector<std::string> drop = generate_drop_list(names, shared_head, other_head, level);
    const std::set<std::string> dropped(drop.begin(), drop.end());
    std::vector<Label> data_labels;
    for (std::size_t c = 0; c < names.size(); ++c)
        if (!dropped.count(names[c])) {
            p.table.kept.push_back(c);
            data_labels.emplace_back(names[c]);
        }
    // Each meta column is named against the data columns and the meta columns before it.
    std::vector<Label> taken = data_labels;
    for (const std::string& base : META_COLUMNS) {
        Label name(_unique_meta_col(taken, base));
        taken.push_back(name);
        p.labels.push_back(std::move(name));
    }
    // The order is the four meta names, then the kept columns; fill_row relies on this when it
    // reads places[0..3] for meta and places[4 + c] for kept column c.
    p.labels.insert(p.labels.end(), data_labels.begin(), data_labels.end());
    return p;
}

// Fills one output row of a table from a body row; cells the table lacks stay as they are.
void fill_row(const PlannedTable& t, std::int64_t sheet_row, const CellValue* src, const CellValue& file,
              const CellValue& sheet, CellValue* out) {
    out[t.places[0]] = file;
    out[t.places[1]] = sheet;
    // Sheet row labels are 0-based and Row is 1-based, so label 0 is written as Row 1.
    out[t.places[2]] = CellValue::integer(sheet_row + 1);
    out[t.places[3]] = CellValue::integer(t.number);
    for (std::size_t c = 0; c < t.kept.size(); ++c) out[t.places[4 + c]] = src[t.kept[c]];
}

}  // namespace

CombinePlan plan_combine(const DatasetNew& dataset_new, const Frame& active_mask, const HeaderMap& shared_head,
                         const HeaderMap& other_head, std::size_t level, const ProgressFn& progress) {
    // emplace keeps the first mask row when two rows have the same address label.
    std::unordered_map<std::string, std::size_t> mask_rows;
    for (std::size_t r = 0; r < active_mask.rows(); ++r) mask_rows.emplace(label_text(active_mask.index()[r]), r);

    std::vector<Prepared> tables;
    const int total = static_cast<int>(dataset_new.size());
    int number = 0;
    for (const FileTables& file : dataset_new) {
        // Progress is reported once per file, and it throws Cancelled when the caller asks to
        // stop.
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
    for (const Prepared& t : tables)
        if (has_repeats(t.labels)) {
            const bool same = std::all_of(tables.begin(), tables.end(),
                                          [&](const Prepared& o) { return o.labels == tables.front().labels; });
            if (!same)
                throw CombineError("Table " + t.address + " has the column \"" + repeated_label(t.labels) +
                                   "\" more than once while the tables do not all have the same columns, "
                                   "so their columns cannot be lined up by name.");
            break;
        }

    std::vector<const std::vector<Label>*> lists;
    for (const Prepared& t : tables) lists.push_back(&t.labels);
    // positions[k] lists the output column of each label of tables[k], in the same order as its
    // labels.
    ColumnAlignment aligned = align_columns(lists);
    CombinePlan plan;
    plan.column_labels = std::move(aligned.columns);
    for (std::size_t k = 0; k < tables.size(); ++k) {
        tables[k].table.places = std::move(aligned.positions[k]);
        // row_count is the sum of every planned table's rows, and it sizes build_output's index.
        plan.row_count += tables[k].table.rows();
        plan.tables.push_back(std::move(tables[k].table));
    }
    return plan;
}

void PlannedTable::for_each_body_row(const std::function<void(std::int64_t, const CellValue*)>& visit) const {
    if (packed) {
        // Packed rows already carry integer labels, so the visitor is passed on as it is.
        packed->for_each_row(visit);
        return;
    }
    for (std::size_t r = 0; r < body->rows(); ++r) {
        const Label& label = body->index()[r];
        // An index label that is not an integer is given to the visitor as 0.
        visit(std::holds_alternative<std::int64_t>(label) ? std::get<std::int64_t>(label) : 0, body->row_data(r));
    }
}

void CombinePlan::for_each_row(const std::function<void(const CellValue*)>& visit) const {
    // The buffer is reused for every row. Clearing it before each row leaves the columns a table
    // lacks missing, not holding cells of the row before.
    std::vector<CellValue> row(column_labels.size());
    for (const PlannedTable& t : tables) {
        const CellValue file = CellValue::text(t.file), sheet = CellValue::text(t.sheet);
        t.for_each_body_row([&](std::int64_t sheet_row, const CellValue* src) {
            std::fill(row.begin(), row.end(), CellValue());
            fill_row(t, sheet_row, src, file, sheet, row.data());
            visit(row.data());
        });
    }
}

Frame build_output(const CombinePlan& plan) {
    std::vector<Label> index;
    index.reserve(plan.row_count);
    // The output is labelled 0..row_count-1, no matter which sheet rows its rows come from.
    for (std::size_t r = 0; r < plan.row_count; ++r) index.emplace_back(static_cast<std::int64_t>(r));
    Frame out(plan.column_labels, std::move(index));
    std::size_t at = 0;
    for (const PlannedTable& t : plan.tables) {
        out.keep_pools_of(*t.body);
        // The File and Sheet texts are made once per table in the output's own storage.
        const CellValue file = out.make_text(t.file), sheet = out.make_text(t.sheet);
        t.for_each_body_row([&](std::int64_t sheet_row, const CellValue* src) {
            // `at` runs across all tables, so each table's rows follow those of the table before
            // it in plan order.
            CellValue* dest = &out.at(at++, 0);
            fill_row(t, sheet_row, src, file, sheet, dest);
            // Packed texts live in the plan's tables; the output keeps copies.
            if (t.packed)
                for (std::size_t c = 4; c < t.places.size(); ++c)
                    if (dest[t.places[c]].is_text()) dest[t.places[c]] = out.make_text(dest[t.places[c]].as_text());
        });
    }
    return out;
}

Frame combine_tables(const DatasetNew& dataset_new, const Frame& active_mask, const HeaderMap& shared_head,
                     const HeaderMap& other_head, std::size_t level, const ProgressFn& progress) {
    return build_output(plan_combine(dataset_new, active_mask, shared_head, other_head, level, progress));
}

}  // namespace dodedir::vertical
