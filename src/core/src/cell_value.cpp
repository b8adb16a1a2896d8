/*
 * Converts between civil dates and day counts, and between civil date-times and microsecond
 * counts, on the proleptic Gregorian calendar, with day 0 and microsecond 0 both at 1970-01-01
 * 00:00. make_datetime_us and split_datetime_us build on the two day-count helpers.
 */
#include "dodedir/core/cell_value.h"

namespace dodedir {

// Howard Hinnant's civil-calendar algorithms (proleptic Gregorian).
std::int64_t days_from_civil(int y, int m, int d) {
    // Years are counted from March, so the leap day ends the year and January and February belong
    // to the previous year. Trace of 1970-01-01: y becomes 1969, era 4, yoe 369, doy 306, doe
    // 135080, and 4*146097+135080-719468 gives 0.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void civil_from_days(std::int64_t z, int& year, int& month, int& day) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t y = static_cast<std::int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(y + (month <= 2));
}

std::int64_t make_datetime_us(const CivilDateTime& c) {
    const std::int64_t days = days_from_civil(c.year, c.month, c.day);
    const std::int64_t secs = days * 86400 + c.hour * 3600LL + c.minute * 60LL + c.second;
    return secs * 1000000LL + c.microsecond;
}

CivilDateTime split_datetime_us(std::int64_t us) {
    std::int64_t days = us / 86400000000LL;
    std::int64_t rest = us % 86400000000LL;
    // This floors the division for negative inputs: -1 gives days -1 and rest 86399999999, which
    // is 1969-12-31 23:59:59.999999.
    if (rest < 0) {
        rest += 86400000000LL;
        --days;
    }
    CivilDateTime c;
    civil_from_days(days, c.year, c.month, c.day);
    c.microsecond = static_cast<int>(rest % 1000000);
    const std::int64_t secs = rest / 1000000;
    c.second = static_cast<int>(secs % 60);
    c.minute = static_cast<int>((secs / 60) % 60);
    c.hour = static_cast<int>(secs / 3600);
    return c;
}

// Text is compared by contents and reals as doubles, so a NaN never equals itself.
bool operator==(const CellValue& a, const CellValue& b) {
    if (a.type_ != b.type_) return false;
    switch (a.type_) {
    case CellType::Missing: return true;
    case CellType::Text: return a.as_text() == b.as_text();
    case CellType::Real: return a.d_ == b.d_;
    default: return a.i_ == b.i_;
    }
}

}  // namespace dodedir
