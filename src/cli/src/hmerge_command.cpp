// dodedir hmerge FILE[:SHEET]... [--mapping FILE.json] [--template NAME]
//   [--group-by-period] -o OUTPUT.xlsx|.csv
// The side-by-side merge without the wizard: detect every named sheet (every
// sheet of a file named without one), build the tables, merge them (every
// label when no mapping is given) and save the workbook or the CSV file.
#include <algorithm>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "dodedir/cli/commands.h"
#include "dodedir/cli/progress.h"
#include "dodedir/horizontal/detection/sheet_loader.h"
#include "dodedir/horizontal/merge/copied_sheets.h"
#include "dodedir/horizontal/merge/horizontal_merge.h"
#include "dodedir/horizontal/merge/mapping_file.h"
#include "dodedir/horizontal/merge/period_grouping.h"
#include "dodedir/horizontal/merge/sheet_records.h"
#include "dodedir/horizontal/merge/workbook_writer.h"

namespace dodedir::cli {
namespace {

namespace fs = std::filesystem;
using namespace dodedir::hmerge;
// Prefix of every error passed to fail and of the skipped-sheet warnings.
const char* const NAME = "hmerge";

// One workbook argument: the file and, when FILE:SHEET was given, the one sheet to read from it.
struct Source {
    std::string path;
    std::optional<std::string> sheet;  // none: every sheet
};

// Options after parsing. A repeated option keeps its last value, while sources accumulate in
// argument order.
struct HmergeArgs {
    std::vector<Source> sources;
    std::optional<std::string> mapping;
    std::optional<std::string> template_name;
    bool group_by_period = false;
    std::string output;
};

// "FILE" or "FILE:SHEET" (a sheet name never holds a colon, so the last one splits).
std::optional<Source> parse_source(const std::string& arg) {
    // A path that already names a file is taken whole, so a file name holding a colon still works.
    // Only otherwise is the last colon tried as a split: "data/book.xlsx:Q1" gives file
    // "data/book.xlsx" and sheet "Q1".
    if (fs::is_regular_file(arg)) return Source{arg, std::nullopt};
    const std::size_t colon = arg.rfind(':');
    // A colon at position 0 would leave an empty file name, and the part before the colon must
    // itself be a file. Either failure makes the argument unknown.
    if (colon == std::string::npos || colon == 0 || !fs::is_regular_file(arg.substr(0, colon))) return std::nullopt;
    return Source{arg.substr(0, colon), arg.substr(colon + 1)};
}

// Gives the extension with its dot, lower-cased: "OUT.XLSX" gives ".xlsx", and a name without an
// extension gives an empty text.
std::string lower_extension(const std::string& path) {
    std::string ext = fs::path(path).extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

// Fills args; returns an error text or nothing.
std::optional<std::string> parse_args(const std::vector<std::string>& args, HmergeArgs& out) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Consumes the next argument by advancing i, so the loop does not read it again as a
        // source. Gives nothing when the option is the last argument.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (a == "--mapping") {
            if (!(out.mapping = value())) return "--mapping needs a JSON file";
        } else if (a == "--template") {
            if (!(out.template_name = value())) return "--template needs a template name";
        } else if (a == "--group-by-period") {
            out.group_by_period = true;
        } else if (a == "-o" || a == "--output") {
            const auto o = value();
            if (!o) return "-o needs an output file";
            out.output = *o;
        } else if (a.size() > 1 && a[0] == '-') {
            return "unknown option " + a;
        } else {
            const std::optional<Source> s = parse_source(a);
            if (!s) return "no such file: " + a;
            out.sources.push_back(*s);
        }
    }
    // These checks run after the loop, so options and sources may come in any order.
    if (out.sources.empty()) return "give at least one workbook (FILE or FILE:SHEET)";
    if (out.output.empty()) return "give the output file with -o OUTPUT.xlsx or -o OUTPUT.csv";
    const std::string ext = lower_extension(out.output);
    if (ext != ".xlsx" && ext != ".csv") return "the output must be an .xlsx or a .csv file: " + out.output;
    return std::nullopt;
}

struct SheetToDetect {
    std::string path, sheet, name;
};

