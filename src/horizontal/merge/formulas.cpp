/*
 * Builds spreadsheet formula text and the cached results to store with it: column letters,
 * sheet-qualified cell references, SUM formulas over source rows, and the values that reference
 * and sum formulas evaluate to. `source_rows_formula` chains `cell_reference` into `sum_of`. When
 * the formula grows too long, it retries with runs of consecutive rows collapsed into ranges.
 * `reference_result` and `sum_result` give the values a reader shows before recalculating.
 */
#include "dodedir/horizontal/merge/formulas.h"

#include <algorithm>

namespace dodedir::hmerge {

namespace {

// Days from the workbook epoch (1899-12-30) to 1970-01-01.
constexpr double EPOCH_OFFSET_DAYS = 25569.0;
// Used to turn microsecond counts into fractions of a day, e.g. 43200e6 µs gives 0.5.
constexpr double MICROS_PER_DAY = 86400e6;

// Wraps the name in single quotes, doubles any embedded quote and appends "!", e.g. O'Neil becomes
// 'O''Neil'!.
std::string quoted_sheet(const std::string& sheet) {
    std::string out = "'";
    for (char c : sheet) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'!";
}

// "=SUM(a,b,...)+SUM(...)" over the arguments, at most 255 per SUM.
std::string sum_of(const std::vector<std::string>& args) {
    std::string out = "=";
    // With 300 arguments this gives "=SUM(255 refs)+SUM(45 refs)". An empty list yields just "=".
    for (std::size_t start = 0; start < args.size(); start += MAX_FUNCTION_ARGUMENTS) {
        if (start) out += '+';
        out += "SUM(";
        const std::size_t end = std::min(args.size(), start + MAX_FUNCTION_ARGUMENTS);
        for (std::size_t i = start; i < end; ++i) {
            if (i > start) out += ',';
            out += args[i];
        }
        out += ')';
    }
    return out;
}

}  // namespace

std::string column_letter(int column) {
    std::string out;
    // Zero-based index to bijective base-26 letters. For 26: n=27 gives 'A', then n=1 gives 'A',
    // so the result is "AA". 0 gives "A" and 25 gives "Z".
    for (int n = column + 1; n > 0; n = (n - 1) / 26) out.insert(out.begin(), static_cast<char>('A' + (n - 1) % 26));
    return out;
}

std::string cell_reference(const std::string& sheet, const std::string& letter, int row) {
    return quoted_sheet(sheet) + letter + std::to_string(row);
}

std::optional<std::string> source_rows_formula(const std::string& sheet, const std::string& letter,
                                               const std::vector<int>& rows) {
    // No rows gives no formula. One row gives a plain reference with no SUM.
    if (rows.empty()) return std::nullopt;
    if (rows.size() == 1) return "=" + cell_reference(sheet, letter, rows.front());
    std::vector<std::string> refs;
    refs.reserve(rows.size());
    for (int r : rows) refs.push_back(cell_reference(sheet, letter, r));
    std::string formula = sum_of(refs);
    if (formula.size() <= MAX_FORMULA_LENGTH) return formula;

    // The first attempt was too long, so consecutive rows are now merged into ranges.
    refs.clear();
    for (std::size_t i = 0; i < rows.size();) {
        std::size_t j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1) ++j;
        std::string ref = cell_reference(sheet, letter, rows[i]);
        if (j > i) ref += ":" + letter + std::to_string(rows[j]);
        refs.push_back(std::move(ref));
        i = j + 1;
    }
    formula = sum_of(refs);
    // If even the range form exceeds the limit, no formula is produced.
    if (formula.size() <= MAX_FORMULA_LENGTH) return formula;
    return std::nullopt;
}

// Missing cells and empty text yield 0. Booleans become the text TRUE/FALSE. Dates and times
// become day serials counted from the workbook epoch, e.g. date_days 0 gives 25569 and a 6-hour
// time gives 0.25.
CachedResult reference_result(const CellValue& v) {
    switch (v.type()) {
    case CellType::Missing: return 0.0;
    case CellType::Text:
        if (v.as_text().empty()) return 0.0;
        return std::string(v.as_text());
    case CellType::Integer:
    case CellType::Real: return v.as_number();
    case CellType::Boolean: return std::string(v.as_boolean() ? "TRUE" : "FALSE");
    case CellType::DateTime: return EPOCH_OFFSET_DAYS + static_cast<double>(v.datetime_us()) / MICROS_PER_DAY;
    case CellType::Date: return EPOCH_OFFSET_DAYS + static_cast<double>(v.date_days());
    case CellType::Time: return static_cast<double>(v.time_us()) / MICROS_PER_DAY;
    }
    // Reached only for a type value outside the listed cases.
    return 0.0;
}

double sum_result(const std::vector<CellValue>& values) {
    // Non-numeric values are skipped, and an empty list sums to 0.
    double sum = 0.0;
    for (const CellValue& v : values)
        if (v.is_number()) sum += v.as_number();
    return sum;
}

}  // namespace dodedir::hmerge
