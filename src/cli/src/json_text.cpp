/*
 * Writes one CellValue as JSON: missing as null, texts as JSON strings, integers, finite reals and
 * booleans as plain JSON values, and dates, times, date-times and non-finite reals as one-key
 * objects such as {"date": "..."} that hold their text form.
 */
#include "dodedir/cli/json_text.h"

#include <cmath>


namespace dodedir::cli {
namespace {

void append_tagged(std::string& out, const char* tag, const std::string& text) {
    out += "{\"";
    out += tag;
    out += "\": ";
    append_json_string(out, text);
    out += '}';
}

}  // namespace

void append_json_cell(std::string& out, const CellValue& v) {
    switch (v.type()) {
    case CellType::Missing: out += "null"; return;
    case CellType::Text: append_json_string(out, v.as_text()); return;
    case CellType::Integer: out += std::to_string(v.as_integer()); return;
    case CellType::Real:
        // NaN and infinities have no JSON number form, so they get the tagged object instead.
        if (std::isfinite(v.as_real())) out += real_to_text(v.as_real());
        else append_tagged(out, "real", real_to_text(v.as_real()));
        return;
    case CellType::Boolean: out += v.as_boolean() ? "true" : "false"; return;
    case CellType::DateTime: append_tagged(out, "datetime", to_text(v)); return;
    case CellType::Date: append_tagged(out, "date", to_text(v)); return;
    case CellType::Time: append_tagged(out, "time", to_text(v)); return;
    }
}

}  // namespace dodedir::cli
