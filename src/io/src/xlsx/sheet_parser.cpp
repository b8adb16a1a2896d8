/*
 * Reads one worksheet part into a Frame of cell values and, for styled reads, per-cell style
 * indexes, merged ranges and the declared dimension. SheetHandler follows the XML events inside
 * sheetData: start_row and start_cell work out each cell's row and column from r attributes or by
 * counting, finish_cell converts the collected v or inline text through cell_value, and place
 * stores the result in a per-row Segment of a staging array that starts at column A. read_sheet
 * then sizes the grid from the last row and column holding a value and copies the segments into
 * the frame, in one pass when rows arrived ascending, by direct placement otherwise.
 */
#include "xlsx/sheet_parser.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <stdexcept>

#include "dodedir/core/error.h"
#include "xlsx/package.h"
#include "xlsx/xml_stream.h"
#include "xlsx/xml_text.h"

namespace dodedir::io::xlsx {
namespace {

// Empty text marks an empty cell throughout: staging padding, blank rows and the "holds a value"
// tests all compare against empty text, not a missing value.
const CellValue EMPTY = CellValue::text(std::string_view("", 0));

enum class CellKind : std::uint8_t { Number, Shared, Inline, Str, Bool, Error, Date };

// Length of a short attribute value without a library call per cell.
std::size_t short_length(const char* s) {
    std::size_t n = 0;
    while (s[n]) ++n;
    return n;
}

// No t attribute, and any type not listed, read as a number.
CellKind kind_of(const char* t) {
    if (!t) return CellKind::Number;
    std::string_view v(t, short_length(t));
    if (v == "s") return CellKind::Shared;
    if (v == "n") return CellKind::Number;
    if (v == "str") return CellKind::Str;
    if (v == "b") return CellKind::Bool;
    if (v == "e") return CellKind::Error;
    if (v == "inlineStr") return CellKind::Inline;
    if (v == "d") return CellKind::Date;
    return CellKind::Number;
}

// Strips every byte up to and including space at both ends, covering ASCII whitespace and control
// characters.
std::string_view trim_ascii(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

// A stored number: whole digits read exactly as an integer, anything with a point
// or an exponent as a double. Whole digits beyond the 64-bit range are read as a
// double and flagged: that double must stay a real, since -9223372036854775809
// rounds to -2^63, which would come back as a different integer.
bool parse_number(std::string_view s, bool& is_int, bool& beyond_int64, std::int64_t& i, double& d) {
    s = trim_ascii(s);
    // from_chars refuses a leading '+', so it is dropped here; a '-' is left for from_chars.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    beyond_int64 = false;
    // E.g. "42" reads as integer 42; "9223372036854775808" overflows while consuming every digit,
    // so beyond_int64 is set and it is reread as a double; "1.5e3" goes straight to the double
    // read.
    if (s.find_first_of(".eE") == std::string_view::npos) {
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), i);
        if (ec == std::errc() && p == s.data() + s.size()) {
            is_int = true;
            return true;
        }
        beyond_int64 = ec == std::errc::result_out_of_range && p == s.data() + s.size();
    }
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), d);
    if (p != s.data() + s.size()) return false;
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves d untouched here: overflow or underflow.
        d = std::strtod(std::string(s).c_str(), nullptr);
    } else if (ec != std::errc()) {
        return false;
    }
    is_int = false;
    return true;
}

