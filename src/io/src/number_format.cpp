#include "dodedir/io/number_format.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace dodedir::io {
namespace {

bool is_time_bracket(std::string_view inside) {
    // [h], [hh], [m], [mm], [s], [ss]: elapsed time, not a colour or a locale.
    if (inside.empty() || inside.size() > 2) return false;
    char c = static_cast<char>(inside[0] | 0x20);
    if (c != 'h' && c != 'm' && c != 's') return false;
    return inside.size() == 1 || static_cast<char>(inside[1] | 0x20) == c;
}

}  // namespace

FormatClass classify_number_format(int format_id, std::string_view code) {
    if (code.empty()) {
        if ((format_id >= 14 && format_id <= 17) || format_id == 22) return FormatClass::DateTime;
        if ((format_id >= 18 && format_id <= 21) || (format_id >= 45 && format_id <= 47)) return FormatClass::Time;
        return FormatClass::Number;
    }
    // Only the first section (positive numbers) decides.
    bool date = false, month = false, time = false;
    for (std::size_t i = 0; i < code.size(); ++i) {
        char ch = code[i];
        if (ch == ';') break;
        if (ch == '"') {  // a quoted literal
            std::size_t end = code.find('"', i + 1);
            if (end == std::string_view::npos) break;
            i = end;
            continue;
        }
        if (ch == '\\' || ch == '_' || ch == '*') {  // escaped, spacing or fill character
            ++i;
            continue;
        }
        if (ch == '[') {
            std::size_t end = code.find(']', i + 1);
            if (end == std::string_view::npos) break;
            if (is_time_bracket(code.substr(i + 1, end - i - 1))) time = true;
            i = end;
            continue;
        }
        switch (static_cast<char>(ch | 0x20)) {
            case 'd': case 'y': date = true; break;
            case 'm': month = true; break;
            case 'h': case 's': time = true; break;
            default: break;
        }
    }
    if (date) return FormatClass::DateTime;
    if (time) return FormatClass::Time;  // "m" next to h or s means minutes
    if (month) return FormatClass::DateTime;
    return FormatClass::Number;
}

CellValue number_to_cell(double x) {
    // 2^63 is exactly representable; every double below it in magnitude that is
    // whole converts to int64 without loss.
    constexpr double LIMIT = 9223372036854775808.0;
    if (std::isfinite(x) && x == std::trunc(x) && x >= -LIMIT && x < LIMIT)
        return CellValue::integer(static_cast<std::int64_t>(x));
    return CellValue::real(x);
}

CellValue serial_to_cell(double serial, bool date1904, FormatClass cls) {
    if (cls == FormatClass::Number) return number_to_cell(serial);
    if (!std::isfinite(serial) || std::fabs(serial) > 4.0e6) return CellValue::missing();

    constexpr std::int64_t MS_PER_DAY = 86400LL * 1000;
    double day = std::floor(serial);
    double fraction = serial - day;
    // Milliseconds of the day, halves to even (workbooks store times with 15 to 17
    // significant digits, so 14:30 must read back as 14:30:00).
    auto ms = static_cast<std::int64_t>(std::nearbyint(fraction * 86400.0 * 1000.0));
    if (serial >= 0 && serial < 1 && ms < MS_PER_DAY) return CellValue::time_us(ms * 1000);

    // Serial 1 is 1900-01-01 and serial 61 is 1900-03-01; the fictitious
    // 1900-02-29 (serial 60) and the days before it are shifted by one.
    auto days = static_cast<std::int64_t>(day);
    std::int64_t epoch;
    if (date1904) {
        epoch = days_from_civil(1904, 1, 1);
    } else {
        epoch = days_from_civil(1899, 12, 30);
        if (serial > 0 && serial < 60) days += 1;
    }
    std::int64_t total_ms = (epoch + days) * MS_PER_DAY + ms;
    static const std::int64_t MIN_MS = days_from_civil(1, 1, 1) * MS_PER_DAY;
    static const std::int64_t END_MS = days_from_civil(10000, 1, 1) * MS_PER_DAY;
    if (total_ms < MIN_MS || total_ms >= END_MS) return CellValue::missing();
    return CellValue::datetime_us(total_ms * 1000);
}

}  // namespace dodedir::io
