/*
 * Table-driven tests for how spreadsheet numbers become cells. classify_number_format maps a
 * format id and code to Number, DateTime or Time. number_to_cell turns a double into an integer or
 * a real cell. serial_to_cell combines the two date systems with a format class to give a
 * date-time, a time, a number or a missing cell. Each table row is checked with EXPECT_EQ, and the
 * row's inputs are streamed into the failure message; the included cell_print.h makes a failing
 * CellValue print as "type(text)".
 */
#include "dodedir/io/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cell_print.h"

namespace dodedir::io {
namespace {

struct FormatCase {
    int id;
    const char* code;
    FormatClass expected;
};

// With an empty code, ids 14–17 and 22 are date-times, 18–21 and 45–47 are times, and the other
// ids listed are numbers. A custom code is classed by its date and time letters. Letters inside
// quotes, after a backslash or inside a [Red] colour tag do not count, [h] and [mm] do count, and
// only the first section of a code with several sections decides.
TEST(ClassifyNumberFormat, BuiltInIdsAndCustomCodes) {
    const FormatCase cases[] = {
        {0, "", FormatClass::Number},
        {2, "", FormatClass::Number},
        {13, "", FormatClass::Number},
        {14, "", FormatClass::DateTime},
        {17, "", FormatClass::DateTime},
        {18, "", FormatClass::Time},
        {21, "", FormatClass::Time},
        {22, "", FormatClass::DateTime},
        {23, "", FormatClass::Number},
        {44, "", FormatClass::Number},
        {45, "", FormatClass::Time},
        {46, "", FormatClass::Time},
        {47, "", FormatClass::Time},
        {49, "", FormatClass::Number},
        {164, "yyyy-mm-dd", FormatClass::DateTime},
        {164, "dd/mm/yyyy hh:mm", FormatClass::DateTime},
        {164, "mmm-yy", FormatClass::DateTime},
        {164, "hh:mm:ss", FormatClass::Time},
        {164, "[h]:mm:ss", FormatClass::Time},
        {164, "[mm]:ss", FormatClass::Time},
        {164, "h:mm AM/PM", FormatClass::Time},
        {164, "[Red]0.00", FormatClass::Number},
        {164, "[$-409]d-mmm-yyyy", FormatClass::DateTime},
        {164, "0.00\" days\"", FormatClass::Number},
        {164, "#,##0\\d", FormatClass::Number},
        {164, "_-* #,##0.00_-;-* #,##0.00_-", FormatClass::Number},
        {164, "0.00;[Red]yyyy", FormatClass::Number},
        {164, "General", FormatClass::Number},
        {164, "@", FormatClass::Number},
        {164, "0.00E+00", FormatClass::Number},
        {14, "0.00", FormatClass::Number},  // a custom code replaces the built-in meaning
    };
    for (const auto& c : cases)
        EXPECT_EQ(classify_number_format(c.id, c.code), c.expected) << "id " << c.id << " code '" << c.code << "'";
}

TEST(NumberToCell, WholeNumbersThatFitBecomeIntegers) {
    // Finite whole numbers that fit in int64 become integers, and -0.0 becomes 0. 2^63 is just
    // above INT64_MAX, so it stays real, but -2^63 is exactly INT64_MIN and becomes an integer.
    // Infinity and NaN stay real.
    const std::pair<double, CellValue> cases[] = {
        {3.0, CellValue::integer(3)},
        {-0.0, CellValue::integer(0)},
        {-17.0, CellValue::integer(-17)},
        {2.5, CellValue::real(2.5)},
        {1e15, CellValue::integer(1000000000000000LL)},
        {9.2233720368547758e18, CellValue::real(9.2233720368547758e18)},  // 2^63 does not fit
        {-9.2233720368547758e18, CellValue::integer(std::numeric_limits<std::int64_t>::min())},
        {1e300, CellValue::real(1e300)},
    };
    for (const auto& [x, expected] : cases) EXPECT_EQ(number_to_cell(x), expected) << x;
    EXPECT_TRUE(number_to_cell(std::numeric_limits<double>::infinity()).is_real());
    EXPECT_TRUE(number_to_cell(std::nan("")).is_real());
}

// Builds a date-time cell; the last argument is microseconds.
CellValue dt(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int us = 0) {
    return CellValue::datetime({y, mo, d, h, mi, s, us});
}

struct SerialCase {
    double serial;
    bool date1904;
    FormatClass cls;
    CellValue expected;
};

TEST(SerialToCell, MatchesTheCommonReadingOfTheTwoDateSystems) {
    // Examples: in the 1900 system, 44927 is 2023-01-01. In the 1904 system, 43465 is 2023-01-01,
    // so the same date is 1462 serial days apart in the two systems. 44927.604166666664 rounds to
    // exactly 14:30. A fraction in [0, 1) is a time even under a DateTime class, as 0.25 gives
    // 06:00. A Number class leaves the value to number_to_cell, and 3e6 days lies beyond the
    // calendar, so it gives missing.
    const SerialCase cases[] = {
        // The 1900 system: serial 1 is 1900-01-01; the serials before the
        // fictitious 1900-02-29 are shifted by one day, so 59 and 60 meet.
        {1, false, FormatClass::DateTime, dt(1900, 1, 1)},
        {59, false, FormatClass::DateTime, dt(1900, 2, 28)},
        {60, false, FormatClass::DateTime, dt(1900, 2, 28)},
        {61, false, FormatClass::DateTime, dt(1900, 3, 1)},
        {59.5, false, FormatClass::DateTime, dt(1900, 2, 28, 12)},
        {44927, false, FormatClass::DateTime, dt(2023, 1, 1)},
        {45291.999988426, false, FormatClass::DateTime, dt(2023, 12, 31, 23, 59, 59)},
        // Times stored with 15-17 significant digits read back on the millisecond.
        {44927.604166666664, false, FormatClass::DateTime, dt(2023, 1, 1, 14, 30)},
        {44927.0000115741, false, FormatClass::DateTime, dt(2023, 1, 1, 0, 0, 1)},
        {44927.5000057870, false, FormatClass::DateTime, dt(2023, 1, 1, 12, 0, 0, 500000)},
        // A serial in [0, 1) is a time of day.
        {0.5, false, FormatClass::Time, CellValue::time(12, 0, 0)},
        {0.604166666666667, false, FormatClass::Time, CellValue::time(14, 30, 0)},
        {0, false, FormatClass::Time, CellValue::time(0, 0, 0)},
        {0.25, false, FormatClass::DateTime, CellValue::time(6, 0, 0)},
        {0.9999999999, false, FormatClass::Time, dt(1900, 1, 1)},  // rounds up to a whole day
        // A time format at or beyond one day is a date-time.
        {1.5, false, FormatClass::Time, dt(1900, 1, 1, 12)},
        {-0.5, false, FormatClass::DateTime, dt(1899, 12, 29, 12)},
        // The 1904 system has no shift.
        {1, true, FormatClass::DateTime, dt(1904, 1, 2)},
        {43465, true, FormatClass::DateTime, dt(2023, 1, 1)},
        {0.75, true, FormatClass::Time, CellValue::time(18, 0, 0)},
        // A plain number is left as a number.
        {44927, false, FormatClass::Number, CellValue::integer(44927)},
        {1.25, false, FormatClass::Number, CellValue::real(1.25)},
        // Beyond the calendar: no value.
        {3e6, false, FormatClass::DateTime, CellValue::missing()},
        {-700000, false, FormatClass::DateTime, CellValue::missing()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(serial_to_cell(c.serial, c.date1904, c.cls), c.expected)
            << "serial " << c.serial << (c.date1904 ? " (1904)" : "");
}

}  // namespace
}  // namespace dodedir::io
