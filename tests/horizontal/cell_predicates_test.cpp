/*
 * Checks the cell-level rules that header detection uses. These are turning spreadsheet serial
 * numbers into dates, deciding when a cell counts as empty, deciding when a value or text reads as
 * a date or fiscal period, and pulling an ISO date and a label out of a period cell. It also
 * checks the Python-style text helpers those rules rely on. Most tests are tables of input and
 * expected result run through one function, with SCOPED_TRACE naming the input of any failing
 * case.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "dodedir/horizontal/detection/cell_predicates.h"
#include "dodedir/horizontal/detection/py_text.h"

using namespace dodedir;
using namespace dodedir::detection;

namespace {

// Quiet NaN, used to check that non-finite reals are neither turned into dates nor treated as date
// cells.
const double NaN = std::nan("");
const double Inf = std::numeric_limits<double>::infinity();

// The cases fix the accepted serial range at 25569 to 50000 inclusive, with reals rounded half to
// even before the range check. For example, 50000.51 rounds to 50001 and stays a real, while
// 25569.5 rounds to 25570 and becomes 1970-01-02. Values outside the range, non-finite reals and
// non-numeric cells come back unchanged.
TEST(SerialDate, NumbersInTheSerialRangeBecomeDates) {
    struct Case {
        CellValue in;
        CellValue out;
    };
    const Case cases[] = {
        {CellValue::integer(30000), CellValue::date(1982, 2, 18)},
        {CellValue::integer(25569), CellValue::date(1970, 1, 1)},
        {CellValue::integer(50000), CellValue::date(2036, 11, 21)},
        {CellValue::real(50000.5), CellValue::date(2036, 11, 21)},  // halves to even: 50000
        {CellValue::real(25568.5), CellValue::real(25568.5)},       // rounds to 25568, outside
        {CellValue::real(25569.5), CellValue::date(1970, 1, 2)},    // halves to even: 25570
        {CellValue::real(30000.4), CellValue::date(1982, 2, 18)},
        {CellValue::integer(25568), CellValue::integer(25568)},
        {CellValue::integer(50001), CellValue::integer(50001)},
        {CellValue::real(50000.51), CellValue::real(50000.51)},
        {CellValue::real(NaN), CellValue::real(NaN)},
        {CellValue::real(Inf), CellValue::real(Inf)},
        {CellValue::boolean(true), CellValue::boolean(true)},
        {CellValue::text("30000"), CellValue::text("30000")},
        {CellValue::missing(), CellValue::missing()},
    };
    for (const Case& c : cases) {
        const CellValue got = excel_serial_to_date(c.in);
        SCOPED_TRACE(to_text(c.in));
        // NaN never compares equal to itself, so a NaN result is checked by its kind and by isnan
        // rather than by EXPECT_EQ against the expected NaN.
        if (c.in.is_real() && std::isnan(c.in.as_real())) {
            ASSERT_TRUE(got.is_real());
            EXPECT_TRUE(std::isnan(got.as_real()));
        } else {
            EXPECT_EQ(got, c.out);
        }
    }
}

// Serial 44926 is 2022-12-31, and the converted date prints as a bare ISO date with no time of
// day.
TEST(SerialDate, DateTextHasNoTimePart) {
    EXPECT_EQ(to_text(excel_serial_to_date(CellValue::integer(44926))), "2022-12-31");
}

// The cases show a cell is empty when it is missing, blank after Python-style stripping, a lone
// hyphen with spaces around it, a NaN real or a time-only value; zero, false, dates and any other
// text are not empty.
TEST(EmptyCell, RulesInOrder) {
    struct Case {
        CellValue v;
        bool empty;
    };
    const Case cases[] = {
        {CellValue::missing(), true},
        {CellValue::text(""), true},
        {CellValue::text("   "), true},
        {CellValue::text("\xC2\xA0"), true},                // no-break space
        {CellValue::text("\x1C\x1D\x1E\x1F"), true},          // separators count as white space
        {CellValue::text(" - "), true},
        {CellValue::text("--"), false},
        {CellValue::text("\xE2\x80\x94"), false},             // em dash is not "-"
        {CellValue::real(NaN), true},
        {CellValue::real(0.0), false},
        {CellValue::integer(0), false},
        {CellValue::boolean(false), false},
        {CellValue::date(2022, 1, 1), false},
        {CellValue::datetime({2022, 1, 1, 0, 0, 0, 0}), false},
        {CellValue::time(10, 30, 0), true},
        {CellValue::text("x"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(to_text(c.v));
        EXPECT_EQ(is_empty_cell(c.v), c.empty);
    }
}

struct DateCase {
    const char* text;
    bool date;
};

// Bare years count only from 1900 to 2100, alone or followed by a bracketed note. Numeric date
// shapes are matched by pattern, so 2022-13-45 passes. In day-month-year phrases, however, the
// first match must be a real calendar date: the "1 jan 2020" text passes although a later 31
// February follows, while a leading 31 February fails.
TEST(DateCell, TextsAcceptedAndRejected) {
    const DateCase cases[] = {
        // the accept and reject lists of the rules
        {"FY2023", true}, {"Q3 2022", true}, {"2H21", true}, {"2019\xE2\x80\x93" "2020", true},
        {"Dec 31, 2021", true}, {"31/12/2021", true}, {"Year ended 31 December 2022", true},
        {"31 Foo 2020", true}, {"Revenue", false}, {"31 Foo", false},
        // years
        {"2021", true}, {"1900", true}, {"2100", true}, {"1899", false}, {"2101", false},
        {"2009 (Million)", true}, {"2009(RMB)  ", true}, {"1800 (old)", false},
        {"\xEF\xBC\x92\xEF\xBC\x90\xEF\xBC\x92\xEF\xBC\x91", true},  // full-width 2021
        {"\xC2\xA0" "2021\xC2\xA0", true},                          // NBSP around
        // fiscal periods
        {"Fiscal Year", true}, {"fiscalyear", true}, {"fy 22", true}, {"FY2023A", false},
        {"TTM FY2023", true}, {"LTM FY23", true}, {"YTD 2024", true}, {"2019 - 2020", true},
        {"q1 2023", true}, {"Q5 2023", false}, {"1Q23", true}, {"2023Q4", true}, {"H1 2022", true},
        {"1H 2022", true}, {"H3 2022", false},
        // dates
        {"2022-12-31", true}, {"2022/12/31", true}, {"12-31-2022", true}, {"1-Jan-22", true},
        {"1 Jan 22", true}, {"1 January 2022", true}, {"January 1, 2022", true}, {"1-Jan-2022", true},
        {"1/Jan/2022", true}, {"1Jan2022", true}, {"January 1 2022", true}, {"2022.1.5", true},
        {"5.1.22", true}, {"31.12.2022", true}, {"2022-13-45", true},
        // phrases: the first day-month-year match must be a real date
        {"Six months ended 31 March 2023", true}, {"As at 31 February 2023", false},
        {"Period 31 Sept 2023", false}, {"as of 1 jan 2020 and 31 February 2021", true},
        {"ended 31 February 2021 or 1 Jan 2020", false},
        {"Cash at 30\xC2\xA0June\xC2\xA0" "2021", true},
        // no date
        {"", false}, {"   ", false}, {"Total 2021 amounts", false}, {"12345", false},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(is_date_cell(CellValue::text(c.text)), c.date);
    }
}

// Integers are dates when they are years from 1900 to 2100 or serials from 25569 to 50000. Among
// these reals only the whole serial 30000.0 passes, so 2021.0 and 30000.5 are rejected. Date and
// datetime values are dates, while times and missing cells are not.
TEST(DateCell, NonTextValues) {
    struct Case {
        CellValue v;
        bool date;
    };
    const Case cases[] = {
        {CellValue::integer(2021), true},    {CellValue::integer(1899), false},
        {CellValue::integer(30000), true},   {CellValue::integer(50001), false},
        {CellValue::real(2021.5), false},    {CellValue::real(2021.0), false},
        {CellValue::real(30000.0), true},    {CellValue::real(30000.5), false},
        {CellValue::real(NaN), false},       {CellValue::boolean(true), false},
        {CellValue::date(2020, 1, 1), true}, {CellValue::datetime({2020, 1, 1, 0, 0, 0, 0}), true},
        {CellValue::time(1, 0, 0), false},   {CellValue::missing(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(to_text(c.v));
        EXPECT_EQ(is_date_cell(c.v), c.date);
    }
}

// normalize_period_date returns the ISO date and the label together, or neither. The label is the
// text with whitespace runs flattened and the ends stripped, and a datetime's label keeps its
// time. An impossible date such as 29 Feb 2023, a fiscal period or a bare year gives no result.
TEST(NormalizePeriodDate, DatesAndPhrases) {
    struct Case {
        CellValue v;
        std::optional<std::string> iso;
        std::optional<std::string> label;
    };
    const Case cases[] = {
        {CellValue::text("  Year ended\n31   December 2022 "), "2022-12-31", "Year ended 31 December 2022"},
        {CellValue::text("30 jun 2021"), "2021-06-30", "30 jun 2021"},
        {CellValue::text("29 Feb 2023"), std::nullopt, std::nullopt},
        {CellValue::text("FY2023"), std::nullopt, std::nullopt},
        {CellValue::datetime({2022, 12, 31, 0, 0, 0, 0}), "2022-12-31", "2022-12-31 00:00:00"},
        {CellValue::date(2022, 12, 31), "2022-12-31", "2022-12-31"},
        {CellValue::integer(2021), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(to_text(c.v));
        const auto [iso, label] = normalize_period_date(c.v);
        EXPECT_EQ(iso, c.iso);
        EXPECT_EQ(label, c.label);
    }
}

// Covers stripping and lower-casing by Unicode rules, counting and cutting by code points rather
// than bytes, and reading a decimal number from digits of any script, with nullopt once a
// non-digit appears.
TEST(PyText, StripFlattenLowerAndDigits) {
    EXPECT_EQ(py_strip("\xC2\xA0\t a b \x1F\xE3\x80\x80"), "a b");
    EXPECT_EQ(py_strip("\xE1\xA0\x8E" "x"), "\xE1\xA0\x8E" "x");  // U+180E is not white space
    EXPECT_EQ(flatten_whitespace("  a \n\t b\xC2\xA0\xC2\xA0" "c  "), "a b c");
    EXPECT_EQ(py_lower("ABC \xC3\x84\xC3\x96"), "abc \xC3\xA4\xC3\xB6");
    EXPECT_EQ(code_point_count("a\xE4\xB8\xAD" "b"), 3u);
    EXPECT_EQ(code_point_prefix("\xE4\xB8\xAD\xE6\x96\x87" "abc", 2), "\xE4\xB8\xAD\xE6\x96\x87");
    EXPECT_EQ(decimal_value("\xD9\xA2\xD9\xA0"), 20);  // Arabic-Indic digits
    EXPECT_EQ(decimal_value("2x"), std::nullopt);
}

}  // namespace