// Parses an ISO 8601 text of a t="d" cell: a date, a time or both.
bool parse_iso(std::string_view s, CellValue& out) {
    s = trim_ascii(s);
    // A trailing Z is dropped; any other offset fails, as bytes left after the time fail the final
    // length check.
    if (!s.empty() && (s.back() == 'Z' || s.back() == 'z')) s.remove_suffix(1);
    auto num = [&](std::size_t pos, std::size_t len, int& v) {
        if (pos + len > s.size()) return false;
        auto [p, ec] = std::from_chars(s.data() + pos, s.data() + pos + len, v);
        return ec == std::errc() && p == s.data() + pos + len;
    };
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, micro = 0;
    bool has_date = false, has_time = false;
    std::size_t pos = 0;
    // A date needs YYYY-MM-DD in the first ten bytes; the day is only checked against 1..31, not
    // the month's length.
    if (s.size() >= 10 && s[4] == '-' && s[7] == '-') {
        if (!num(0, 4, y) || !num(5, 2, mo) || !num(8, 2, d)) return false;
        if (mo < 1 || mo > 12 || d < 1 || d > 31) return false;
        has_date = true;
        pos = 10;
        // One T or space may join date and time; "YYYY-MM-DDThh:mm" gives a datetime, a bare
        // "hh:mm:ss" a time.
        if (pos < s.size() && (s[pos] == 'T' || s[pos] == ' ')) ++pos;
    }
    if (pos < s.size()) {
        if (!num(pos, 2, h) || pos + 2 >= s.size() || s[pos + 2] != ':' || !num(pos + 3, 2, mi)) return false;
        pos += 5;
        if (pos < s.size() && s[pos] == ':') {
            if (!num(pos + 1, 2, sec)) return false;
            pos += 3;
            if (pos < s.size() && s[pos] == '.') {
                std::size_t start = ++pos;
                while (pos < s.size() && s[pos] >= '0' && s[pos] <= '9') ++pos;
                // Fraction digits are padded or cut to six, so ".5" gives 500000 microseconds,
                // ".1234567" gives 123456, and a bare "." gives 0.
                std::string digits(s.substr(start, pos - start));
                digits.resize(6, '0');
                micro = std::stoi(digits.substr(0, 6));
            }
        }
        if (pos != s.size() || h > 23 || mi > 59 || sec > 59) return false;
        has_time = true;
    }
    if (!has_date && !has_time) return false;
    if (!has_date) out = CellValue::time(h, mi, sec, micro);
    else if (!has_time) out = CellValue::date(y, mo, d);
    else out = CellValue::datetime({y, mo, d, h, mi, sec, micro});
    return true;
}

// One row element's run of staged cells: column c (1-based) of the row sits at staged[offset + c -
// 1], for c up to length.
struct Segment {
    std::uint32_t row;      // 1-based sheet row
    std::size_t offset;     // first cell in the staging array
    std::uint32_t length;   // cells from column A
};

class SheetHandler : public XmlHandler {
public:
    explicit SheetHandler(const SheetContext& ctx) : ctx_(ctx) {}

    // Staging: runs of cells per row element, each from column A.
    std::vector<Segment> segments;
    std::vector<CellValue> staged;
    std::vector<std::uint32_t> staged_style;
    std::uint32_t last_row = 0, last_col = 0;  // extent of cells holding a value
    // Cleared when a new segment starts at a lower row than the previous one, e.g. rows 1, 2, 1;
    // read_sheet then takes the placement path.
    bool rows_ascending = true;
    SheetGrid grid;

    // Sizes the staging area from the part's inflated size (about 40 bytes of
    // XML per cell), so it rarely has to grow.
    void reserve(std::uint64_t xml_bytes) {
        // E.g. a 4,000,000-byte part reserves 100,000 cells and 12,500 segments; the 2^24 cap
        // bounds the up-front reservation whatever size is declared.
        std::uint64_t cells = std::min<std::uint64_t>(xml_bytes / 40, 1u << 24);
        staged.reserve(cells);
        if (ctx_.styled) staged_style.reserve(cells);
        segments.reserve(cells / 8);
    }

