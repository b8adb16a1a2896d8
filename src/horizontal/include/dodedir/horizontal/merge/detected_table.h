#pragma once
// The record every step of the side-by-side merge works on: one table of one
// sheet, cut down to a label column ("Account") and value columns, plus the
// small records around it (header summary, merge settings, validation issues).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dodedir/core/frame.h"
#include "dodedir/horizontal/detection/pipeline.h"

namespace dodedir::hmerge {

// Header detection summary a table may carry.
struct HeaderResult {
    std::string sheet_name;
    std::string source_file;
    int header_row_end = 0;
    int header_col_end = 0;
    double confidence = 0.0;
    std::string confidence_level;  // "HIGH", "MEDIUM" or "LOW"
    std::string topology_type;
    std::vector<detection::DetectionCandidate> candidates;
    std::string detection_mode = "auto";
    bool is_double_entry = false;
    int segments_merged = 0;

    static HeaderResult from_processing_result(const detection::ProcessingResult& r,
                                               const std::string& detection_mode = "auto");
};

// One table ready to be placed beside others. Column 0 of the frame holds the
// trimmed, unique, non-empty row labels; columns 1..n the values; column
// labels are unique texts; empty cells hold empty text.
struct DetectedTable {
    Frame dataframe;
    std::string source_file;                  // file name without folder
    std::optional<std::string> source_sheet;  // none for a source without sheets ("CSV")
    int table_index = 0;                      // segment index within the sheet, from 0
    std::optional<std::string> company_hint;
    std::optional<HeaderResult> header_result;
    std::optional<std::string> display_name;
};

// The last component of a path ("a/b/q.xlsx" -> "q.xlsx").
std::string last_path_component(std::string_view path);
// The sheet name, or "CSV" for a source without sheets.
std::string sheet_or_csv(const DetectedTable& t);

// "file|sheet|index": how period mappings address a table.
std::string source_key(const DetectedTable& t);
// The older "file|sheet" form, still honoured when looking mappings up.
std::string legacy_source_key(const DetectedTable& t);

// Source row label -> output row label. An entry with an empty output label counts as none.
using RowMapping = std::unordered_map<std::string, std::string>;

struct OutputTemplate;  // the output template model comes with the template engine

struct MergeOptions {
    RowMapping row_mapping;
    std::map<std::string, std::string> column_mappings;                   // header text -> period
    std::map<std::string, std::map<int, std::string>> column_mappings_by_source;  // source_key -> offset -> period
    std::vector<std::string> period_order;
    std::string group_by = "source";  // "source" or "column"
    std::shared_ptr<const OutputTemplate> output_template;
    bool include_unmapped = false;
};

struct ValidationIssue {
    std::string level;  // "error" or "warning"
    std::string stage;
    std::optional<std::string> sheet;
    std::string message;
};

struct ValidationResult {
    std::vector<ValidationIssue> issues;

    void add_error(const std::string& stage, const std::string& message,
                   const std::optional<std::string>& sheet = std::nullopt);
    void add_warning(const std::string& stage, const std::string& message,
                     const std::optional<std::string>& sheet = std::nullopt);
    bool can_proceed() const;
};

}  // namespace dodedir::hmerge
