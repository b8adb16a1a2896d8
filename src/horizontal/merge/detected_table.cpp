/*
 * Builds header summaries from detection results, derives the text keys that address a table's
 * source, and collects validation issues. source_key is legacy_source_key with the table index
 * appended, so both keys of a table share their "file|sheet" prefix. Both keys use only the last
 * path component, so files of the same name in two folders give the same key.
 */
#include "dodedir/horizontal/merge/detected_table.h"

namespace dodedir::hmerge {

HeaderResult HeaderResult::from_processing_result(const detection::ProcessingResult& r,
                                                  const std::string& detection_mode) {
    HeaderResult h;
    h.sheet_name = r.sheet_name;
    h.source_file = r.source_file;
    h.header_row_end = r.header_row_end;
    h.header_col_end = r.header_col_end;
    h.confidence = r.confidence;
    // Only ASCII a-z are upper-cased, so "high" becomes "HIGH" and any other bytes pass unchanged.
    std::string level = detection::to_value(r.confidence_level);
    for (char& c : level)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    h.confidence_level = std::move(level);
    h.topology_type = detection::to_value(r.topology_type);
    h.candidates = r.candidates;
    // is_double_entry and segments_merged are not taken from the result; they keep their defaults
    // of false and 0.
    h.detection_mode = detection_mode;
    return h;
}

std::string last_path_component(std::string_view path) {
    const std::size_t cut = path.find_last_of("/\\");
    return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string sheet_or_csv(const DetectedTable& t) { return t.source_sheet ? *t.source_sheet : "CSV"; }

std::string legacy_source_key(const DetectedTable& t) {
    return last_path_component(t.source_file) + "|" + sheet_or_csv(t);
}

std::string source_key(const DetectedTable& t) { return legacy_source_key(t) + "|" + std::to_string(t.table_index); }

void ValidationResult::add_error(const std::string& stage, const std::string& message,
                                 const std::optional<std::string>& sheet) {
    issues.push_back({"error", stage, sheet, message});
}

void ValidationResult::add_warning(const std::string& stage, const std::string& message,
                                   const std::optional<std::string>& sheet) {
    issues.push_back({"warning", stage, sheet, message});
}

bool ValidationResult::can_proceed() const {
    for (const ValidationIssue& i : issues)
        if (i.level == "error") return false;
    return true;
}

}  // namespace dodedir::hmerge