    // Only start_row and start_cell check in_data_; v, is and t elsewhere do nothing because
    // in_cell_ is only set inside sheetData.
    void start(std::string_view name, const char** attrs) override {
        if (name == "c") {
            start_cell(attrs);
        } else if (name == "v") {
            if (in_cell_) {
                collecting_ = true;
                buf_.clear();
            }
        } else if (name == "row") {
            start_row(attrs);
        } else if (name == "is") {
            if (in_cell_) in_inline_ = true;
        } else if (name == "t") {
            if (in_inline_ && phonetic_ == 0) collecting_ = true;
        } else if (name == "rPh") {
            ++phonetic_;
        } else if (name == "sheetData") {
            in_data_ = true;
        } else if (ctx_.styled) {
            // Merged ranges and the dimension are read only for styled reads.
            if (name == "mergeCell") add_merge(find_attr(attrs, "ref"));
            else if (name == "dimension") {
                const char* ref = find_attr(attrs, "ref");
                grid.dimension = ref ? ref : "";
            }
        }
    }

    void end(std::string_view name) override {
        if (name == "c") {
            if (in_cell_) finish_cell();
        } else if (name == "v") {
            if (collecting_ && !in_inline_) {
                collecting_ = false;
                has_v_ = true;
            }
        } else if (name == "t") {
            if (in_inline_) collecting_ = false;
        } else if (name == "is") {
            in_inline_ = false;
            collecting_ = false;
        } else if (name == "rPh") {
            if (phonetic_ > 0) --phonetic_;
        } else if (name == "sheetData") {
            in_data_ = false;
            // Nothing after the cells matters to the value-only reader.
            if (!ctx_.styled) done = true;
        }
    }

    void text(const char* s, std::size_t n) override {
        // One element's text can arrive in several calls, so it is appended: inline string runs to
        // inline_, v text to buf_.
        if (collecting_) (in_inline_ ? inline_ : buf_).append(s, n);
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        throw ReadError(ctx_.file, "sheet '" + ctx_.sheet + "': " + what);
    }
    [[noreturn]] void fail_cell(const std::string& what) const {
        fail("cell " + cell_name(c_col_, c_row_) + ": " + what);
    }

    void start_row(const char** attrs) {
        if (!in_data_) return;
        const char* r = find_attr(attrs, "r");
        if (r) {
            std::string_view t = trim_ascii(r);
            double v = 0;
            auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
            // The row number is parsed as a double, so whole forms such as "5.0" or "1e2" pass
            // while "2.5" fails.
            if (ec != std::errc() || p != t.data() + t.size() || v != static_cast<double>(static_cast<std::int64_t>(v)))
                fail("bad row number '" + std::string(r) + "'");
            if (v < 1 || v > MAX_ROWS) fail("row " + std::string(r) + " is outside the sheet limits");
            row_ = static_cast<std::uint32_t>(v);
        } else {
            // A row without r follows the previous one; the first such row is 1, as row_ starts at
            // 0.
            if (row_ >= MAX_ROWS) fail("a row lies outside the sheet limits");
            ++row_;
        }
        // Restarts column counting for cells without r.
        col_ = 0;
    }

