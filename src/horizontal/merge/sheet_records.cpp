/*
 * Runs table detection on one sheet and turns each detected table or segment into a SheetRecord
 * with its row labels and their original row positions. A sheet whose segments stack into one
 * double-entry frame becomes a single record. Otherwise each segment gets its own key and name.
 * Helpers build map keys, shorten file paths below their common folder, and restore original cell
 * values.
 */
#include "dodedir/horizontal/merge/sheet_records.h"

#include <algorithm>
#include <filesystem>

#include "dodedir/horizontal/detection/py_text.h"
#include "dodedir/horizontal/detection/sheet_loader.h"
#include "dodedir/horizontal/merge/labels.h"

namespace dodedir::hmerge {

namespace fs = std::filesystem;
using detection::ProcessingResult;
using detection::SheetData;

// E.g. "a.xlsx::Sheet1" and, for segments, "a.xlsx::Sheet1::seg0".
std::string sheet_key(const std::string& file_name, const std::string& sheet) { return file_name + "::" + sheet; }

std::string segment_key(const std::string& file_name, const std::string& sheet, int segment) {
    return sheet_key(file_name, sheet) + "::seg" + std::to_string(segment);
}

// Takes the element-wise common prefix of all parent folders and returns each path relative to it.
// /d/x/a.xlsx and /d/y/b.xlsx give x/a.xlsx and y/b.xlsx. A single path gives its file name.
std::vector<std::string> names_below_common_folder(const std::vector<std::string>& paths) {
    std::vector<fs::path> full;
    for (const std::string& p : paths) full.push_back(fs::absolute(p).lexically_normal());
    std::optional<fs::path> common;
    for (const fs::path& p : full) {
        const fs::path folder = p.parent_path();
        if (!common) {
            common = folder;
            continue;
        }
        fs::path shared;
        for (auto a = common->begin(), b = folder.begin(); a != common->end() && b != folder.end() && *a == *b; ++a, ++b)
            shared /= *a;
        common = shared;
    }
    std::vector<std::string> out;
    for (const fs::path& p : full) out.push_back(p.lexically_relative(*common).generic_string());
    return out;
}

ValueCells table_values(const SheetData& sheet) {
    ValueCells out = sheet.value_grid;
    for (const auto& [key, original] : sheet.serial_originals) {
        // Each key packs the row in its high 32 bits and the column in its low 32 bits. Keys
        // outside the grid are ignored.
        const int r = static_cast<int>(key >> 32), c = static_cast<int>(key & 0xFFFFFFFFu);
        if (out.contains(r, c)) out.at(r, c) = original;
    }
    return out;
}

std::vector<std::string> table_row_labels(const ValueCells& grid, int header_row_end,
                                          const std::optional<Frame>& double_entry) {
    std::vector<std::string> labels;
    auto take = [&](const CellValue& v) {
        const std::optional<std::string> t = row_label_text(v);
        if (t && !t->empty() && !is_footer_label(*t)) labels.push_back(*t);
    };
    // A double-entry frame supplies labels from its first column. Otherwise grid column 0 is read
    // below the header, with negative header ends clamped to 0.
    if (double_entry) {
        if (double_entry->cols() > 0)
            for (std::size_t r = 0; r < double_entry->rows(); ++r) take(double_entry->at(r, 0));
    } else if (grid.cols > 0) {
        for (int r = std::max(header_row_end, 0); r < grid.rows; ++r) take(grid.at(r, 0));
    }
    // Empty and footer labels were dropped, and repeats get suffixes to match `label_row_map`.
    return unique_suffix_list(labels);
}

LabelPositions label_row_map(const ValueCells& grid, int header_row_end, int header_col_end, int row_count,
                             const std::vector<std::string>& labels) {
    LabelPositions out;
    if (labels.empty()) return out;
    std::vector<std::string> found;
    std::vector<int> rows;
    const int width = std::min(header_col_end, grid.cols);
    // Here a row's label joins every non-empty header column with spaces, so a wanted label
    // matches only when this joined text, after suffixing, equals it.
    for (int r = std::max(header_row_end, 0); r < std::min(row_count, grid.rows); ++r) {
        std::string label;
        for (int c = 0; c < width; ++c) {
            const std::string_view t = detection::py_strip(detection::value_text(grid.at(r, c)));
            if (t.empty()) continue;
            if (!label.empty()) label += ' ';
            label += t;
        }
        if (label.empty() || is_footer_label(label)) continue;
        found.push_back(std::move(label));
        rows.push_back(r);
    }
    std::unordered_map<std::string, bool> remaining;
    for (const std::string& l : labels) remaining[l] = true;
    const std::vector<std::string> suffixed = unique_suffix_list(found);
    for (std::size_t i = 0; i < suffixed.size(); ++i) {
        const auto it = remaining.find(suffixed[i]);
        // Each wanted label takes the first matching row only. The column is always recorded as 0.
        if (it == remaining.end() || !it->second) continue;
        it->second = false;
        out.rows[suffixed[i]] = rows[i];
        out.cols[suffixed[i]] = 0;
    }
    return out;
}

namespace {

SheetRecord record_of(const ProcessingResult& r, const std::string& name, const std::string& sheet,
                      const std::string& file_name, const std::string& path) {
    SheetRecord rec;
    rec.name = name;
    rec.original_sheet_name = sheet;
    rec.file = file_name;
    rec.file_path = path;
    rec.header_row_end = r.header_row_end;
    // Clamped to at least 1, so label lookup reads at least column 0.
    rec.header_col_end = std::max(r.header_col_end, 1);
    rec.confidence = r.confidence;
    rec.confidence_level = detection::to_value(r.confidence_level);
    rec.detection_status = detection::to_value(r.detection_status);
    rec.undetectable_reason = r.undetectable_reason;
    rec.topology_type = detection::to_value(r.topology_type);
    rec.candidates = r.candidates;
    rec.warnings = r.warnings;
    return rec;
}

void set_labels(SheetRecord& rec, const ValueCells& label_grid, const ValueCells& map_grid,
                const std::optional<Frame>& double_entry) {
    rec.row_headers = table_row_labels(label_grid, rec.header_row_end, double_entry);
    // Labels come from label_grid, while their positions are searched in map_grid up to its full
    // row count.
    LabelPositions at = label_row_map(map_grid, rec.header_row_end, rec.header_col_end, map_grid.rows, rec.row_headers);
    rec.header_to_original_row = std::move(at.rows);
    rec.header_to_original_col = std::move(at.cols);
    rec.is_double_entry = double_entry.has_value();
}

// Used when loading or detection throws. It records a single unsegmented table marked
// undetectable, with the message as both reason and warning.
SheetRecord load_error_record(const std::string& sheet, const std::string& file_name, const std::string& path,
                              const std::string& message) {
    SheetRecord rec;
    rec.name = sheet;
    rec.original_sheet_name = sheet;
    rec.file = file_name;
    rec.file_path = path;
    rec.confidence_level = "low";
    rec.detection_status = "undetectable";
    rec.undetectable_reason = "Error loading sheet: " + message;
    rec.warnings = {*rec.undetectable_reason};
    rec.topology_type = "linear";
    rec.segment_index = 0;
    rec.total_segments = 1;
    return rec;
}

}  // namespace

// A preloaded sheet skips loading, and either way the sheet is cached under (path, sheet). Any
// exception leaves one error record under the plain sheet key with no result.
SheetDetection detect_sheet(const std::string& file_path, const std::string& sheet_name, const std::string& file_name,
                            std::shared_ptr<const SheetData> preloaded) {
    SheetDetection out;
    const std::string key = sheet_key(file_name, sheet_name);
    try {
        std::shared_ptr<const SheetData> sheet =
            preloaded ? std::move(preloaded) : std::make_shared<const SheetData>(detection::load_sheet(file_path, sheet_name));
        out.cache[{file_path, sheet_name}] = sheet;
        std::vector<ProcessingResult> results = detection::process_sheet_with_segments(*sheet, file_name);
        const ValueCells whole = table_values(*sheet);

        // With several segments, the whole sheet is first tried as one double-entry table. On
        // success only the first result is kept, under the plain key.
        if (results.size() > 1) {
            const std::optional<Frame> stacked = try_merge_double_entry(whole, results[0].header_row_end, whole.rows);
            if (stacked) {
                SheetRecord rec = record_of(results[0], sheet_name, sheet_name, file_name, file_path);
                set_labels(rec, whole, whole, stacked);
                out.records.set(key, std::move(rec));
                out.results.set(key, std::move(results[0]));
                return out;
            }
        }
        const int total = static_cast<int>(results.size());
        for (int i = 0; i < total; ++i) {
            ProcessingResult& r = results[static_cast<std::size_t>(i)];
            // A single table keeps the plain key and name. Otherwise names read e.g. "Sheet1
            // (Table 2)".
            const std::string k = total == 1 ? key : segment_key(file_name, sheet_name, i);
            const std::string name = total == 1 ? sheet_name : sheet_name + " (Table " + std::to_string(i + 1) + ")";
            SheetRecord rec = record_of(r, name, sheet_name, file_name, file_path);
            // Uses the segment's own cells when detection supplied them.
            const ValueCells grid = r.segment_sheet_data ? table_values(*r.segment_sheet_data) : whole;
            const std::optional<Frame> stacked = try_merge_double_entry(grid, rec.header_row_end, grid.rows);
            // A double-entry segment of a multi-segment sheet looks up label positions in the
            // whole sheet.
            set_labels(rec, grid, stacked && total > 1 ? whole : grid, stacked);
            rec.segment_index = i;
            rec.total_segments = total;
            out.records.set(k, std::move(rec));
            out.results.set(k, std::move(r));
        }
    } catch (const std::exception& e) {
        out.records.set(key, load_error_record(sheet_name, file_name, file_path, e.what()));
        out.results.set(key, std::nullopt);
    }
    return out;
}

}  // namespace dodedir::hmerge
