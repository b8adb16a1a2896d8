/*
 * Cuts each sheet into tables at keyword rows and files them per file and sheet, with their
 * headers and counts. RenderBuilder is fed in order: begin_file for a file, then add_sheet or
 * add_cut for each of its sheets, then finish once. finish builds the header catalogue, its
 * suffixed mask and the shared and other header lists. Table bodies stay frames or are packed into
 * PackedRows, as the request says. render_tables looks sheets up by file name in a loaded dataset.
 */
#include "dodedir/vertical/render.h"

#include <algorithm>

#include "dodedir/vertical/keywords.h"
#include "dodedir/vertical/table_split.h"

namespace dodedir::vertical {

namespace {

// The body rows go straight into the packed store; the frame keeps only the
// labels, and none of the sheet's pools.
void pack_body(const Frame& sheet, const TableShape& shape, TableBody& table) {
    // The packed store is as wide as the kept columns.
    table.packed = PackedRows(shape.kept.size());
    for_each_body_row(sheet, shape, [&](const Label& label, const CellValue* cells) {
        // Labels that are not integers are packed as 0.
        table.packed.append_row(std::holds_alternative<std::int64_t>(label) ? std::get<std::int64_t>(label) : 0, cells);
    });
    table.packed.shrink();
    table.is_packed = true;
    table.body = Frame(std::vector<Label>(shape.headers.begin(), shape.headers.end()), {});
}

}  // namespace

// A table's header spans request.upper + request.lower + 1 rows; e.g. upper 1 and lower 2 give 4.
RenderBuilder::RenderBuilder(const RenderRequest& request)
    : request_(request),
      entries_(keyword_entries(request.key)),
      head_height_(request.upper + request.lower + 1),
      start_(std::chrono::steady_clock::now()) {}

// add_cut and add_sheet work on dataset_new.back(), so a file must be begun before its sheets are
// added.
void RenderBuilder::begin_file(const std::string& file) {
    result_.dataset_new.push_back({file, {}});
    ++result_.files;
}

// A sheet takes part when every sheet is allowed or it is listed in sheets. The file must also not
// be listed under that sheet in sheets_exl_files.
bool RenderBuilder::takes_part(const std::string& file, const std::string& sheet) const {
    if (!request_.every_sheet && !request_.sheets.count(sheet)) return false;
    const auto it = request_.sheets_exl_files.find(sheet);
    return it == request_.sheets_exl_files.end() ||
           std::find(it->second.begin(), it->second.end(), file) == it->second.end();
}

SheetCut RenderBuilder::cut_sheet(const Frame& sheet) const {
    SheetCut out;
    // Each start opens a table that runs to the next start or the sheet's end; tables are numbered
    // 1, 2, ... in order.
    const std::vector<std::size_t> starts = table_starts(find_keyword_rows(sheet, entries_), request_.upper);
    for (std::size_t k = 0; k < starts.size(); ++k) {
        const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : sheet.rows();
        TableBody table{std::to_string(k + 1), {}, {}, false};
        if (request_.pack_bodies) {
            TableShape shape = shape_table(sheet, starts[k], end, head_height_);
            pack_body(sheet, shape, table);
            out.headers.push_back(std::move(shape.headers));
        } else {
            CutTable cut = cut_table(sheet, starts[k], end, head_height_);
            table.body = std::move(cut.body);
            out.headers.push_back(std::move(cut.headers));
        }
        out.tables.push_back(std::move(table));
    }
    return out;
}

// The sheet is counted and listed even with no tables; then it is recorded as missing a keyword
// and adds no headers.
void RenderBuilder::add_cut(const std::string& sheet_name, SheetCut&& cut) {
    FileTables& file = result_.dataset_new.back();
    file.sheets.push_back({sheet_name, {}});
    ++result_.sheets;
    if (cut.tables.empty()) {
        result_.sheets_missing_keyword.emplace_back(file.file, sheet_name);
        return;
    }
    SheetTables& tables = file.sheets.back();
    for (std::size_t k = 0; k < cut.tables.size(); ++k) {
        // Headers are registered under the table's file|sheet|number address, in table order, for
        // the catalogue finish builds.
        headers_.push_back({table_address(file.file, sheet_name, cut.tables[k].number), std::move(cut.headers[k])});
        tables.tables.push_back(std::move(cut.tables[k]));
        ++result_.tables;
    }
}

void RenderBuilder::add_sheet(const std::string& sheet_name, const Frame& sheet) {
    add_cut(sheet_name, cut_sheet(sheet));
    if (request_.hand_back_trimmed)
        result_.trimmed.push_back({result_.dataset_new.back().file, sheet_name, trim_text_cells(sheet)});
}

// Call once: the result is moved out.
RenderResult RenderBuilder::finish() {
    result_.df_origin = make_catalogue(headers_);
    if (result_.df_origin.rows() > 0 && result_.df_origin.cols() > 0) {
        result_.df_mask = add_suffix(result_.df_origin);
        // The level count comes from the first catalogue cell only and is applied to every header.
        result_.total_level = level_count(std::string(result_.df_origin.at(0, 0).as_text()));
        auto [shared, other] = generate_header_list(result_.df_mask, result_.total_level);
        result_.shared_head = std::move(shared);
        result_.other_head = std::move(other);
    }
    // Time since the builder was constructed.
    result_.elapsed = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start_);
    return std::move(result_);
}

RenderResult render_tables(const RenderRequest& request, const DatasetAll& dataset_all, const ProgressFn& progress) {
    // A static empty list lets the lookup return a reference for a file not in the dataset.
    static const std::vector<LoadedSheet> none;
    return render_tables_with(
        request,
        [&](const std::string& file) -> const std::vector<LoadedSheet>& {
            const LoadedFile* f = find_file(dataset_all, file);
            return f ? f->sheets : none;
        },
        progress);
}

}  // namespace dodedir::vertical
