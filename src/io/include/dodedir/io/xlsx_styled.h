#pragma once
// One worksheet of an .xlsx/.xlsm workbook with what the horizontal loader needs
// beyond the values: each cell's font, fill and borders, the merged ranges and the
// used range. The value-only reader (read_workbook) pays nothing for this.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dodedir/core/frame.h"

namespace dodedir::io {

// How a colour is given in the workbook.
enum class ColorKind : std::uint8_t { None, Rgb, Theme, Indexed, Auto };

// The formatting of one cell format (one entry of the workbook's cell formats).
struct CellStyle {
    bool bold = false;
    std::optional<double> font_size;   // points, as stored
    std::string fill_pattern;          // the pattern type as written ("solid", "none", ...); empty when absent
    bool fill_gradient = false;        // a gradient fill (never a pattern)
    ColorKind fill_color_kind = ColorKind::None;  // how the fill's foreground colour is given
    std::string fill_rgb;              // the ARGB text when fill_color_kind is Rgb ("FFFF0000")
    bool border_top = false;           // that side has a line style
    bool border_bottom = false;
    bool border_left = false;
    bool border_right = false;
};

// A merged range in 1-based worksheet coordinates, corners included.
struct MergedRange {
    std::uint32_t first_row = 0, first_col = 0, last_row = 0, last_col = 0;
};

struct StyledSheet {
    std::string name;
    // The grid as read_workbook gives it (columns 0..n-1 from A, rows 0..m-1 from
    // row 1, up to the last row and column holding a value), but error cells hold
    // their error text ("#DIV/0!").
    Frame values;
    // Per cell (row-major, the shape of values): an index into styles.
    std::vector<std::uint32_t> style_index;
    // The workbook's cell formats; never empty.
    std::vector<CellStyle> styles;
    // Merged ranges in the order the sheet lists them.
    std::vector<MergedRange> merges;
    // The used range as the sheet declares it (<dimension ref="A1:D20">), empty when absent.
    // Only informative: it may claim far more than the sheet holds.
    std::string dimension;
    // The used range computed from the sheet: the last row and column holding a
    // cell element (valued or only styled) or a merged range; 0 for a sheet without any.
    std::uint32_t used_rows = 0;
    std::uint32_t used_cols = 0;

    const CellStyle& style_at(std::size_t row, std::size_t col) const {
        if (row >= values.rows() || col >= values.cols()) return styles.front();
        return styles[style_index[row * values.cols() + col]];
    }
};

// The worksheet names of an .xlsx/.xlsm workbook in workbook order (chart sheets left out).
std::vector<std::string> read_xlsx_sheet_names(const std::string& path);

// Reads one worksheet with its formats; an empty sheet_name means the first
// worksheet. Throws ReadError when the file cannot be read or has no such sheet.
StyledSheet read_xlsx_sheet_styled(const std::string& path, const std::string& sheet_name = {});

// The first worksheet with every cell as its text form (to_text) and empty
// cells as empty text; error cells give their error text. For template import.
Frame read_first_sheet_as_text(const std::string& path);

}  // namespace dodedir::io
