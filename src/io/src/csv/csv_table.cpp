// The typed CSV table of the preview and its reload: blank lines skipped,
// the first line's width, numeric columns recognised, line positions kept.
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "dodedir/core/error.h"
#include "dodedir/io/csv_reader.h"
#include "dodedir/io/text_encodings.h"

namespace dodedir::io {
namespace {

std::string_view strip_blanks(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Blanks are trimmed and a single leading '+' is dropped, since from_chars rejects '+'. " +42 "
// gives 42, while "4.2", "++1" and out-of-range values give false.
bool read_integer(std::string_view field, std::int64_t& out) {
    std::string_view s = strip_blanks(field);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || s.front() == '+') return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// Decimal numbers with an optional exponent, and infinities; "nan" stays text,
// so no field turns into a missing value.
bool read_real(std::string_view field, double& out) {
    std::string_view s = strip_blanks(field);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Only one sign is allowed: "+-1" and "--1" fail here. The sign is applied by hand afterwards
    // because from_chars does not take '+'.
    if (s.empty() || s.front() == '+' || s.front() == '-') return false;
    // The general format also takes "inf" and "infinity"; a whole-field match is required, so
    // "1.5x" is rejected.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::general);
    if (end != s.data() + s.size()) return false;
    if (ec == std::errc::result_out_of_range) {
        // Beyond the range of a double: the nearest value (infinity or zero), as strtod gives it.
        out = std::strtod(std::string(s).c_str(), nullptr);
    } else if (ec != std::errc()) {
        return false;
    }
    if (std::isnan(out)) return false;
    if (negative) out = -out;
    return true;
}

enum class ColumnKind { Integer, Real, Text };

// Parses until max_rows records with fields are in hand or the text ends.
CsvRecords parse_enough(std::string_view text, char separator, std::size_t max_rows) {
    // With no limit a single pass already parses the whole text.
    if (max_rows == ALL_ROWS) return parse_csv(text, separator, ALL_ROWS);
    std::size_t limit = max_rows;
    for (;;) {
        CsvRecords records = parse_csv(text, separator, limit);
        std::size_t blank = 0;
        for (std::size_t i = 0; i < records.size(); ++i) blank += records.record_size(i) == 0 ? 1 : 0;
        // Stops when the text ended before the limit, or when non-blank records reach max_rows.
        // Otherwise blank lines used up the limit, and the text is parsed again from the start
        // with more room. With max_rows 10 and 3 blanks among the first 10 records, the next pass
        // allows 77 records.
        if (records.size() < limit || records.size() - blank >= max_rows) return records;
        limit = max_rows + blank + 64;
    }
}

}  // namespace

Frame read_csv_table(const std::string& path, const std::string& encoding, char separator, std::size_t max_rows,
                     const std::string& display_name) {
    const std::string& shown = display_name.empty() ? path : display_name;
    const std::string bytes = read_file_bytes(path, shown);
    std::string storage;
    std::string_view text;
    if (!decode_to_utf8(bytes, encoding, storage, text)) throw ReadError(shown, "cannot be decoded as " + encoding);
    const CsvRecords records = parse_enough(text, separator, max_rows);

    // The kept records: every one with fields, up to max_rows.
    std::vector<std::size_t> kept;
    std::size_t width = 0;
    // The first record with fields sets the width. A longer record throws, while a shorter one is
    // padded with empty text by field below. The reported line number counts blank records as
    // well.
    for (std::size_t i = 0; i < records.size() && kept.size() < max_rows; ++i) {
        const std::size_t n = records.record_size(i);
        if (n == 0) continue;
        if (kept.empty()) width = n;
        if (n > width)
            throw ReadError(shown, "line " + std::to_string(i + 1) + " has " + std::to_string(n) +
                                       " fields, the first line " + std::to_string(width));
        kept.push_back(i);
    }

    const CellValue empty = CellValue::text(std::string_view("", 0));
    // Columns past a record's end read as empty text.
    const auto field = [&](std::size_t record, std::size_t col) {
        return col < records.record_size(record) ? records.fields[records.record_begin(record) + col] : empty;
    };
    // A column's kind only steps down, from Integer to Real to Text. It stays Integer only if
    // every kept field parses as one. "1" then "2.5" makes it Real, and an empty field fails both
    // tests, making the column Text.
    std::vector<ColumnKind> kinds(width, ColumnKind::Integer);
    for (std::size_t c = 0; c < width; ++c) {
        if (kept.empty()) kinds[c] = ColumnKind::Text;
        for (std::size_t r : kept) {
            const std::string_view s = field(r, c).as_text();
            std::int64_t i = 0;
            double d = 0;
            if (kinds[c] == ColumnKind::Integer && !read_integer(s, i)) kinds[c] = ColumnKind::Real;
            if (kinds[c] == ColumnKind::Real && !read_real(s, d)) kinds[c] = ColumnKind::Text;
            if (kinds[c] == ColumnKind::Text) break;
        }
    }

    std::vector<Label> columns(width);
    for (std::size_t c = 0; c < width; ++c) columns[c] = static_cast<std::int64_t>(c);
    Frame frame(std::move(columns), {});
    frame.keep_pool(records.pool);
    frame.reserve_rows(kept.size());
    std::vector<CellValue> row(width);
    for (std::size_t r : kept) {
        for (std::size_t c = 0; c < width; ++c) {
            const CellValue v = field(r, c);
            std::int64_t i = 0;
            double d = 0;
            switch (kinds[c]) {
            case ColumnKind::Integer:
                // The result is not checked because the scan above already proved every field of
                // this column parses as this kind.
                read_integer(v.as_text(), i);
                row[c] = CellValue::integer(i);
                break;
            case ColumnKind::Real:
                read_real(v.as_text(), d);
                row[c] = CellValue::real(d);
                break;
            case ColumnKind::Text:
                row[c] = v;
                break;
            }
        }
        // Rows are labelled by record index, so skipped blank lines leave gaps: records 0, 2, 3
        // give labels 0, 2, 3.
        frame.append_row(static_cast<std::int64_t>(r), row.data());
    }
    return frame;
}

}  // namespace dodedir::io
