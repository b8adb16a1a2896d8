/*
 * Writes a styled workbook with one or more sheets through the libxlsxwriter C library, into the
 * temporary file of an AtomicFile. save() commits that file only after the library has closed the
 * workbook without error. Sheets are added by name, and cells are written by row and column. Each
 * cell write first checks row order when constant memory is on. It then maps the optional
 * XlsxStyle to a library format, cached per distinct style, and turns any library error into an
 * Error that names the cell. The expected order is: add sheets, write cells, then call save once.
 */
#include "dodedir/io/xlsx_writer.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cctype>
#include <utility>

#include "dodedir/core/error.h"
#include "dodedir/io/atomic_file.h"

namespace dodedir::io {

struct XlsxWriter::Impl {
    std::string path;
    XlsxWriteOptions options;
    std::unique_ptr<AtomicFile> file;
    lxw_workbook* wb = nullptr;
    std::vector<std::unique_ptr<XlsxSheet>> sheets;
    // Pairs each distinct style with its library format. Lookups scan the list, so their cost
    // grows with the number of distinct styles.
    std::vector<std::pair<XlsxStyle, lxw_format*>> formats;

    // Returns the cached format for an equal style. Otherwise it creates a format, sets only the
    // properties that differ from the defaults, and caches it. A null from workbook_add_format is
    // reported as an allocation failure.
    lxw_format* format(const XlsxStyle& s) {
        for (auto& [style, f] : formats)
            if (style == s) return f;
        lxw_format* f = workbook_add_format(wb);
        if (!f) throw Error("Cannot write " + path + ": out of memory for a cell format");
        if (s.bold) format_set_bold(f);
        if (s.italic) format_set_italic(f);
        // A size of zero or less keeps the default font size.
        if (s.font_size > 0) format_set_font_size(f, s.font_size);
        if (s.font_color) format_set_font_color(f, static_cast<lxw_color_t>(*s.font_color));
        if (s.fill_color) {
            // The background colour fills the cell only under a solid pattern, so the pattern is
            // set along with it.
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, static_cast<lxw_color_t>(*s.fill_color));
        }
        switch (s.align) {
        case HAlign::General: break;
        case HAlign::Left: format_set_align(f, LXW_ALIGN_LEFT); break;
        case HAlign::Center: format_set_align(f, LXW_ALIGN_CENTER); break;
        case HAlign::Right: format_set_align(f, LXW_ALIGN_RIGHT); break;
        }
        switch (s.valign) {
        case VAlign::Bottom: break;
        // The vertical alignment uses the same call as the horizontal one; both settings stay on
        // the format.
        case VAlign::Top: format_set_align(f, LXW_ALIGN_VERTICAL_TOP); break;
        case VAlign::Center: format_set_align(f, LXW_ALIGN_VERTICAL_CENTER); break;
        }
        if (s.wrap) format_set_text_wrap(f);
        if (s.thin_border) format_set_border(f, LXW_BORDER_THIN);
        if (!s.number_format.empty()) format_set_num_format(f, s.number_format.c_str());
        formats.emplace_back(s, f);
        return f;
    }
};

