/*
 * Reads one xlsx sheet with its styles and turns it into SheetData. It can trim to the bounding
 * box of cells with visible text, shifts merged ranges into 0-based grid coordinates, and copies
 * the values, converting serials to dates while keeping the raw values. Styles are mapped through
 * interned formats, and the covered cells of merges are reset to format 0. load_all_sheets reads
 * the file once for each sheet name, in the order the names come back.
 */
#include "dodedir/horizontal/detection/sheet_loader.h"

#include <algorithm>
#include <memory>

#include "dodedir/horizontal/detection/cell_predicates.h"
#include "dodedir/horizontal/detection/py_text.h"
#include "dodedir/io/xlsx_styled.h"

namespace dodedir::detection {

namespace {

bool is_present(const CellValue& v) { return has_visible_text(v); }

// An explicit ARGB colour other than transparent black or white is a visible fill.
bool visible_fill(const io::CellStyle& s) {
    // Gradients, missing or "none" patterns and non-RGB colours all count as no fill.
    if (s.fill_gradient || s.fill_pattern.empty() || s.fill_pattern == "none") return false;
    if (s.fill_color_kind != io::ColorKind::Rgb) return false;
    std::string rgb = s.fill_rgb;
    if (rgb.size() == 6) rgb = "00" + rgb;  // a colour without alpha is read as 00RRGGBB
    // Only these three values count as invisible, so any other RGB, opaque black included, is a
    // fill.
    return rgb != "00000000" && rgb != "FFFFFFFF" && rgb != "00FFFFFF";
}

CellFormat format_of(const io::CellStyle& s) {
    CellFormat f;
    f.is_bold = s.bold;
    f.font_size = s.font_size;
    f.has_fill = visible_fill(s);
    f.border_top = s.border_top;
    f.border_bottom = s.border_bottom;
    f.border_left = s.border_left;
    f.border_right = s.border_right;
    return f;
}

struct Extent {
    int first_row = -1, last_row = -1, first_col = -1, last_col = -1;
};

// The bounding box of cells with visible text, with every field at -1 when there are none.
Extent present_extent(const Frame& values) {
    Extent e;
    const int rows = static_cast<int>(values.rows()), cols = static_cast<int>(values.cols());
    for (int r = 0; r < rows; ++r) {
        const CellValue* row = values.row_data(static_cast<std::size_t>(r));
        for (int c = 0; c < cols; ++c) {
            if (!is_present(row[c])) continue;
            if (e.first_row < 0) e.first_row = r;
            e.last_row = r;
            // Rows are scanned top down, so first_row is set once, but the first column needs a
            // running minimum.
            e.first_col = e.first_col < 0 ? c : std::min(e.first_col, c);
            e.last_col = std::max(e.last_col, c);
        }
    }
    return e;
}

SheetData to_sheet_data(io::StyledSheet&& src, bool trim) {
    SheetData out;
    out.sheet_name = src.name;
    const int used_rows = static_cast<int>(src.used_rows), used_cols = static_cast<int>(src.used_cols);

    // The grid: the present cells' bounding box, or (untrimmed) everything from
    // A1 that the reader holds; rows and columns past the last stored value are
    // all empty and are not materialised, however far the used range claims to reach.
    int r0 = 0, c0 = 0, rows = static_cast<int>(src.values.rows()), cols = static_cast<int>(src.values.cols());
    // Untrimmed, the grid starts at A1 and takes the reader's whole frame.
    if (trim) {
        const Extent e = present_extent(src.values);
        if (e.first_row < 0) {
            rows = cols = 0;
        } else {
            r0 = e.first_row;
            c0 = e.first_col;
            rows = e.last_row - e.first_row + 1;
            cols = e.last_col - e.first_col + 1;
        }
    }
    // An empty sheet keeps zero rows and columns but still records the used range.
    if (rows == 0 || cols == 0) {
        out.trim_bounds = TrimBounds{0, 0, used_rows, used_cols};
        return out;
    }
    out.rows = rows;
    out.cols = cols;
    out.trim_bounds = TrimBounds{r0, c0, used_rows, used_cols};

    // Merged ranges first: covered cells take the default format.
    out.merge_map = MergeMap(rows, cols);
    for (const io::MergedRange& m : src.merges) {
        MergeInfo info;
        // Merges come in 1-based sheet coordinates, so 1 and the trim origin are subtracted: B3:C3
        // with r0 = 2 and c0 = 1 becomes row 0, columns 0 to 1.
        info.min_row = static_cast<int>(m.first_row) - 1 - r0;
        info.max_row = static_cast<int>(m.last_row) - 1 - r0;
        info.min_col = static_cast<int>(m.first_col) - 1 - c0;
        info.max_col = static_cast<int>(m.last_col) - 1 - c0;
        info.origin_row = info.min_row;
        info.origin_col = info.min_col;
        out.merge_map.add(info);
    }

    out.value_grid = ValueGrid(rows, cols);
    out.value_grid.owners.push_back(std::make_shared<Frame>(src.values.select_rows({})));  // keeps the texts
    out.format_grid = FormatGrid(rows, cols);
    // Maps each reader style index to its interned format, so styles with equal CellFormat share
    // one entry.
    std::vector<std::uint32_t> palette(src.styles.size());
    for (std::size_t k = 0; k < src.styles.size(); ++k) palette[k] = out.format_grid.intern(format_of(src.styles[k]));

    const std::size_t src_cols = src.values.cols();
    for (int r = 0; r < rows; ++r) {
        const CellValue* row = src.values.row_data(static_cast<std::size_t>(r0 + r)) + c0;
        const std::uint32_t* styles = src.style_index.data() + static_cast<std::size_t>(r0 + r) * src_cols + c0;
        for (int c = 0; c < cols; ++c) {
            // Empty text is stored as a default value, so it reads as blank.
            const CellValue raw = row[c].is_text() && row[c].as_text().empty() ? CellValue() : row[c];
            const CellValue v = excel_serial_to_date(raw);
            out.value_grid.at(r, c) = v;
            // When conversion changed the type, the raw value is kept under its position. Entries
            // are appended in row-major scan order.
            if (v.type() != raw.type()) out.serial_originals.emplace_back(position_key(r, c), raw);
            // Style indices beyond the reader's style list leave the cell at format 0.
            if (styles[c] < palette.size()) out.format_grid.set_index(r, c, palette[styles[c]]);
        }
    }
    // Covered cells of merged ranges keep the default format.
    for (const MergeMap::Entry& e : out.merge_map.entries())
        for (int r = std::max(e.min_row, 0); r <= std::min(e.max_row, rows - 1); ++r)
            for (int c = std::max(e.min_col, 0); c <= std::min(e.max_col, cols - 1); ++c) {
                // Only cells other than a merge's origin are reset, so the origin keeps its own
                // style.
                const MergeInfo* m = out.merge_map.find(r, c);
                if (m != nullptr && (m->origin_row != r || m->origin_col != c)) out.format_grid.set_index(r, c, 0);
            }
    return out;
}

}  // namespace

SheetData load_sheet(const std::string& path, const std::string& sheet_name, bool trim) {
    return to_sheet_data(io::read_xlsx_sheet_styled(path, sheet_name), trim);
}

std::vector<std::pair<std::string, SheetData>> load_all_sheets(const std::string& path, bool trim) {
    std::vector<std::pair<std::string, SheetData>> out;
    for (const std::string& name : sheet_names(path)) out.emplace_back(name, load_sheet(path, name, trim));
    return out;
}

std::vector<std::string> sheet_names(const std::string& path) { return io::read_xlsx_sheet_names(path); }

}  // namespace dodedir::detection