    void start_cell(const char** attrs) {
        if (!in_data_) return;
        const char* ref = nullptr;
        const char* type = nullptr;
        const char* style = nullptr;
        // Scans the name/value pairs once per cell, taking only the one-letter local names r, t
        // and s, prefixed or not.
        for (const char** a = attrs; *a; a += 2) {
            const char* n = a[0];
            if (n[0] == '\0' || n[1] != '\0') {  // a longer or prefixed name
                std::string_view local = local_name(n);
                if (local.size() != 1) continue;
                n = local.data();
            }
            if (n[0] == 'r') ref = a[1];
            else if (n[0] == 't') type = a[1];
            else if (n[0] == 's') style = a[1];
        }
        if (ref) {
            std::uint32_t c = 0, r = 0;
            // The reference must name a cell inside the sheet limits, else reading stops with
            // ReadError.
            if (!parse_cell_ref(std::string_view(ref, short_length(ref)), c, r))
                fail("cell reference '" + std::string(ref) + "' is not a cell inside the sheet limits");
            c_col_ = c;
            c_row_ = r;
        } else {
            if (row_ == 0) row_ = 1;  // cells before any row element
            if (col_ >= MAX_COLS) fail("a cell of row " + std::to_string(row_) + " lies outside the sheet limits");
            // A cell without r takes the column after the previous cell of this row element, in
            // the current row_.
            c_col_ = col_ + 1;
            c_row_ = row_;
        }
        // A referenced cell also moves the counting column, so a following cell without r
        // continues after it.
        col_ = c_col_;
        c_kind_ = kind_of(type);
        c_style_ = 0;
        if (style) {
            std::string_view s(style, short_length(style));
            // An unparsable s keeps the 0 set above, and an index beyond number_class falls back
            // to 0, so number_class is only indexed in range.
            std::from_chars(s.data(), s.data() + s.size(), c_style_);
            if (c_style_ >= ctx_.number_class->size()) c_style_ = 0;
        }
        in_cell_ = true;
        has_v_ = false;
        buf_.clear();
        inline_.clear();
    }

    // With errors_as_text off, an error cell becomes missing; otherwise its error text, e.g.
    // "#VALUE!", is pooled as text.
    CellValue error_value(std::string_view text) {
        if (!ctx_.errors_as_text) return CellValue::missing();
        return CellValue::text(ctx_.pool->add(text));
    }

    CellValue pooled_text(std::string& s) {
        decode_escapes(s);
        return CellValue::text(ctx_.pool->add(s));
    }

