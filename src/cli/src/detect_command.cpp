// dodedir detect FILE [--sheet NAME] [--json]: the header detection on one
// sheet of a workbook, or on every sheet, one result per table found.
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "dodedir/cli/commands.h"
#include "dodedir/cli/json_text.h"
#include "dodedir/cli/progress.h"
#include "dodedir/horizontal/detection/pipeline.h"
#include "dodedir/horizontal/detection/py_text.h"
#include "dodedir/horizontal/detection/sheet_loader.h"

namespace dodedir::cli {
namespace {

using namespace dodedir::detection;
const char* const NAME = "detect";

struct SheetOutcome {
    std::string sheet;
    std::optional<std::string> error;
    std::vector<ProcessingResult> tables;
    TrimBounds trim;
};

// The label texts of each data row: the label columns' trimmed texts joined
// with blanks; rows without any label text are left out.
std::vector<std::string> row_labels(const ProcessingResult& r, const SheetData& grid) {
    std::vector<std::string> out;
    for (int row = r.data_bbox.row_start; row < r.data_bbox.row_end; ++row) {
        std::string label;
        // Rows run from row_start up to but not including row_end. Label columns are clipped to
        // the grid width, so header_col_end 3 on a 2-column grid reads only columns 0 and 1.
        for (int c = 0; c < std::min(r.header_col_end, grid.cols); ++c) {
            const std::string_view t = py_strip(value_text(grid.get_value(row, c)));
            if (t.empty()) continue;
            if (!label.empty()) label += ' ';
            label += t;
        }
        if (!label.empty()) out.push_back(std::move(label));
    }
    return out;
}

// Writes ints as a JSON array separated by ", "; for example {2, 0, 7, 4} gives [2, 0, 7, 4].
void append_int_array(std::string& s, std::initializer_list<int> values) {
    s += '[';
    bool first = true;
    for (int v : values) {
        if (!first) s += ", ";
        s += std::to_string(v);
        first = false;
    }
    s += ']';
}

// Same layout as append_int_array, with each element written by append_json_string.
void append_string_array(std::string& s, const std::vector<std::string>& values) {
    s += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i) s += ", ";
        append_json_string(s, values[i]);
    }
    s += ']';
}

// Row labels come from the table's own segment grid when it has one, otherwise from the whole
// sheet. The origin adds the trim offsets to the segment start and shifts to 1-based, so offsets
// (2, 1) with segment start (3, 0) give [6, 2].
void append_result(std::string& s, const ProcessingResult& r, const SheetData& sheet, const TrimBounds& trim) {
    const SheetData& grid = r.segment_sheet_data ? *r.segment_sheet_data : sheet;
    const Rectangle& b = r.data_bbox;
    // at() requires a table_id entry in the result's metadata.
    s += "{\"table_id\": " + std::to_string(r.metadata.at("table_id"));
    s += ", \"detection_status\": \"" + std::string(to_value(r.detection_status)) + "\"";
    // Confidence uses real_to_text, the program's text form of reals, while the text line prints
    // three decimals.
    s += ", \"confidence\": " + real_to_text(r.confidence);
    s += ", \"confidence_level\": \"" + std::string(to_value(r.confidence_level)) + "\"";
    s += ", \"topology_type\": \"" + std::string(to_value(r.topology_type)) + "\"";
    s += ", \"header_row_end\": " + std::to_string(r.header_row_end);
    s += ", \"header_col_end\": " + std::to_string(r.header_col_end);
    s += ", \"data_bbox\": ";
    append_int_array(s, {b.row_start, b.col_start, b.row_end, b.col_end});
    s += ", \"warnings\": ";
    append_string_array(s, r.warnings);
    s += ", \"undetectable_reason\": ";
    if (r.undetectable_reason)
        append_json_string(s, *r.undetectable_reason);
    else
        s += "null";
    s += ", \"row_labels\": ";
    append_string_array(s, row_labels(r, grid));
    s += ", \"origin\": ";
    append_int_array(s, {trim.row_offset + r.segment_bbox.row_start + 1, trim.col_offset + r.segment_bbox.col_start + 1});
    s += '}';
}

