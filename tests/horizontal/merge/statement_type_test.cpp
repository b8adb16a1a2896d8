// Statement type guesses from the words of a table, and the vote over tables.
#include <gtest/gtest.h>

#include "dodedir/horizontal/merge/statement_type.h"
#include "table_fixture.h"

using namespace dodedir;
using namespace dodedir::hmerge;
using namespace dodedir::hmerge::testing;

namespace {

// The cases show what the normalizer drops: spaces, underscores, hyphens, brackets and ampersands.
// Upper case becomes lower case, and any non-ASCII letter is removed entirely, so Chinese labels
// give "" and "ÉTAT" gives "tat". A numeric cell is normalized through its text, and the decimal
// point goes too, so 2.5 gives "25".
TEST(HeaderNormalizer, KeepsOnlyLowerCaseAsciiLettersAndDigits) {
    const std::pair<const char*, const char*> cases[] = {
        {"Period Ending", "periodending"}, {"PeriodEnding", "periodending"}, {"period_ending", "periodending"},
        {"Period-Ending", "periodending"}, {"PERIOD ENDING", "periodending"}, {"营业收入", ""},
        {"Basic EPS (USD)", "basicepsusd"}, {"SG&A 2023", "sga2023"}, {"ÉTAT", "tat"},
    };
    for (const auto& [in, want] : cases) EXPECT_EQ(HeaderNormalizer::normalize(std::string_view(in)), want) << in;
    EXPECT_EQ(HeaderNormalizer::normalize(CellValue::real(2.5)), "25");
}

// Each label goes into the "Account" column with the integer 1 beside it under "2023", so every
// table here has the same shape and differs only in its labels.
Frame labels_frame(const std::vector<std::string>& labels) {
    Rows rows;
    for (const std::string& l : labels) rows.push_back({l, 1});
    return make_frame({"Account", "2023"}, rows);
}

TEST(StatementTypeDetector, GuessesFromSignatures) {
    struct Case {
        std::vector<std::string> labels;
        std::optional<std::string> type;
        double confidence;
    };
    // Labels that normalize to "" match nothing, so the Chinese case has no type and zero
    // confidence. The third and fourth cases mix terms from two statements, and each expects one
    // winning type with an exact confidence. A change to any signature list or weight therefore
    // shows up here.
    const Case cases[] = {
        {{"营业收入", "净利润"}, std::nullopt, 0.0},
        // eight income signatures: two exactly, six by containment
        {{"Revenue", "Net income"}, "income_statement", 1.0},
        {{"Total assets", "Inventory", "Net income", "EPS"}, "income_statement", 0.4},
        {{"Accounts receivable", "Accounts payable", "Operating activities", "Investing activities"}, "cash_flow", 0.4},
        {{"Operating activities", "Investing activities", "Financing activities", "Total assets", "Current assets",
          "Fixed assets"},
         "balance_sheet", 0.8},
        {{"Cash at end of year"}, std::nullopt, 0.0},
        {{"Cash and cash equivalents at end of year", "Cash at end of year"}, std::nullopt, 0.0},
        {{"EPS", "Basic EPS (USD)"}, "income_statement", 0.4},
        {{"Basic EPS (USD)"}, std::nullopt, 0.0},
        {{"Gross profit", "Operating income", "Income tax", "Net profit", "COGS", "EBIT", "EBT", "Net sales",
          "Cost of sales", "Tax expense"},
         "income_statement", 1.0},
    };
    // front() is valid because every case has at least one label, and the first label names the
    // failing case.
    for (const Case& c : cases) {
        const StatementGuess g = StatementTypeDetector::detect_statement_type(labels_frame(c.labels));
        EXPECT_EQ(g.type, c.type) << c.labels.front();
        EXPECT_DOUBLE_EQ(g.confidence, c.confidence) << c.labels.front();
    }
}

// The column labels alone would point to a balance sheet, but the guess matches the {"Net income",
// "EPS"} income case at 0.4. So only cell values are read, and the "x" and "y" cells match
// nothing.
TEST(StatementTypeDetector, ReadsEveryCellButNotColumnLabels) {
    const Frame values_only = make_frame({"Total assets", "Current assets"}, {{"x", "Net income"}, {"y", "EPS"}});
    const StatementGuess g = StatementTypeDetector::detect_statement_type(values_only);
    EXPECT_EQ(g.type, "income_statement");
    EXPECT_DOUBLE_EQ(g.confidence, 0.4);
}

// Confidences add up per type. {cash, balance} gives 0.6 against 0.8, so balance wins. {cash,
// cash, balance} gives 1.2 against 0.8, so cash wins. A table with no type adds nothing, so
// all-weak or empty input gives nullopt. With 0.4 against 0.4 the type of the first table wins, so
// swapping the order swaps the result.
TEST(StatementTypeVote, AddsConfidencesAndBreaksTiesByFirstVote) {
    // Only the frame is set; every other DetectedTable field keeps its default.
    auto table = [](const std::vector<std::string>& labels) {
        DetectedTable t;
        t.dataframe = labels_frame(labels);
        return t;
    };
    const DetectedTable balance = table({"Total assets", "Current assets", "Fixed assets"});  // 0.8 (with non-current)
    const DetectedTable cash = table({"Operating activities", "Investing activities", "Financing activities"});  // 0.6
    const DetectedTable weak = table({"Cash at end of year"});
    EXPECT_EQ(vote_statement_type({cash, balance}), "balance_sheet");
    EXPECT_EQ(vote_statement_type({cash, cash, balance}), "cash_flow");
    EXPECT_EQ(vote_statement_type({weak, weak}), std::nullopt);
    EXPECT_EQ(vote_statement_type({}), std::nullopt);
    const DetectedTable income = table({"Net income", "EPS"});  // 0.4
    const DetectedTable cash_small = table({"Operating activities", "Investing activities"});  // 0.4
    EXPECT_EQ(vote_statement_type({cash_small, income}), "cash_flow");
    EXPECT_EQ(vote_statement_type({income, cash_small}), "income_statement");
}

}  // namespace
