#pragma once
// Writing Office Open XML workbooks over libxlsxwriter. The whole workbook is
// built and then written once by save(), to a temporary file beside the
// target that is renamed over it: a failed save leaves the old file whole.
//
// Rows and columns are 0-based here (row 0 is worksheet row 1, column 0 is A).
// In constant-memory mode (for large tables) each sheet keeps only its current
// row in memory, so its cells must be written row by row in ascending order;
// going back to an earlier row throws instead of losing the cells.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dodedir/core/cell_value.h"

namespace dodedir::io {

enum class HAlign : std::uint8_t { General, Left, Center, Right };
enum class VAlign : std::uint8_t { Bottom, Top, Center };

struct XlsxStyle {
    bool bold = false;
    bool italic = false;
    double font_size = 0;                     // points; 0 keeps the default (11)
    std::optional<std::uint32_t> font_color;  // 0xRRGGBB
    std::optional<std::uint32_t> fill_color;  // solid fill, 0xRRGGBB
    HAlign align = HAlign::General;
    VAlign valign = VAlign::Bottom;
    bool wrap = false;
    bool thin_border = false;                 // on all four sides
    std::string number_format;                // e.g. "#,##0.00"; empty: General

    bool operator==(const XlsxStyle&) const = default;
};

// Number formats that write(CellValue) gives dates and times without one.
inline constexpr const char* DATETIME_FORMAT = "yyyy-mm-dd hh:mm:ss";
inline constexpr const char* DATE_FORMAT = "yyyy-mm-dd";
inline constexpr const char* TIME_FORMAT = "hh:mm:ss";

// Throws dodedir::Error with a clear text when a worksheet cannot have this
// name: empty, longer than 31 characters, holding one of [ ] : * ? / \ or
// beginning or ending with an apostrophe.
void check_sheet_name(std::string_view name);

struct XlsxWriteOptions {
    bool constant_memory = false;
};

class XlsxWriter;

class XlsxSheet {
public:
    const std::string& name() const { return name_; }

    // Writes a value by its type: missing -> nothing, text -> text cell (never
    // read as a formula or a link), integer/real -> number, boolean, date-time,
    // date and time of day -> a number with DATETIME_FORMAT, DATE_FORMAT or
    // TIME_FORMAT unless the style names one. Dates before 1900, which a
    // workbook cannot hold, are written as text in their text form.
    void write(std::uint32_t row, std::uint16_t col, const CellValue& value, const XlsxStyle* style = nullptr);
    void write_text(std::uint32_t row, std::uint16_t col, std::string_view text, const XlsxStyle* style = nullptr);
    void write_number(std::uint32_t row, std::uint16_t col, double number, const XlsxStyle* style = nullptr);
    void write_boolean(std::uint32_t row, std::uint16_t col, bool value, const XlsxStyle* style = nullptr);
    // A cell holding only a style.
    void write_blank(std::uint32_t row, std::uint16_t col, const XlsxStyle& style);
    // A formula ("=..." or without the "=") with the result a reader sees
    // before the workbook is recalculated.
    void write_formula(std::uint32_t row, std::uint16_t col, const std::string& formula, double cached,
                       const XlsxStyle* style = nullptr);
    void write_formula(std::uint32_t row, std::uint16_t col, const std::string& formula, const std::string& cached,
                       const XlsxStyle* style = nullptr);

    void set_column_width(std::uint16_t first, std::uint16_t last, double width);
    void set_row_height(std::uint32_t row, double height);
    // Rows above `row` and columns left of `col` stay in view (B6 is row 5, col 1).
    void freeze_panes(std::uint32_t row, std::uint16_t col);

private:
    friend class XlsxWriter;
    XlsxSheet(XlsxWriter& book, void* worksheet, std::string name) : book_(book), ws_(worksheet), name_(std::move(name)) {}
    void check(int lxw_error, std::uint32_t row, std::uint16_t col) const;
    void enter_row(std::uint32_t row);
    void* format_for(const XlsxStyle* style, const char* default_number_format);

    XlsxWriter& book_;
    void* ws_;  // lxw_worksheet
    std::string name_;
    std::int64_t last_row_ = -1;
};

class XlsxWriter {
public:
    explicit XlsxWriter(std::string path, XlsxWriteOptions options = {});
    ~XlsxWriter();  // without save(), nothing is written to the target
    XlsxWriter(const XlsxWriter&) = delete;
    XlsxWriter& operator=(const XlsxWriter&) = delete;

    // Sheets appear in the order they are added. Throws on a name that a
    // worksheet cannot have or that an earlier sheet has (letter case ignored).
    XlsxSheet& add_sheet(const std::string& name);
    // Writes the workbook and replaces the target. Throws dodedir::Error.
    void save();

private:
    friend class XlsxSheet;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace dodedir::io