// One readable line per table, for example "Sheet1 table 1: <status> <level> 0.875 <topology>
// header rows 2, label columns 1, data rows 2..10 columns 1..5".
std::string text_line(const std::string& sheet, const ProcessingResult& r) {
    const Rectangle& b = r.data_bbox;
    char conf[32];
    std::snprintf(conf, sizeof conf, "%.3f", r.confidence);
    std::string line = sheet + " table " + std::to_string(r.metadata.at("table_id")) + ": " +
                       to_value(r.detection_status) + " " + to_value(r.confidence_level) + " " + conf + " " +
                       to_value(r.topology_type) + " header rows " + std::to_string(r.header_row_end) +
                       ", label columns " + std::to_string(r.header_col_end) + ", data rows " +
                       std::to_string(b.row_start) + ".." + std::to_string(b.row_end) + " columns " +
                       std::to_string(b.col_start) + ".." + std::to_string(b.col_end);
    if (r.undetectable_reason) line += " (" + *r.undetectable_reason + ")";
    // The undetectable reason is already shown in parentheses, so a warning equal to it is not
    // repeated.
    for (const std::string& w : r.warnings)
        if (!r.undetectable_reason || w != *r.undetectable_reason) line += "; " + w;
    return line + "\n";
}

}  // namespace

int detect_command(const std::vector<std::string>& args) {
    bool json = false;
    std::optional<std::string> sheet_name;
    std::string file;
    // Options may appear anywhere. A lone "-" counts as a file name, because only arguments longer
    // than one character that start with '-' are options. A second file name is an error.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--json") {
            json = true;
        } else if (a == "--sheet") {
            if (i + 1 >= args.size()) return fail(NAME, "--sheet needs a sheet name");
            sheet_name = args[++i];
        } else if (a.size() > 1 && a[0] == '-') {
            return fail(NAME, "unknown option " + a);
        } else if (file.empty()) {
            file = a;
        } else {
            return fail(NAME, "give one workbook file");
        }
    }
    if (file.empty()) return fail(NAME, "give one workbook file");
    if (!std::filesystem::is_regular_file(file)) return fail(NAME, "no such file: " + file);

    // Without --sheet, every sheet is processed in the order sheet_names returns.
    const std::vector<std::string> names = sheet_name ? std::vector<std::string>{*sheet_name} : sheet_names(file);
    // Detection is given only the file name, not its directory.
    const std::string source = std::filesystem::path(file).filename().string();

    std::string out;
    if (json) {
        out += "{\"file\": ";
        append_json_string(out, file);
        out += ", \"sheets\": [";
    }
    // The bar appears only for more than one sheet. It is reset before output is written, so its
    // line is ended before results reach standard output.
    std::optional<Progress> bar;
    if (names.size() > 1) bar.emplace();
    int failed = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (bar) bar->step(static_cast<int>(i + 1), static_cast<int>(names.size()), names[i]);
        std::optional<SheetData> sheet;
        std::optional<std::string> error;
        std::vector<ProcessingResult> tables;
        // A failure on one sheet is recorded and counted, and the loop goes on to the next sheet.
        try {
            sheet = load_sheet(file, names[i]);
            tables = process_sheet_with_segments(*sheet, source);
        } catch (const std::exception& e) {
            error = e.what();
            ++failed;
        }
        // In JSON a failed sheet still appears, with an error field and an empty tables list.
        if (json) {
            if (i) out += ", ";
            out += "{\"sheet\": ";
            append_json_string(out, names[i]);
            if (error) {
                out += ", \"error\": ";
                append_json_string(out, *error);
            }
            out += ", \"tables\": [";
            for (std::size_t k = 0; k < tables.size(); ++k) {
                if (k) out += ", ";
                // tables is assigned only after load_sheet succeeded, so when loading failed this
                // loop does not run and sheet is never dereferenced empty.
                append_result(out, tables[k], *sheet, sheet->trim_bounds);
            }
            out += "]}";
        } else if (error) {
            out += names[i] + ": error " + *error + "\n";
        } else {
            for (const ProcessingResult& r : tables) out += text_line(names[i], r);
        }
    }
    bar.reset();
    if (json) out += "]}\n";
    // Results are printed even when some sheets failed; the exit status is decided afterwards.
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
    // Status is 1 only when every requested sheet failed. For example, 1 failure out of 3 still
    // returns 0, and an empty sheet list returns 0.
    if (!names.empty() && failed == static_cast<int>(names.size()))
        return fail(NAME, file + ": no sheet could be read");
    return 0;
}

}  // namespace dodedir::cli