    CellValue cell_value() {
        // Inline strings are taken first, as their text is in inline_ rather than a v; for every
        // other type a cell with no or empty v is EMPTY.
        if (c_kind_ == CellKind::Inline) return pooled_text(inline_);
        if (!has_v_ || buf_.empty()) return EMPTY;  // no stored value (a formula never computed)
        switch (c_kind_) {
            case CellKind::Number: {
                bool is_int = false;
                bool beyond_int64 = false;
                std::int64_t i = 0;
                double d = 0;
                if (!parse_number(buf_, is_int, beyond_int64, i, d)) fail_cell("bad number '" + buf_ + "'");
                // The style's format class decides: Number keeps exact integers, keeps
                // out-of-range integers as reals and hands other doubles to number_to_cell; any
                // other class turns the serial into a date or time, with date1904 choosing the
                // epoch.
                FormatClass cls = (*ctx_.number_class)[c_style_];
                if (cls == FormatClass::Number)
                    return is_int ? CellValue::integer(i) : beyond_int64 ? CellValue::real(d) : number_to_cell(d);
                CellValue v = serial_to_cell(is_int ? static_cast<double>(i) : d, ctx_.date1904, cls);
                return v.is_missing() ? error_value("#VALUE!") : v;  // a serial beyond the calendar
            }
            case CellKind::Shared: {
                std::uint64_t idx = 0;
                std::string_view t = trim_ascii(buf_);
                auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), idx);
                // Only whitespace may surround the index; any other stray byte fails the cell.
                if (ec != std::errc() || p != t.data() + t.size()) fail_cell("bad shared string index '" + buf_ + "'");
                if (idx >= ctx_.shared_strings->size())
                    fail_cell("shared string " + std::to_string(idx) + " does not exist");
                return CellValue::text((*ctx_.shared_strings)[idx]);
            }
            case CellKind::Str:
                return pooled_text(buf_);
            case CellKind::Bool: {
                std::string_view t = trim_ascii(buf_);
                // After trimming, only 1, 0, true and false are accepted.
                if (t == "1" || t == "true") return CellValue::boolean(true);
                if (t == "0" || t == "false") return CellValue::boolean(false);
                fail_cell("bad boolean '" + buf_ + "'");
            }
            case CellKind::Error:
                return error_value(buf_);
            case CellKind::Date: {
                CellValue v;
                if (!parse_iso(buf_, v)) fail_cell("bad date '" + buf_ + "'");
                return v;
            }
            case CellKind::Inline:
                break;
        }
        return EMPTY;
    }

    void finish_cell() {
        in_cell_ = false;
        collecting_ = false;
        in_inline_ = false;
        CellValue v = cell_value();
        if (ctx_.styled) {
            // Styled reads count every cell toward used_rows and used_cols, even valueless ones,
            // so formatted empty cells widen the used area but not the frame.
            grid.used_rows = std::max(grid.used_rows, c_row_);
            grid.used_cols = std::max(grid.used_cols, c_col_);
        }
        bool holds = !(v.is_text() && v.as_text().empty());
        // Value-only reads drop empty cells; styled reads stage them too so their style index is
        // kept.
        if (!holds && !ctx_.styled) return;  // nothing to keep
        place(v);
        // Only cells holding a value extend last_row and last_col, which size the frame.
        if (holds) {
            last_row = std::max(last_row, c_row_);
            last_col = std::max(last_col, c_col_);
        }
    }

    void place(const CellValue& v) {
        // A new segment starts whenever the row changes, so a row repeated after another row gets
        // a second segment.
        if (segments.empty() || segments.back().row != c_row_) {
            if (!segments.empty() && segments.back().row > c_row_) rows_ascending = false;
            segments.push_back({c_row_, staged.size(), 0});
        }
        Segment& seg = segments.back();
        // The segment grows to the cell's column, padding skipped columns with EMPTY: a row with
        // cells A and D stages four cells, B and C empty. A cell left of the end just overwrites
        // its slot.
        if (c_col_ > seg.length) {
            // The staging array is bounded by MAX_GRID_CELLS counted from its start, not per row.
            if (seg.offset + c_col_ > MAX_GRID_CELLS)
                fail("the sheet holds more than " + std::to_string(MAX_GRID_CELLS) + " cells");
            staged.resize(seg.offset + c_col_, EMPTY);
            if (ctx_.styled) staged_style.resize(seg.offset + c_col_, 0);
            seg.length = c_col_;
        }
        staged[seg.offset + c_col_ - 1] = v;
        if (ctx_.styled) staged_style[seg.offset + c_col_ - 1] = c_style_;
    }

    // A ref without a colon is a single-cell range; unparsable refs are ignored and reversed
    // corners swapped, so "C3:A1" becomes A1 to C3. Merges also widen used_rows and used_cols.
    void add_merge(const char* ref) {
        if (!ref) return;
        std::string_view r(ref);
        auto colon = r.find(':');
        std::string_view a = r.substr(0, colon);
        std::string_view b = colon == std::string_view::npos ? a : r.substr(colon + 1);
        MergedRange m;
        if (!parse_cell_ref(a, m.first_col, m.first_row) || !parse_cell_ref(b, m.last_col, m.last_row)) return;
        if (m.first_row > m.last_row) std::swap(m.first_row, m.last_row);
        if (m.first_col > m.last_col) std::swap(m.first_col, m.last_col);
        grid.merges.push_back(m);
        grid.used_rows = std::max(grid.used_rows, m.last_row);
        grid.used_cols = std::max(grid.used_cols, m.last_col);
    }

    const SheetContext& ctx_;
    bool in_data_ = false;
    bool in_cell_ = false;
    bool in_inline_ = false;
    bool collecting_ = false;
    bool has_v_ = false;
    int phonetic_ = 0;
    std::uint32_t row_ = 0, col_ = 0;
    std::uint32_t c_row_ = 0, c_col_ = 0, c_style_ = 0;
    CellKind c_kind_ = CellKind::Number;
    std::string buf_, inline_;
};

// Labels 0 to n-1, used for both rows and columns.
std::vector<Label> int_labels(std::size_t n) {
    std::vector<Label> v;
    v.reserve(n);
    for (std::size_t i = 0; i < n; ++i) v.emplace_back(static_cast<std::int64_t>(i));
    return v;
}

}  // namespace

