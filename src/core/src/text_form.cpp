/*
 * Turns cell values into display text: reals in the layout of Python's repr, booleans as True and
 * False, and dates and times as zero-padded digits. to_text dispatches on the cell type and uses
 * the calendar helpers to split date and time counts.
 */
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

#include "dodedir/core/cell_value.h"

namespace dodedir {

std::string real_to_text(double x) {
    if (std::isnan(x)) return "nan";
    if (std::isinf(x)) return x > 0 ? "inf" : "-inf";
    // Shortest round-trip digits in scientific form, then laid out as Python's repr does.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
    std::string sci(buf, res.ptr);
    bool neg = false;
    std::size_t pos = 0;
    if (sci[0] == '-') {
        neg = true;
        pos = 1;
    }
    const std::size_t epos = sci.find('e');
    std::string digits;
    for (std::size_t k = pos; k < epos; ++k)
        if (sci[k] != '.') digits += sci[k];
    // Trailing zeros are then dropped while at least one digit remains, so a zero keeps the digit
    // 0.
    const int exp10 = std::stoi(sci.substr(epos + 1));
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = neg ? "-" : "";
    // Exponents from -4 through 15 use plain notation and others use scientific notation. Traces:
    // 0.0001 has exponent -4 and gives 0.0001, 123 gives digits 123 with exponent 2 and prints
    // 123.0, 1.5 gives 1.5, and -0.0 gives -0.0.
    if (exp10 >= -4 && exp10 < 16) {
        if (exp10 < 0) {
            out += "0.";
            out.append(static_cast<std::size_t>(-exp10 - 1), '0');
            out += digits;
        } else {
            const std::size_t intlen = static_cast<std::size_t>(exp10) + 1;
            if (digits.size() <= intlen) {
                out += digits;
                out.append(intlen - digits.size(), '0');
                out += ".0";
            } else {
                out += digits.substr(0, intlen);
                out += '.';
                out += digits.substr(intlen);
            }
        }
    } else {
        // One digit goes before the point, and the point is left out when only one digit remains,
        // as in 1e+16.
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        char e[16];
        // The exponent has at least two digits, so 1.5e-7 prints as 1.5e-07.
        std::snprintf(e, sizeof e, "e%c%02d", exp10 < 0 ? '-' : '+', exp10 < 0 ? -exp10 : exp10);
        out += e;
    }
    return out;
}

namespace {

// Writes two digits and expects v from 0 to 99.
void append2(std::string& s, int v) {
    s += static_cast<char>('0' + v / 10);
    s += static_cast<char>('0' + v % 10);
}

std::string time_text(int h, int m, int sec, int micro) {
    std::string s;
    append2(s, h);
    s += ':';
    append2(s, m);
    s += ':';
    append2(s, sec);
    // The fraction appears only when it is nonzero, as six digits, so 5 microseconds gives
    // .000005.
    if (micro != 0) {
        char b[16];
        std::snprintf(b, sizeof b, ".%06d", micro);
        s += b;
    }
    return s;
}

std::string date_text(int y, int m, int d) {
    char b[32];
    std::snprintf(b, sizeof b, "%04d-%02d-%02d", y, m, d);
    return b;
}

}  // namespace

std::string to_text(const CellValue& v) {
    switch (v.type()) {
    // A missing cell prints as nan, the same as a real NaN.
    case CellType::Missing: return "nan";
    case CellType::Text: return std::string(v.as_text());
    case CellType::Integer: return std::to_string(v.as_integer());
    case CellType::Real: return real_to_text(v.as_real());
    case CellType::Boolean: return v.as_boolean() ? "True" : "False";
    case CellType::DateTime: {
        const CivilDateTime c = split_datetime_us(v.datetime_us());
        return date_text(c.year, c.month, c.day) + " " + time_text(c.hour, c.minute, c.second, c.microsecond);
    }
    case CellType::Date: {
        int y, m, d;
        civil_from_days(v.date_days(), y, m, d);
        return date_text(y, m, d);
    }
    case CellType::Time: {
        std::int64_t us = v.time_us();
        const int micro = static_cast<int>(us % 1000000);
        const std::int64_t secs = us / 1000000;
        return time_text(static_cast<int>(secs / 3600), static_cast<int>((secs / 60) % 60), static_cast<int>(secs % 60), micro);
    }
    }
    return {};
}

}  // namespace dodedir
