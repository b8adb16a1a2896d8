#pragma once
// Thresholds, weights and keyword lists of the header detection.
#include <string>
#include <vector>

namespace dodedir::detection {

// Weights of the five header-boundary scores; they sum to 1.0.
struct ConsensusWeights {
    double type_transition = 0.3;
    double format_change = 0.25;
    double empty_row_above = 0.2;
    double content_uniqueness = 0.15;
    double spatial_position = 0.1;
};

struct ConfidenceThresholds {
    double high = 0.7;  // confidence >= high is HIGH
    double low = 0.3;   // confidence >= low (and below high) is MEDIUM, below it LOW
};

struct DetectionConfig {
    double entropy_high_threshold = 1.5;
    double entropy_low_threshold = 0.5;
    double numeric_ratio_threshold = 0.5;
    double top_position_percentile = 0.2;
    int min_separator_size = 2;
    int min_column_separator_size = 1;
    int max_header_rows = 10;
    int max_header_rows_absolute = 200;
    int max_row_header_cols = 5;
};

// Lower-case keywords, matched as substrings of lower-cased text.
struct HeaderKeywords {
    std::vector<std::string> financial_headers = {
        "revenue",   "sales",     "income",    "expense",  "cost",       "profit",      "loss",    "total",
        "subtotal",  "net",       "gross",     "margin",   "ebitda",     "ebit",        "assets",  "liabilities",
        "equity",    "cash",      "debt",      "capital",  "operating",  "financial",   "interest", "tax",
        "depreciation", "amortization", "inventory", "receivable", "payable", "account", "period",  "date",
        "year",      "quarter",   "month",     "fy",       "q1",         "q2",          "q3",      "q4",
        "ytd",       "mtd",       "actual",    "budget",   "forecast",   "variance",    "growth",  "yoy",
        "qoq",       "mom",       "company",   "entity",   "segment",    "region",      "product", "category",
        "description", "name",    "code",      "id",       "number",     "amount",      "value",   "balance",
        "opening",   "closing",   "movement",  "change"};
    std::vector<std::string> metadata_indicators = {
        "company", "prepared by", "date",   "currency",       "report", "period", "as of", "for the",
        "ending",  "beginning",   "fiscal year", "financial year", "fy", "usd",    "eur",   "gbp"};
    std::vector<std::string> total_indicators = {"total", "subtotal", "sum", "grand total", "net total"};
};

struct Config {
    ConsensusWeights consensus_weights;
    ConfidenceThresholds confidence_thresholds;
    DetectionConfig detection;
    HeaderKeywords keywords;
};

// The one shared default configuration.
extern const Config DEFAULT_CONFIG;

}  // namespace dodedir::detection
