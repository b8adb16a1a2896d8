/*
 * Text helpers for row labels. One spots sign-off footers by keyword, one makes repeated labels
 * distinct with numeric suffixes, and one turns a label cell into trimmed text.
 */
#include "dodedir/horizontal/merge/labels.h"

#include <unordered_map>
#include <unordered_set>

#include "dodedir/horizontal/detection/py_text.h"

namespace dodedir::hmerge {

// Matches case-insensitively as a substring, so any label containing a keyword counts as a footer.
bool is_footer_label(std::string_view label) {
    static const char* const KEYWORDS[] = {"制表人", "审核人", "负责人", "prepared by", "approved by", "reviewed by"};
    const std::string lower = detection::py_lower(label);
    for (const char* k : KEYWORDS)
        if (lower.find(k) != std::string::npos) return true;
    return false;
}

// The first occurrence keeps its name. A later repeat gets "_k", with k starting at its occurrence
// count and skipping names already used. ["a","a","a_2"] gives a, a_3, a_2. Empty labels pass
// through unchanged.
std::vector<std::string> unique_suffix_list(const std::vector<std::string>& labels) {
    std::unordered_set<std::string> taken(labels.begin(), labels.end());
    std::unordered_map<std::string, int> seen;
    std::vector<std::string> out;
    out.reserve(labels.size());
    for (const std::string& label : labels) {
        if (label.empty()) {
            out.push_back(label);
            continue;
        }
        int& count = seen[label];
        ++count;
        if (count == 1) {
            out.push_back(label);
            continue;
        }
        for (int k = count;; ++k) {
            std::string candidate = label + "_" + std::to_string(k);
            if (taken.insert(candidate).second) {
                out.push_back(std::move(candidate));
                break;
            }
        }
    }
    return out;
}

std::optional<std::string> row_label_text(const CellValue& v) {
    // Missing cells have no label. Other values are converted to text and trimmed, so a number
    // cell still yields a label.
    if (v.is_missing()) return std::nullopt;
    if (v.is_text()) return std::string(detection::py_strip(v.as_text()));
    return std::string(detection::py_strip(to_text(v)));
}

}  // namespace dodedir::hmerge