SheetGrid read_sheet(ZipArchive& zip, const std::string& part, const SheetContext& ctx) {
    SheetHandler h(ctx);
    h.reserve(zip.declared_size(part));
    parse_part(zip, part, h, "sheet '" + ctx.sheet + "': ");

    // The frame spans from A1 to the last row and column holding a value, so leading empty rows
    // and columns stay as blanks and styled-only cells beyond that corner are left out.
    const std::size_t rows = h.last_row, cols = h.last_col;
    // The product is taken in 64 bits so the size check itself cannot wrap.
    if (static_cast<std::uint64_t>(rows) * cols > MAX_GRID_CELLS)
        throw ReadError(ctx.file, "sheet '" + ctx.sheet + "': the grid of " + std::to_string(rows) + " rows and " +
                                      std::to_string(cols) + " columns is too large");
    SheetGrid grid = std::move(h.grid);
    Frame frame;
    // last_row and last_col are raised together, so here both are zero and the frame has no cells.
    if (rows == 0 || cols == 0) {
        frame = Frame(int_labels(cols), int_labels(rows));
    } else if (h.rows_ascending) {
        // The usual case: one pass, row after row.
        frame = Frame(int_labels(cols), {});
        frame.reserve_rows(rows);
        std::vector<CellValue> blank(cols, EMPTY), row(cols, EMPTY);
        auto seg = h.segments.begin();
        for (std::size_t r = 1; r <= rows; ++r) {
            // With rows ascending, segment rows strictly increase, so each row has at most one
            // segment and segments past the last row are simply not reached.
            if (seg == h.segments.end() || seg->row != r) {
                frame.append_row(static_cast<std::int64_t>(r - 1), blank.data());
                continue;
            }
            const CellValue* src = h.staged.data() + seg->offset;
            // A segment at least cols wide is handed over straight from staging; a shorter one is
            // copied into row and padded with EMPTY.
            if (seg->length >= cols) {
                frame.append_row(static_cast<std::int64_t>(r - 1), src);
            } else {
                std::copy(src, src + seg->length, row.begin());
                std::fill(row.begin() + seg->length, row.end(), EMPTY);
                frame.append_row(static_cast<std::int64_t>(r - 1), row.data());
            }
            ++seg;
        }
    } else {
        frame = Frame(int_labels(cols), int_labels(rows));
        // Every cell is first set to EMPTY, then each segment is written at its row; rows past the
        // grid are skipped and columns past cols cut off.
        CellValue* cells = &frame.at(0, 0);
        std::fill(cells, cells + rows * cols, EMPTY);
        for (const Segment& seg : h.segments) {
            if (seg.row > rows) continue;
            std::size_t n = std::min<std::size_t>(seg.length, cols);
            CellValue* dst = cells + (seg.row - 1) * cols;
            const CellValue* src = h.staged.data() + seg.offset;
            // A row listed twice: later cells win, gaps keep what was there.
            for (std::size_t c = 0; c < n; ++c)
                if (!(src[c].is_text() && src[c].as_text().empty())) dst[c] = src[c];
        }
    }
    // Style indexes copy each segment's whole length in order, so for a repeated row the later
    // segment overwrites earlier styles, including its empty cells; columns past every segment
    // keep 0.
    if (ctx.styled && rows > 0 && cols > 0) {
        grid.style_index.assign(rows * cols, 0);
        for (const Segment& seg : h.segments) {
            if (seg.row > rows) continue;
            std::size_t n = std::min<std::size_t>(seg.length, cols);
            const std::uint32_t* src = h.staged_style.data() + seg.offset;
            std::copy(src, src + n, grid.style_index.data() + (seg.row - 1) * cols);
        }
    }
    grid.frame = std::move(frame);
    return grid;
}

}  // namespace dodedir::io::xlsx
