/*
 * Decides whether a cell is empty or looks like a date, and converts spreadsheet serial numbers
 * and day-month-year phrases into ISO dates. is_date_text recognizes text dates through a chain of
 * checks. Each pattern is compiled once, as a function-local static, on first use.
 * identify_cell_type calls is_empty_cell before is_date_cell.
 */
#include "dodedir/horizontal/detection/cell_predicates.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "dodedir/horizontal/detection/pattern.h"
#include "dodedir/horizontal/detection/py_text.h"

namespace dodedir::detection {

namespace {

constexpr std::int64_t DAYS_1970_FROM_1899_12_30 = SERIAL_DATE_MIN;

bool in_serial_range(double x) { return x >= SERIAL_DATE_MIN && x <= SERIAL_DATE_MAX; }

const Pattern& year_pattern() {
    static const Pattern p(R"(^\d{4}$)");
    return p;
}
const Pattern& year_note_pattern() {
    // Matches a four-digit year followed by a parenthetical note, such as 2021 (restated).
    static const Pattern p(R"(^\d{4}\s*\([^)]*\)\s*$)");
    return p;
}

// Fiscal periods and written dates, each anchored on the whole trimmed text.
const Pattern& period_or_date_pattern() {
    // The forms are joined into one alternation, each in a non-capturing group. Because each form
    // keeps its own anchors, matches() succeeds only when the whole text fits one form.
    static const char* const forms[] = {
        // fiscal periods
        R"(^fiscal\s*year$)", R"(^fy\s*\d{2,4}$)", R"(^ttm\s*fy\s*\d{2,4}$)", R"(^ltm\s*fy\s*\d{2,4}$)",
        R"(^ytd\s*\d{2,4}$)", R"(^\d{4}\s*[-–]\s*\d{4}$)", R"(^[qQ][1-4]\s*\d{2,4}$)", R"(^[1-4][qQ]\s*\d{2,4}$)",
        R"(^\d{2,4}\s*[qQ][1-4]$)", R"(^[hH][1-2]\s*\d{2,4}$)", R"(^[1-2][hH]\s*\d{2,4}$)",
        // dates
        R"(^\d{4}[-/]\d{2}[-/]\d{2}$)", R"(^\d{2}[-/]\d{2}[-/]\d{4}$)", R"(^\d{1,2}-[a-zA-Z]{3}-\d{2}$)",
        R"(^\d{1,2}\s+[a-zA-Z]{3}\s+\d{2}$)", R"(^\d{1,2}\s+[a-zA-Z]{3,9}\s+\d{4}$)",
        R"(^[a-zA-Z]{3,9}\s+\d{1,2},\s*\d{4}$)", R"(^\d{1,2}-[a-zA-Z]{3}-\d{4}$)", R"(^\d{1,2}/[a-zA-Z]{3}/\d{4}$)",
        R"(^\d{1,2}\s*[a-zA-Z]{3}\s*\d{4}$)", R"(^[a-zA-Z]{3,9}\s+\d{1,2}\s+\d{4}$)",
        R"(^\d{4}[./-]\d{1,2}[./-]\d{1,2}$)", R"(^\d{1,2}[./-]\d{1,2}[./-]\d{2,4}$)",
    };
    static const Pattern p([] {
        std::string all;
        for (const char* f : forms) {
            if (!all.empty()) all += '|';
            all += "(?:";
            all += f;
            all += ')';
        }
        return all;
    }());
    return p;
}

const Pattern& fiscal_year_pattern() {
    static const Pattern p(R"(^fiscal\s*year$)");
    return p;
}

const Pattern& phrase_pattern() {
    static const Pattern p(R"(\b(\d{1,2})\s+([A-Za-z]{3,9})\s+(\d{4})\b)");
    return p;
}

// Accepts a full month name or its first three letters in any case and returns 1 to 12, or 0
// otherwise, so Sept gives 0.
int month_number(std::string_view name) {
    static const std::array<const char*, 12> full = {"january", "february", "march",     "april",   "may",      "june",
                                                     "july",    "august",   "september", "october", "november", "december"};
    const std::string lower = py_lower(name);
    for (std::size_t i = 0; i < full.size(); ++i) {
        const std::string_view f = full[i];
        if (lower == f || lower == f.substr(0, 3)) return static_cast<int>(i) + 1;
    }
    return 0;
}

bool leap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int days_in_month(std::int64_t y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && leap(y) ? 29 : days[m - 1];
}

// The first day-month-year phrase of the flattened text, when it is a real date.
std::optional<std::string> phrase_date(std::string_view flat) {
    // Only the first match is tried, so an invalid first phrase hides a valid later one. Period
    // ended 31 March 2023 gives 2023-03-31, while 31 Feb 2024 gives nothing because February 2024
    // has 29 days.
    const auto m = phrase_pattern().search(flat);
    if (!m) return std::nullopt;
    const auto day = decimal_value((*m)[1]);
    const int month = month_number((*m)[2]);
    const auto year = decimal_value((*m)[3]);
    if (!day || !year || month == 0) return std::nullopt;
    if (*year < 1 || *day < 1 || *day > days_in_month(*year, month)) return std::nullopt;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", static_cast<int>(*year), month, static_cast<int>(*day));
    return std::string(buf);
}

bool year_in_range(std::optional<std::int64_t> y) { return y && *y >= 1900 && *y <= 2100; }

// Texts of ASCII without a digit can only be the fiscal-year form.
bool may_hold_digits(std::string_view s) {
    // Any byte of 0x80 or above sends the text through the full checks, since non-ASCII text such
    // as the en dash form can still match.
    for (char ch : s) {
        const auto b = static_cast<std::uint8_t>(ch);
        if (b >= 0x80 || (ch >= '0' && ch <= '9')) return true;
    }
    return false;
}

bool is_date_text(std::string_view raw) {
    const std::string_view s = py_strip(raw);
    if (s.empty()) return false;
    // Checks run from cheapest to broadest. 2023 passes as a year in range, 1850 fails every form
    // and the phrase search, and 2021 (restated) takes its year from the first four code points.
    if (!may_hold_digits(s)) return fiscal_year_pattern().matches(s);
    if (year_pattern().matches(s) && year_in_range(decimal_value(s))) return true;
    if (year_note_pattern().matches(s) && year_in_range(decimal_value(code_point_prefix(s, 4)))) return true;
    if (period_or_date_pattern().matches(s)) return true;
    return phrase_date(flatten_whitespace(s)).has_value();
}

std::string iso_date(std::int64_t days) {
    int y = 0, m = 0, d = 0;
    civil_from_days(days, y, m, d);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
    return buf;
}

}  // namespace

CellValue excel_serial_to_date(const CellValue& value) {
    if (!value.is_number()) return value;
    double x = value.as_number();
    // Integers skip rounding, while a real such as 45000.5 rounds to 45000 before the range check.
    if (value.is_real()) {
        if (!std::isfinite(x)) return value;  // NaN and infinities have no nearest day
        x = std::nearbyint(x);                // halves to even
    }
    // Non-numeric and out-of-range values come back unchanged. In range, the serial is shifted by
    // SERIAL_DATE_MIN, so the lowest accepted serial becomes date day 0.
    if (!in_serial_range(x)) return value;
    return CellValue::date_days(static_cast<std::int64_t>(x) - DAYS_1970_FROM_1899_12_30);
}

bool is_empty_cell(const CellValue& value) {
    switch (value.type()) {
    case CellType::Missing: return true;
    case CellType::DateTime:
    case CellType::Date: return false;
    case CellType::Text: {
        const std::string_view s = py_strip(value.as_text());
        // Whitespace-only text and a lone dash both count as empty.
        return s.empty() || s == "-";
    }
    case CellType::Real: return std::isnan(value.as_real());
    case CellType::Integer:
    case CellType::Boolean: return false;
    default: return true;  // a time of day counts as empty
    }
}

bool is_date_cell(const CellValue& value) {
    switch (value.type()) {
    case CellType::DateTime:
    case CellType::Date: return true;
    case CellType::Real: {
        const double x = value.as_real();
        // Reals qualify only as whole numbers inside the serial range, because the bare-year rule
        // applies to integers alone.
        return std::isfinite(x) && std::trunc(x) == x && in_serial_range(x);
    }
    case CellType::Integer: {
        const std::int64_t n = value.as_integer();
        // Integers from 1900 to 2100 count as years even outside the serial range.
        return (n >= SERIAL_DATE_MIN && n <= SERIAL_DATE_MAX) || (n >= 1900 && n <= 2100);
    }
    case CellType::Text: return is_date_text(value.as_text());
    default: return false;
    }
}

// Returns the ISO date together with the text it was read from. Date-times lose their time in the
// first element but keep it in the second. Text yields a pair only through phrase_date, so the
// text 2023-03-31 returns two empties, as does any other type.
std::pair<std::optional<std::string>, std::optional<std::string>> normalize_period_date(const CellValue& value) {
    if (value.is_datetime()) {
        const CivilDateTime c = split_datetime_us(value.datetime_us());
        return {iso_date(days_from_civil(c.year, c.month, c.day)), to_text(value)};
    }
    if (value.is_date()) return {iso_date(value.date_days()), to_text(value)};
    if (!value.is_text()) return {std::nullopt, std::nullopt};
    std::string flat = flatten_whitespace(value.as_text());
    auto iso = phrase_date(flat);
    if (!iso) return {std::nullopt, std::nullopt};
    return {std::move(iso), std::move(flat)};
}

}  // namespace dodedir::detection
