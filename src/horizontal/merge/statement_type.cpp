/*
 * Guesses whether a table is an income statement, a cash flow statement or a balance sheet, and
 * picks one type for a set of tables by vote. Both the fixed keyword lists and the cell texts are
 * reduced by HeaderNormalizer::normalize to lowercase letters and digits, so they compare in one
 * form. detect_statement_type counts how many keywords of each list appear in a frame and keeps
 * the list with the most hits. vote_statement_type adds up the confidences of those guesses across
 * the tables.
 */
#include "dodedir/horizontal/merge/statement_type.h"

#include <algorithm>
#include <unordered_set>

#include "dodedir/horizontal/detection/py_text.h"

namespace dodedir::hmerge {

namespace {

// Entries are normalized before matching, so their spaces and punctuation do not count: "sg&a" is
// matched as "sga" and "r&d" as "rd".
const std::vector<std::string_view> INCOME_SIGNATURES = {
    "total revenue", "revenue", "revenues", "total revenues", "net sales", "gross sales", "sales revenue",
    "service revenue", "cost of revenue", "cost of goods sold", "cogs", "cost of sales", "gross profit",
    "gross margin", "gross income", "operating income", "operating profit", "income from operations", "ebit",
    "earnings before interest", "earnings before tax", "ebt", "income tax", "tax expense", "provision for taxes",
    "net income", "net profit", "net earnings", "profit for the period", "earnings per share", "eps", "basic eps",
    "diluted eps", "selling general", "sg&a", "research and development", "r&d", "operating expenses",
    "total expenses"};

const std::vector<std::string_view> CASH_FLOW_SIGNATURES = {
    "cash from operating", "operating activities", "cash flow from operations", "cash from investing",
    "investing activities", "cash from financing", "financing activities", "net change in cash",
    "cash at beginning", "cash at end", "depreciation and amortization"};

const std::vector<std::string_view> BALANCE_SIGNATURES = {
    "total assets", "current assets", "non-current assets", "fixed assets", "total liabilities",
    "current liabilities", "long-term liabilities", "shareholders equity", "stockholders equity",
    "retained earnings", "accounts receivable", "accounts payable", "inventory", "property plant equipment", "ppe"};

// Signatures of one list found among the texts; each counts once.
int count_signatures(const std::vector<std::string_view>& signatures, const std::unordered_set<std::string>& texts,
                     const std::vector<const std::string*>& long_texts) {
    int found = 0;
    for (std::string_view raw : signatures) {
        // Each keyword is normalized on every call, so "cost of revenue" is compared as
        // "costofrevenue".
        const std::string sig = HeaderNormalizer::normalize(raw);
        // An exact match is tried first. Substring matching is tried only for normalized keywords
        // longer than five characters, so short ones such as "eps", "cogs" or "ppe" must equal a
        // whole cell text.
        bool hit = texts.count(sig) > 0;
        if (!hit && sig.size() > 5) {
            hit = std::any_of(long_texts.begin(), long_texts.end(), [&](const std::string* t) {
                // Containment is tested both ways. A cell reading "Operating" (normalized to
                // "operating", 9 characters) lies inside "cashfromoperating" and counts for that
                // keyword. A keyword counts at most once, however many cells hit it.
                return t->find(sig) != std::string::npos || sig.find(*t) != std::string::npos;
            });
        }
        if (hit) ++found;
    }
    return found;
}

}  // namespace

std::string HeaderNormalizer::normalize(std::string_view text) {
    // Only ASCII a-z and 0-9 survive the lowercasing. Every other byte, including non-ASCII
    // letters, is dropped, so "Net Income (Loss)" becomes "netincomeloss", and text with none of
    // these characters becomes empty.
    const std::string lower = detection::py_lower(text);
    std::string out;
    out.reserve(lower.size());
    for (char c : lower)
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) out += c;
    return out;
}

std::string HeaderNormalizer::normalize(const CellValue& value) {
    // Non-text values are matched through their text form.
    return value.is_text() ? normalize(value.as_text()) : normalize(to_text(value));
}

StatementGuess StatementTypeDetector::detect_statement_type(const Frame& frame) {
    std::unordered_set<std::string> texts;
    // The set keeps each distinct normalized text once, so a label repeated across rows adds no
    // extra hits.
    for (const CellValue& v : frame.cells())
        if (!v.is_missing()) texts.insert(HeaderNormalizer::normalize(v));
    // The pointers into the set stay valid because the set is not changed after this point. Only
    // texts longer than five characters take part in the substring test.
    std::vector<const std::string*> long_texts;
    for (const std::string& t : texts)
        if (t.size() > 5) long_texts.push_back(&t);

    const int income = count_signatures(INCOME_SIGNATURES, texts, long_texts);
    const int cash = count_signatures(CASH_FLOW_SIGNATURES, texts, long_texts);
    const int balance = count_signatures(BALANCE_SIGNATURES, texts, long_texts);
    // Fewer than two hits in every list gives a default guess with no type, which
    // vote_statement_type skips.
    if (std::max({income, cash, balance}) < 2) return {};

    StatementGuess g;
    int count = 0;
    // Ties favour the income statement, then cash flow over balance sheet. For example, income 3,
    // cash 3 and balance 1 give "income_statement".
    if (income >= cash && income >= balance) {
        g.type = "income_statement";
        count = income;
    } else if (cash >= balance) {
        g.type = "cash_flow";
        count = cash;
    } else {
        g.type = "balance_sheet";
        count = balance;
    }
    // Confidence grows by 0.2 per hit and is capped at 1.0: 2 hits give 0.4, and 5 or more give
    // 1.0.
    g.confidence = std::min(1.0, count / 5.0);
    return g;
}

std::optional<std::string> vote_statement_type(const std::vector<DetectedTable>& tables) {
    std::vector<std::pair<std::string, double>> scores;  // in order of first vote
    for (const DetectedTable& t : tables) {
        // Tables without rows cast no vote.
        if (t.dataframe.rows() == 0) continue;
        const StatementGuess g = StatementTypeDetector::detect_statement_type(t.dataframe);
        // Two hits give exactly 0.4, which passes this check, so every typed guess from
        // detect_statement_type is counted.
        if (!g.type || g.confidence < 0.4) continue;
        auto it = std::find_if(scores.begin(), scores.end(), [&](const auto& s) { return s.first == *g.type; });
        if (it == scores.end())
            scores.emplace_back(*g.type, g.confidence);
        else
            it->second += g.confidence;
    }
    if (scores.empty()) return std::nullopt;
    auto best = scores.begin();
    // Because the comparison is strict, a tie keeps the type that was voted for first.
    for (auto it = scores.begin(); it != scores.end(); ++it)
        if (it->second > best->second) best = it;
    return best->first;
}

}  // namespace dodedir::hmerge
