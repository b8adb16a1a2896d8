#pragma once
// Guessing from the words of a table whether it is an income statement, a
// cash flow statement or a balance sheet, and the text normalization it uses.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dodedir/core/frame.h"
#include "dodedir/horizontal/merge/detected_table.h"

namespace dodedir::hmerge {

class HeaderNormalizer {
public:
    // Lower-cased, with everything but the ASCII letters a-z and digits 0-9
    // removed: "Period-Ending" and "PERIOD ENDING" both give "periodending".
    static std::string normalize(std::string_view text);
    static std::string normalize(const CellValue& value);
};

// "income_statement", "cash_flow", "balance_sheet" (the template category keys).
struct StatementGuess {
    std::optional<std::string> type;
    double confidence = 0.0;
};

class StatementTypeDetector {
public:
    static StatementGuess detect_statement_type(const Frame& frame);
};

// The type voted for by the tables (each guess of confidence 0.4 or more adds
// its confidence to its type); on equal scores the type voted for first wins.
std::optional<std::string> vote_statement_type(const std::vector<DetectedTable>& tables);

}  // namespace dodedir::hmerge
