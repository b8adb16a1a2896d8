/*
 * Suggests one spelling for each column header by grouping headers whose levels match once case,
 * spaces and ASCII punctuation are dropped, and gives a fixed text for follow-up chat.
 * suggest_mapping reads the prompt's lists and turns each header into per-level keys and a trimmed
 * spelling. It counts in how many lists each spelling of a key appears, then maps every distinct
 * original header to the most common spelling of its key. Headers with several levels are split on
 * "|" and matched level by level.
 */
#include "dodedir/service/mapping_suggestion.h"

#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace dodedir::service {
namespace {

constexpr std::string_view BLANKS = " \t\r\n\f\v";

// Returns an empty view when the text is all blanks; otherwise cuts leading and trailing blanks,
// so "  Net income \n" gives "Net income".
std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(BLANKS);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(BLANKS) - first + 1);
}

// Always returns at least one level: "" gives one empty level and "a|" gives "a" and "". The last
// find returns npos, and substr(0, npos) takes the rest.
std::vector<std::string_view> split_levels(std::string_view header) {
    std::vector<std::string_view> levels;
    while (true) {
        const auto bar = header.find('|');
        levels.push_back(header.substr(0, bar));
        if (bar == std::string_view::npos) return levels;
        header.remove_prefix(bar + 1);
    }
}

// A level without case, spaces or ASCII punctuation; a level that is nothing but those
// keeps its text, so that "-" and "/" stay apart.
std::string level_key(std::string_view level) {
    std::string key;
    for (const char c : level) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up are kept unchanged, so non-ASCII letters match only in their exact
        // byte form. Example: "Net-Income" and "net income" both become "netincome".
        if (u >= 0x80 || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')) {
            key += c;
        } else if (c >= 'A' && c <= 'Z') {
            key += static_cast<char>(c - 'A' + 'a');
        }
    }
    return key.empty() ? std::string(level) : key;
}

struct Header {
    std::string original;
    std::vector<std::string> key;
    std::string spelling;  // levels trimmed, joined by "|"
};

// Nothing for an empty header or one with an empty level: no suggestion could apply to it.
std::optional<Header> read_header(const std::string& original) {
    // Example: "Assets | Cash " gives the levels "Assets" and "Cash", the key {"assets","cash"}
    // and the spelling "Assets|Cash".
    Header header{original, {}, {}};
    for (const auto level : split_levels(original)) {
        const auto trimmed = trim(level);
        if (trimmed.empty()) return std::nullopt;
        header.key.push_back(level_key(trimmed));
        if (!header.spelling.empty()) header.spelling += '|';
        header.spelling += trimmed;
    }
    return header;
}

}  // namespace

nlohmann::ordered_json suggest_mapping(const nlohmann::json& prompt) {
    if (!prompt.is_array()) throw std::invalid_argument("the prompt must be a list of lists of texts");
    std::vector<Header> headers;
    std::map<std::string, bool> seen;
    // spelling counts per key: in how many lists each spelling occurs
    std::map<std::vector<std::string>, std::map<std::string, int>> spellings;
    for (const auto& list : prompt) {
        if (!list.is_array()) throw std::invalid_argument("the prompt must be a list of lists of texts");
        std::map<std::string, bool> in_this_list;
        for (const auto& item : list) {
            if (!item.is_string()) throw std::invalid_argument("the prompt must be a list of lists of texts");
            auto header = read_header(item.get<std::string>());
            if (!header) continue;
            // Counting by spelling per list means a spelling repeated within one list counts once.
            // Equal spellings always have equal keys, since the key is built from the same trimmed
            // levels.
            if (!in_this_list[header->spelling]) {
                in_this_list[header->spelling] = true;
                ++spellings[header->key][header->spelling];
            }
            // Headers are kept once per exact original text, in order of first appearance, and the
            // ordered answer keeps that order.
            if (!seen[header->original]) {
                seen[header->original] = true;
                headers.push_back(std::move(*header));
            }
        }
    }
    nlohmann::ordered_json answer = nlohmann::ordered_json::object();
    for (const auto& header : headers) {
        const std::string* best = nullptr;
        int best_count = 0;
        for (const auto& [spelling, count] : spellings[header.key]) {  // ascending text: first wins a tie
            if (count > best_count) {
                best = &spelling;
                best_count = count;
            }
        }
        // best is always set, because the header's own spelling was counted at least once under
        // its key. Example: the lists ["Net income"], ["net income"] and ["Net income"] give "Net
        // income" 2 and "net income" 1, so both originals map to "Net income".
        answer[header.original] = *best;
    }
    return answer;
}

// The fixed answer given when a mapping request is not a new chat.
std::string chat_reply() {
    return "This local service suggests names by matching headers that differ only in letter case, spacing or "
           "punctuation; it does not hold conversations. Edit the suggestions in the mapping tool.";
}

}  // namespace dodedir::service
