/*
 * Turns merged tables into sheet names a workbook accepts and pairs each name with its table.
 * copied_sheet_names cleans each candidate name, then checks it against a set of lower-cased names
 * already used, which starts with the reserved merged sheet's name; on a clash it tries numbered
 * suffixes until one is free. export_sheet_list runs it with the default reserved name and pairs
 * the names with the tables' addresses, so the tables vector must not move or be resized while the
 * list is in use.
 */
#include "dodedir/horizontal/merge/copied_sheets.h"

#include <unordered_set>

#include "dodedir/horizontal/detection/py_text.h"

namespace dodedir::hmerge {

namespace {

constexpr std::size_t MAX_NAME = 31;

std::string clean_name(std::string_view raw) {
    std::string out;
    // The cut to 31 characters happens before characters are removed, so a dropped '?' or '*'
    // leaves the name shorter than 31 instead of letting later characters in.
    for (char c : detection::code_point_prefix(raw, MAX_NAME)) {
        if (c == '/' || c == ':' || c == '\\') {
            out += '_';
        } else if (c != '?' && c != '*' && c != '[' && c != ']') {
            out += c;
        }
    }
    const std::size_t first = out.find_first_not_of('\'');
    if (first == std::string::npos) return {};
    return out.substr(first, out.find_last_not_of('\'') - first + 1);
}

}  // namespace

std::vector<std::string> copied_sheet_names(const std::vector<const DetectedTable*>& tables,
                                            const std::string& reserved) {
    std::unordered_set<std::string> taken{detection::py_lower(reserved)};
    std::vector<std::string> out;
    out.reserve(tables.size());
    for (std::size_t i = 0; i < tables.size(); ++i) {
        const DetectedTable& t = *tables[i];
        std::string name = clean_name(t.company_hint ? *t.company_hint : t.source_file + "_" + sheet_or_csv(t));
        if (name.empty()) name = "Table " + std::to_string(i + 1);
        if (!taken.insert(detection::py_lower(name)).second) {
            for (int n = 1;; ++n) {
                const std::string suffix = "_" + std::to_string(n);
                // The base is cut again so that base and suffix together stay within 31: a
                // 31-character base with "_1" keeps only its first 29 characters.
                std::string candidate = std::string(detection::code_point_prefix(name, MAX_NAME - suffix.size())) + suffix;
                if (taken.insert(detection::py_lower(candidate)).second) {
                    name = std::move(candidate);
                    break;
                }
            }
        }
        out.push_back(std::move(name));
    }
    return out;
}

SheetInfo export_sheet_list(const std::vector<DetectedTable>& tables) {
    std::vector<const DetectedTable*> pointers;
    for (const DetectedTable& t : tables) pointers.push_back(&t);
    const std::vector<std::string> names = copied_sheet_names(pointers);
    SheetInfo out;
    for (std::size_t i = 0; i < tables.size(); ++i) out.push_back({names[i], &tables[i]});
    return out;
}

}  // namespace dodedir::hmerge
