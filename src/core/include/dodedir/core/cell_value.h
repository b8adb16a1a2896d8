#pragma once
// One cell of a table: missing, text, integer, real, boolean, date-time,
// date (without time of day) or time of day. Sixteen bytes, trivially copyable;
// a text is a view into a StringPool that the owning Frame keeps alive.
#include <cstdint>
#include <string>
#include <string_view>

namespace dodedir {

enum class CellType : std::uint8_t { Missing, Text, Integer, Real, Boolean, DateTime, Date, Time };

// Calendar helpers. Date-times are microseconds since 1970-01-01 00:00:00,
// dates are days since 1970-01-01, times of day are microseconds since midnight.
struct CivilDateTime {
    int year = 1970, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0, microsecond = 0;
};
std::int64_t days_from_civil(int year, int month, int day);
void civil_from_days(std::int64_t days, int& year, int& month, int& day);
std::int64_t make_datetime_us(const CivilDateTime& c);
CivilDateTime split_datetime_us(std::int64_t us);

class CellValue {
public:
    constexpr CellValue() : i_(0), len_(0), type_(CellType::Missing) {}

    static CellValue missing() { return {}; }
    // The text must outlive the cell: use a StringPool, a literal or a Frame's pool.
    static CellValue text(std::string_view s) {
        CellValue v; v.type_ = CellType::Text; v.s_ = s.data(); v.len_ = static_cast<std::uint32_t>(s.size()); return v;
    }
    static CellValue integer(std::int64_t x) { CellValue v; v.type_ = CellType::Integer; v.i_ = x; return v; }
    static CellValue real(double x) { CellValue v; v.type_ = CellType::Real; v.d_ = x; return v; }
    static CellValue boolean(bool b) { CellValue v; v.type_ = CellType::Boolean; v.i_ = b ? 1 : 0; return v; }
    static CellValue datetime_us(std::int64_t us) { CellValue v; v.type_ = CellType::DateTime; v.i_ = us; return v; }
    static CellValue datetime(const CivilDateTime& c) { return datetime_us(make_datetime_us(c)); }
    static CellValue date_days(std::int64_t days) { CellValue v; v.type_ = CellType::Date; v.i_ = days; return v; }
    static CellValue date(int y, int m, int d) { return date_days(days_from_civil(y, m, d)); }
    static CellValue time_us(std::int64_t us) { CellValue v; v.type_ = CellType::Time; v.i_ = us; return v; }
    static CellValue time(int h, int m, int s, int micro = 0) {
        return time_us(((std::int64_t(h) * 60 + m) * 60 + s) * 1000000LL + micro);
    }

    CellType type() const { return type_; }
    bool is_missing() const { return type_ == CellType::Missing; }
    bool is_text() const { return type_ == CellType::Text; }
    bool is_integer() const { return type_ == CellType::Integer; }
    bool is_real() const { return type_ == CellType::Real; }
    bool is_number() const { return type_ == CellType::Integer || type_ == CellType::Real; }
    bool is_boolean() const { return type_ == CellType::Boolean; }
    bool is_datetime() const { return type_ == CellType::DateTime; }
    bool is_date() const { return type_ == CellType::Date; }
    bool is_time() const { return type_ == CellType::Time; }
    // Missing or empty text.
    bool is_empty() const { return type_ == CellType::Missing || (type_ == CellType::Text && len_ == 0); }

    std::string_view as_text() const { return type_ == CellType::Text ? std::string_view(s_, len_) : std::string_view(); }
    std::int64_t as_integer() const { return i_; }
    double as_real() const { return d_; }
    // Integer or real as a double.
    double as_number() const { return type_ == CellType::Real ? d_ : static_cast<double>(i_); }
    bool as_boolean() const { return i_ != 0; }
    std::int64_t datetime_us() const { return i_; }
    std::int64_t date_days() const { return i_; }
    std::int64_t time_us() const { return i_; }

    // Same type and same value (texts by content; reals by ==, so NaN differs from NaN).
    friend bool operator==(const CellValue& a, const CellValue& b);

private:
    union {
        std::int64_t i_;
        double d_;
        const char* s_;
    };
    std::uint32_t len_;
    CellType type_;
};

static_assert(sizeof(CellValue) == 16, "CellValue should stay small");

// The text form used for header strings, labels, previews and CSV output.
std::string to_text(const CellValue& v);
// Python repr of a double: shortest round trip, always a point or an exponent.
std::string real_to_text(double x);

}  // namespace dodedir