// Rejects names a worksheet cannot take: an empty name, more than 31 characters, any of [ ] : * ?
// / \, or an apostrophe at either end. The quoted name is built first so that every message shows
// it.
void check_sheet_name(std::string_view name) {
    std::string quoted(1, '\'');
    quoted.append(name);
    quoted += '\'';
    if (name.empty()) throw Error("Invalid sheet name " + quoted + ": a sheet name cannot be empty");
    const std::size_t chars = static_cast<std::size_t>(
        std::count_if(name.begin(), name.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
    if (chars > 31) throw Error("Invalid sheet name " + quoted + ": longer than 31 characters");
    if (name.find_first_of("[]:*?/\\") != std::string_view::npos)
        throw Error("Invalid sheet name " + quoted + ": it cannot contain any of [ ] : * ? / \\");
    if (name.front() == '\'' || name.back() == '\'')
        throw Error("Invalid sheet name " + quoted + ": it cannot begin or end with an apostrophe");
}

XlsxWriter::XlsxWriter(std::string path, XlsxWriteOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->path = std::move(path);
    impl_->options = options;
    impl_->file = std::make_unique<AtomicFile>(impl_->path);
    lxw_workbook_options o{};
    o.constant_memory = options.constant_memory ? LXW_TRUE : LXW_FALSE;
    // ZIP64 follows the constant-memory option; it is not set on its own.
    o.use_zip64 = options.constant_memory ? LXW_TRUE : LXW_FALSE;  // large tables may pass 4 GB
    // The library writes only to the temporary path; the target is replaced at commit.
    impl_->wb = workbook_new_opt(impl_->file->temp_path().c_str(), &o);
    if (!impl_->wb) throw Error("Cannot write " + impl_->path + ": the workbook cannot be created");
}

XlsxWriter::~XlsxWriter() {
    // wb is still set only when save did not close it; freeing it then drops the workbook without
    // writing it.
    if (impl_->wb) lxw_workbook_free(impl_->wb);
    // The AtomicFile removes its temporary file unless it was committed.
}

XlsxSheet& XlsxWriter::add_sheet(const std::string& name) {
    check_sheet_name(name);
    // Lowercases byte by byte with std::tolower, for the duplicate test below.
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    // Names clash regardless of case, so "Data" and "DATA" cannot both be added.
    for (const auto& s : impl_->sheets)
        if (lower(s->name()) == lower(name)) throw Error("Invalid sheet name '" + name + "': the workbook already has it");
    lxw_worksheet* ws = workbook_add_worksheet(impl_->wb, name.c_str());
    if (!ws) throw Error("Cannot add the sheet '" + name + "' to " + impl_->path);
    // Each sheet lives on the heap, so the returned reference stays valid as the vector grows.
    impl_->sheets.push_back(std::unique_ptr<XlsxSheet>(new XlsxSheet(*this, ws, name)));
    return *impl_->sheets.back();
}

void XlsxWriter::save() {
    if (!impl_->wb) throw Error("Cannot write " + impl_->path + ": the workbook was already saved");
    // A workbook must have at least one sheet, so an empty one gets "Sheet1".
    if (impl_->sheets.empty()) add_sheet("Sheet1");  // a workbook needs one sheet
    lxw_error err = workbook_close(impl_->wb);  // frees the workbook
    // Cleared before the error test because the close frees the workbook either way; the
    // destructor then cannot free it a second time.
    impl_->wb = nullptr;
    if (err != LXW_NO_ERROR) {
        // On failure the temporary file is dropped, and the target is left as it was.
        impl_->file->discard();
        throw Error("Cannot write " + impl_->path + ": " + lxw_strerror(err));
    }
    impl_->file->commit();
}

// Turns a nonzero library code into an Error naming the cell in A1 form, such as row 0, column 1
// as B1; a 32-byte buffer holds any cell name.
void XlsxSheet::check(int err, std::uint32_t row, std::uint16_t col) const {
    if (err == LXW_NO_ERROR) return;
    char cell[32];
    lxw_rowcol_to_cell(cell, row, col);
    throw Error("Cannot write cell " + std::string(cell) + " of sheet '" + name_ + "' in " + book_.impl_->path + ": " +
                lxw_strerror(static_cast<lxw_error>(err)));
}

// Applies only in constant-memory mode, where rows must not go back. The same row may be entered
// again, and last_row_ keeps the last row entered.
void XlsxSheet::enter_row(std::uint32_t row) {
    if (!book_.impl_->options.constant_memory) return;
    if (static_cast<std::int64_t>(row) < last_row_) {
        throw Error("Cannot write row " + std::to_string(row + 1) + " of sheet '" + name_ +
                    "': in constant-memory mode rows must be written in order");
    }
    last_row_ = row;
}

// With neither a style nor a default format, this returns null and the library's default format is
// used. A style with its own number format keeps it. Otherwise a copy of the style, or of an empty
// style, takes the default format: a plain date gets DATE_FORMAT, while a style that sets "yyyy"
// keeps "yyyy".
void* XlsxSheet::format_for(const XlsxStyle* style, const char* default_number_format) {
    if (!style && !default_number_format) return nullptr;
    if (!default_number_format || (style && !style->number_format.empty())) return book_.impl_->format(*style);
    XlsxStyle s = style ? *style : XlsxStyle{};
    s.number_format = default_number_format;
    return book_.impl_->format(s);
}

// The macros cast the stored untyped handles back to library types for the calls below.
#define WS static_cast<lxw_worksheet*>(ws_)
#define FMT(style, def) static_cast<lxw_format*>(format_for(style, def))

void XlsxSheet::write_text(std::uint32_t row, std::uint16_t col, std::string_view text, const XlsxStyle* style) {
    enter_row(row);
    // Copied so that the library receives a null-terminated string.
    const std::string s(text);
    check(worksheet_write_string(WS, row, col, s.c_str(), FMT(style, nullptr)), row, col);
}

void XlsxSheet::write_number(std::uint32_t row, std::uint16_t col, double number, const XlsxStyle* style) {
    enter_row(row);
    check(worksheet_write_number(WS, row, col, number, FMT(style, nullptr)), row, col);
}

void XlsxSheet::write_boolean(std::uint32_t row, std::uint16_t col, bool value, const XlsxStyle* style) {
    enter_row(row);
    check(worksheet_write_boolean(WS, row, col, value ? 1 : 0, FMT(style, nullptr)), row, col);
}

void XlsxSheet::write_blank(std::uint32_t row, std::uint16_t col, const XlsxStyle& style) {
    enter_row(row);
    check(worksheet_write_blank(WS, row, col, FMT(&style, nullptr)), row, col);
}

void XlsxSheet::write_formula(std::uint32_t row, std::uint16_t col, const std::string& formula, double cached,
                              const XlsxStyle* style) {
    enter_row(row);
    check(worksheet_write_formula_num(WS, row, col, formula.c_str(), FMT(style, nullptr), cached), row, col);
}

void XlsxSheet::write_formula(std::uint32_t row, std::uint16_t col, const std::string& formula,
                              const std::string& cached, const XlsxStyle* style) {
    enter_row(row);
    check(worksheet_write_formula_str(WS, row, col, formula.c_str(), FMT(style, nullptr), cached.c_str()), row, col);
}

void XlsxSheet::write(std::uint32_t row, std::uint16_t col, const CellValue& v, const XlsxStyle* style) {
    constexpr double US_PER_DAY = 86400e6;
    switch (v.type()) {
    case CellType::Missing:
        // A missing value becomes a blank cell only when a style is given, so its formatting
        // shows; with no style nothing is written.
        if (style) write_blank(row, col, *style);
        return;
    case CellType::Text: write_text(row, col, v.as_text(), style); return;
    case CellType::Integer: write_number(row, col, static_cast<double>(v.as_integer()), style); return;
    case CellType::Real: write_number(row, col, v.as_real(), style); return;
    case CellType::Boolean: write_boolean(row, col, v.as_boolean(), style); return;
    case CellType::DateTime:
    case CellType::Date: {
        const bool is_date = v.type() == CellType::Date;
        const CivilDateTime c = is_date ? [&] {
            CivilDateTime d;
            civil_from_days(v.date_days(), d.year, d.month, d.day);
            return d;
        }() : split_datetime_us(v.datetime_us());
        // Years outside 1900 to 9999 have no serial, so the value is written as its text.
        if (c.year < 1900 || c.year > 9999) {
            write_text(row, col, to_text(v), style);
            return;
        }
        // Microseconds become fractional seconds: 30 s and 500000 µs give 30.5.
        lxw_datetime dt{c.year, c.month, c.day, c.hour, c.minute, c.second + c.microsecond / 1e6};
        // The library call here bypasses the write_* helpers, so the row order is checked
        // directly.
        enter_row(row);
        check(worksheet_write_datetime(WS, row, col, &dt, FMT(style, is_date ? DATE_FORMAT : DATETIME_FORMAT)), row,
              col);
        return;
    }
    case CellType::Time:
        enter_row(row);
        // A time becomes a fraction of a day in microseconds: 06:00 is 21600e6 / 86400e6 = 0.25.
        check(worksheet_write_number(WS, row, col, static_cast<double>(v.time_us()) / US_PER_DAY,
                                     FMT(style, TIME_FORMAT)),
              row, col);
        return;
    }
}

void XlsxSheet::set_column_width(std::uint16_t first, std::uint16_t last, double width) {
    // Errors are reported at row 0 of the first column.
    check(worksheet_set_column(WS, first, last, width, nullptr), 0, first);
}

void XlsxSheet::set_row_height(std::uint32_t row, double height) {
    check(worksheet_set_row(WS, row, height, nullptr), row, 0);
}

// The library call's result is not checked here.
void XlsxSheet::freeze_panes(std::uint32_t row, std::uint16_t col) { worksheet_freeze_panes(WS, row, col); }

#undef FMT
#undef WS

}  // namespace dodedir::io