// Every (file, sheet) to detect, in argument order, files named relative to their common folder.
std::vector<SheetToDetect> sheets_to_detect(const std::vector<Source>& sources) {
    // Keeps only distinct files, in first-seen order. A file named twice therefore gets one
    // display name, and the common folder is worked out once per file.
    std::vector<std::string> paths;
    for (const Source& s : sources)
        if (std::find(paths.begin(), paths.end(), s.path) == paths.end()) paths.push_back(s.path);
    const std::vector<std::string> names = names_below_common_folder(paths);
    std::vector<SheetToDetect> out;
    for (const Source& s : sources) {
        // The file's position in paths picks its name. Every source path was added to paths above,
        // so find always succeeds.
        const std::string& name = names[static_cast<std::size_t>(std::find(paths.begin(), paths.end(), s.path) - paths.begin())];
        // Without a sheet, the file's own sheet list is read, so all its sheets are detected.
        const std::vector<std::string> sheets = s.sheet ? std::vector<std::string>{*s.sheet} : detection::sheet_names(s.path);
        for (const std::string& sheet : sheets) out.push_back({s.path, sheet, name});
    }
    return out;
}

}  // namespace

// Parses the arguments, detects each sheet with a progress bar and drops undetectable sheets. It
// then builds and merges the tables and writes CSV or xlsx. Returns 0 on success and the result of
// fail otherwise.
int hmerge_command(const std::vector<std::string>& args) {
    HmergeArgs a;
    if (const auto error = parse_args(args, a)) return fail(NAME, *error);
    // The parser accepts the option, but it is refused here before any file is read.
    if (a.template_name) return fail(NAME, "templates are not available yet");
    // No --mapping gives an empty mapping, which further down turns on the keeping of every label.
    const RowMapping mapping = a.mapping ? read_row_mapping(*a.mapping) : RowMapping{};

    const std::vector<SheetToDetect> sheets = sheets_to_detect(a.sources);
    SheetRecords records;
    DetectionResults results;
    SheetDataCache cache;
    {
        Progress bar;
        for (std::size_t i = 0; i < sheets.size(); ++i) {
            const SheetToDetect& s = sheets[i];
            bar.step(static_cast<int>(i + 1), static_cast<int>(sheets.size()), s.name + " - " + s.sheet);
            SheetDetection d = detect_sheet(s.path, s.sheet, s.name);
            // The per-sheet records, results and cache are merged into the shared ones that
            // build_tables reads.
            records.merge(std::move(d.records));
            results.merge(std::move(d.results));
            cache.merge(d.cache);
        }
    }
    // Sheets the detection could not read are left out and named.
    SheetRecords usable;
    for (const auto& [key, rec] : records.entries()) {
        // Undetectable sheets are reported with their reason, or "no table found" when none is
        // recorded, and are left out of usable.
        if (rec.detection_status == "undetectable") {
            std::cerr << "dodedir " << NAME << ": skipped " << key << ": "
                      << rec.undetectable_reason.value_or("no table found") << '\n';
            continue;
        }
        usable.set(key, rec);
    }
    const std::vector<DetectedTable> tables = build_tables(usable, results, &cache);
    if (tables.empty()) return fail(NAME, "no table was found in the named sheets");

    const SheetInfo sheet_info = export_sheet_list(tables);
    const bool include_unmapped = mapping.empty();
    // Grouping by period merges from the exported sheet list; the plain merge works on the tables
    // directly.
    const std::optional<Frame> merged =
        a.group_by_period ? build_merged_dataframe_grouped_by_column(sheet_info, mapping, {}, {}, {})
                          : merge_horizontally(tables, mapping, include_unmapped);
    if (!merged || merged->empty())
        return fail(NAME, "no data rows were found after applying the mapping");

    // A CSV output writes the merged frame as it is. Both xlsx branches write again from
    // sheet_info and the mapping rather than from merged.
    if (lower_extension(a.output) == ".csv") {
        write_merged_csv(a.output, *merged);
    } else if (a.group_by_period) {
        write_merged_sheet_grouped_by_column_no_template(a.output, sheet_info, mapping, {}, {}, {});
    } else {
        SourceLayoutOptions options;
        options.include_unmapped = include_unmapped;
        write_excel_with_formulas_clean(a.output, sheet_info, mapping, options);
    }
    // The counts leave out METADATA_ROW_COUNT rows and one column of the merged frame.
    std::cerr << "merged " << tables.size() << " tables of " << sheets.size() << " sheets: "
              << merged->rows() - METADATA_ROW_COUNT << " rows, " << merged->cols() - 1 << " value columns -> "
              << a.output << '\n';
    return 0;
}

}  // namespace dodedir::cli
