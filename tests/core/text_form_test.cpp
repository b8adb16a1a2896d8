/*
 * Checks the text form that to_text gives each cell kind, date arithmetic before the epoch and
 * around 1900, and duration_sentence. That function turns elapsed microseconds into a sentence,
 * using a default pattern or one with {0}, {1} and {2} placeholders.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "dodedir/core/cell_value.h"
#include "dodedir/core/duration.h"

using namespace dodedir;

// Reals print in shortest round-trip form with ".0" on whole values. 1e16 and 1e-05 switch to
// exponents while 0.0001 stays plain, and -0.0 keeps its sign. A datetime shows six-digit
// microseconds only when nonzero, so 250 gives .000250. Booleans are capitalised, and a missing
// cell reads "nan".
TEST(TextForm, TableOfValues) {
    struct Case {
        CellValue value;
        const char* text;
    };
    const Case cases[] = {
        {CellValue::real(100.0), "100.0"},
        {CellValue::real(0.1), "0.1"},
        {CellValue::real(1e16), "1e+16"},
        {CellValue::real(1e-05), "1e-05"},
        {CellValue::real(0.0001), "0.0001"},
        {CellValue::real(9999999999999998.0), "9999999999999998.0"},
        {CellValue::real(-0.0), "-0.0"},
        {CellValue::real(0.30000000000000004), "0.30000000000000004"},
        {CellValue::real(1.5e300), "1.5e+300"},
        {CellValue::real(-123.456), "-123.456"},
        {CellValue::real(std::nan("")), "nan"},
        {CellValue::real(std::numeric_limits<double>::infinity()), "inf"},
        {CellValue::real(-std::numeric_limits<double>::infinity()), "-inf"},
        {CellValue::datetime({2024, 3, 31, 14, 30, 0, 0}), "2024-03-31 14:30:00"},
        {CellValue::datetime({1999, 12, 1, 0, 0, 5, 250}), "1999-12-01 00:00:05.000250"},
        {CellValue::date(2023, 1, 9), "2023-01-09"},
        {CellValue::time(7, 5, 9), "07:05:09"},
        {CellValue::boolean(true), "True"},
        {CellValue::boolean(false), "False"},
        {CellValue::integer(9007199254740993LL), "9007199254740993"},
        {CellValue::integer(-42), "-42"},
        {CellValue::text("NA"), "NA"},
        {CellValue::missing(), "nan"},
    };
    for (const auto& c : cases) EXPECT_EQ(to_text(c.value), c.text) << c.text;
}

// days_from_civil and civil_from_days are inverses; a day before 1900-03-01 is 1900-02-28, packed
// as 19000228.
TEST(TextForm, DatesBeforeTheEpochAndLeapDays) {
    EXPECT_EQ(to_text(CellValue::datetime({1899, 12, 30, 23, 59, 59, 0})), "1899-12-30 23:59:59");
    EXPECT_EQ(to_text(CellValue::date(2000, 2, 29)), "2000-02-29");
    int y, m, d;
    civil_from_days(days_from_civil(1900, 3, 1) - 1, y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, 19000228);  // 1900 is no leap year
}

// Days appear only when nonzero, as "1 day" or "3 days". Minutes and seconds are two digits, and
// the seconds carry six fractional digits only when there is a fraction; for example one extra
// microsecond gives 00.000001.
TEST(DurationSentence, FillsHoursMinutesSeconds) {
    struct Case {
        std::int64_t us;
        const char* text;
    };
    const Case cases[] = {
        {0, "It took 0 hours 00 minutes 00 seconds."},
        {(3 * 60 + 7) * 1000000LL, "It took 0 hours 03 minutes 07 seconds."},
        {(2 * 3600 + 5) * 1000000LL + 250000, "It took 2 hours 00 minutes 05.250000 seconds."},
        {(86400 + 2 * 3600 + 61) * 1000000LL, "It took 1 day, 2 hours 01 minutes 01 seconds."},
        {(3 * 86400) * 1000000LL + 1, "It took 3 days, 0 hours 00 minutes 00.000001 seconds."},
    };
    for (const auto& c : cases) EXPECT_EQ(duration_sentence(c.us), c.text);
}

// {0}, {1} and {2} take hours, minutes and seconds; 61 seconds gives 0, 01 and 01.
TEST(DurationSentence, UsesTheTranslatedPattern) {
    EXPECT_EQ(duration_sentence(61 * 1000000LL, "用时 {0} 小时 {1} 分 {2} 秒。"), "用时 0 小时 01 分 01 秒。");
}
