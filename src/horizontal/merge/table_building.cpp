// build_tables: sheet records and their detection results into DetectedTables.
#include <iostream>
#include <set>

#include "dodedir/horizontal/detection/py_text.h"
#include "dodedir/horizontal/detection/sheet_loader.h"
#include "dodedir/horizontal/merge/labels.h"
#include "dodedir/horizontal/merge/sheet_records.h"

namespace dodedir::hmerge {

namespace {

using detection::has_visible_text;
using detection::py_strip;
using detection::SheetData;
using detection::value_text;

// Missing cells are carried as empty text, so the built tables hold no missing values.
const CellValue EMPTY_TEXT = CellValue::text("");

// Texts are made through the scratch frame f, whose pools table_frame later keeps in the built
// frame. Numbers and other values pass through unchanged.
CellValue carried(Frame& f, const CellValue& v) {
    if (v.is_missing()) return EMPTY_TEXT;
    return v.is_text() ? f.make_text(v.as_text()) : v;
}

std::vector<Label> text_labels(const std::vector<std::string>& names) {
    std::vector<Label> out(names.begin(), names.end());
    return out;
}

// The frame of a table: "Account" and the headers as column labels (made
// unique), then one row per label with its values.
struct TableRows {
    std::vector<std::string> labels;
    std::vector<std::vector<CellValue>> values;
};

// Puts "Account" before the headers and makes duplicate headers and duplicate row labels distinct
// with unique_suffix_list. Each rows.values[r] must hold one value per header, because column c
// reads values[r][c - 1].
Frame table_frame(std::vector<std::string> headers, const TableRows& rows, Frame& texts) {
    headers.insert(headers.begin(), "Account");
    const std::vector<std::string> labels = unique_suffix_list(rows.labels);
    Frame f(text_labels(unique_suffix_list(headers)), {});
    // The carried texts were made in the scratch frame, so the new frame keeps its pools for those
    // cells to stay usable.
    f.keep_pools_of(texts);
    f.reserve_rows(labels.size());
    std::vector<CellValue> row(f.cols());
    for (std::size_t r = 0; r < labels.size(); ++r) {
        row[0] = f.make_text(labels[r]);
        for (std::size_t c = 1; c < f.cols(); ++c) row[c] = rows.values[r][c - 1];
        // Rows are labelled 0, 1, 2 and so on, in order.
        f.append_row(static_cast<std::int64_t>(r), row.data());
    }
    return f;
}

// A table without the double-entry layout.
DetectedTable standard_table(const ValueCells& grid, const SheetRecord& rec) {
    // h is the number of header rows, clipped to the grid height. hce is the first value column,
    // at least 1, so column 0 always holds the row labels and columns between 1 and hce - 1 are
    // ignored.
    const int h = std::min(rec.header_row_end, grid.rows);
    const int hce = std::max(rec.header_col_end, 1);
    DetectedTable t;
    std::vector<std::string> headers;
    int first_header_row = 0;
    if (h > 1) {
        int filled = 0;
        for (int c = hce; c < grid.cols; ++c) filled += has_visible_text(grid.at(0, c)) ? 1 : 0;
        // A top row with text in at least one but fewer than half of the value columns counts as a
        // title: with 10 value columns, 1 to 4 filled cells qualify. Its first visible text
        // becomes the company hint, and header rows then start at row 1.
        if (filled >= 1 && filled < (grid.cols - hce) / 2) {
            first_header_row = 1;
            for (int c = 0; c < grid.cols; ++c) {
                if (!has_visible_text(grid.at(0, c))) continue;
                t.company_hint = std::string(py_strip(value_text(grid.at(0, c))));
                break;
            }
        }
    }
    // Each header joins the non-empty header-row texts of its column with " | ", so "2023" above
    // "Q1" gives "2023 | Q1". A column with no such text is named Col_ plus its grid column index.
    for (int c = hce; c < grid.cols; ++c) {
        std::string header;
        for (int r = first_header_row; r < h; ++r) {
            const std::string_view part = py_strip(value_text(grid.at(r, c)));
            if (part.empty()) continue;
            if (!header.empty()) header += " | ";
            header += part;
        }
        headers.push_back(header.empty() ? "Col_" + std::to_string(c) : header);
    }
    // A header reading "nan" in any case is renamed Col_ plus its position among the headers. That
    // position is its grid column minus hce, unlike the Col_ names above.
    for (std::size_t i = 0; i < headers.size(); ++i)
        if (detection::py_lower(headers[i]) == "nan") headers[i] = "Col_" + std::to_string(i);

    Frame texts;
    TableRows rows;
    // Data rows start below the header rows. A row is dropped when its column-0 label is empty or
    // is a footer.
    for (int r = std::max(h, 0); r < grid.rows; ++r) {
        const std::string label(py_strip(value_text(grid.at(r, 0))));
        if (label.empty() || is_footer_label(label)) continue;
        rows.labels.push_back(label);
        std::vector<CellValue> values;
        for (int c = hce; c < grid.cols; ++c) values.push_back(carried(texts, grid.at(r, c)));
        rows.values.push_back(std::move(values));
    }
    t.dataframe = table_frame(std::move(headers), rows, texts);
    return t;
}

// The stacked double-entry frame cleaned into a table.
DetectedTable double_entry_table(const Frame& stacked) {
    std::vector<std::string> headers;
    // Column 0 of the stacked frame holds the row labels, so only columns 1 and up become headers.
    for (std::size_t c = 1; c < stacked.cols(); ++c) headers.push_back(label_text(stacked.columns()[c]));
    Frame texts;
    TableRows rows;
    for (std::size_t r = 0; r < stacked.rows() && stacked.cols() > 0; ++r) {
        // Rows whose label has no text form, is empty, or is a footer are dropped.
        const std::optional<std::string> label = row_label_text(stacked.at(r, 0));
        if (!label || label->empty() || is_footer_label(*label)) continue;
        rows.labels.push_back(*label);
        std::vector<CellValue> values;
        for (std::size_t c = 1; c < stacked.cols(); ++c) values.push_back(carried(texts, stacked.at(r, c)));
        rows.values.push_back(std::move(values));
    }
    DetectedTable t;
    t.dataframe = table_frame(std::move(headers), rows, texts);
    return t;
}

// The cached sheet for this file path and sheet name is used when present; otherwise the sheet is
// loaded again.
std::shared_ptr<const SheetData> whole_sheet(const SheetRecord& rec, const SheetDataCache* cache) {
    if (cache) {
        const auto it = cache->find({rec.file_path, rec.original_sheet_name});
        if (it != cache->end()) return it->second;
    }
    return std::make_shared<const SheetData>(detection::load_sheet(rec.file_path, rec.original_sheet_name));
}

void name_table(DetectedTable& t, const SheetRecord& rec, int table_index) {
    t.source_file = last_path_component(rec.file);
    t.source_sheet = rec.original_sheet_name;
    t.table_index = table_index;
    t.display_name = rec.name;
}

}  // namespace

// Builds one table per sheet record that has a detection result and skips records without one. A
// failure on one record prints a warning and moves on, so one bad sheet does not stop the rest.
std::vector<DetectedTable> build_tables(const SheetRecords& records, const DetectionResults& results,
                                        const SheetDataCache* cache) {
    std::vector<DetectedTable> out;
    std::set<std::pair<std::string, std::string>> stacked_sheets;
    for (const auto& [key, source] : records.entries()) {
        const auto* result = results.find(key);
        if (!result || !*result) continue;
        try {
            SheetRecord rec = source;
            // Column 0 is reserved for labels before any layout check reads the grid.
            rec.header_col_end = std::max(rec.header_col_end, 1);
            const auto& segment = (*result)->segment_sheet_data;
            // For a segment, the whole sheet is tested for the double-entry layout first. On a
            // match, one table with index 0 covers the whole sheet, and stacked_sheets makes later
            // segments of the same file and sheet be skipped.
            if (segment) {
                const std::pair<std::string, std::string> id{rec.file_path, rec.original_sheet_name};
                if (stacked_sheets.count(id)) continue;
                const ValueCells whole = table_values(*whole_sheet(rec, cache));
                if (auto stacked = try_merge_double_entry(whole, rec.header_row_end, whole.rows)) {
                    stacked_sheets.insert(id);
                    out.push_back(double_entry_table(*stacked));
                    name_table(out.back(), rec, 0);
                    continue;
                }
            }
            // Otherwise the segment, or the whole sheet when there is no segment, is tested for
            // the double-entry layout on its own. The standard layout is the fallback.
            const ValueCells grid = table_values(segment ? *segment : *whole_sheet(rec, cache));
            if (auto stacked = try_merge_double_entry(grid, rec.header_row_end, grid.rows)) {
                out.push_back(double_entry_table(*stacked));
            } else {
                out.push_back(standard_table(grid, rec));
            }
            name_table(out.back(), rec, rec.segment_index);
        } catch (const std::exception& e) {
            std::cout << "Warning: Failed to build table for " << key << ": " << e.what() << '\n';
        }
    }
    return out;
}

}  // namespace dodedir::hmerge
