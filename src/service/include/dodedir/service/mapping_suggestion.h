#pragma once
// The answers of the AI mapping endpoint: a plain, deterministic suggestion instead of a
// language model, so the program's mapping dialog can be used end to end.
#include <string>

#include <nlohmann/json.hpp>

namespace dodedir::service {

// prompt: a list of lists of column header texts ("A|B" for two levels). Headers that
// differ only in letter case, spacing or punctuation within each level are one column;
// each is mapped to the spelling used most often (ties: the smallest text), with every
// level trimmed. Every non-empty header appears once as a key, in first-seen order.
// Throws std::invalid_argument when prompt is not a list of lists of texts.
nlohmann::ordered_json suggest_mapping(const nlohmann::json& prompt);

// The answer to every chat message.
std::string chat_reply();

}  // namespace dodedir::service
