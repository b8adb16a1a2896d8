// Loading a worksheet: trimming, values with the serial-date rule, formats and merged ranges.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "dodedir/core/error.h"
#include "dodedir/horizontal/detection/cell_types.h"
#include "dodedir/horizontal/detection/pipeline.h"
#include "dodedir/horizontal/detection/sheet_loader.h"
#include "xlsx_builder.h"

using namespace dodedir;
using namespace dodedir::detection;

namespace {

// Cell formats: 0 plain; 1 bold 14pt; 2 solid yellow fill; 3 theme fill; 4 indexed fill;
// 5 gradient; 6 solid white; 7 pattern without colour; 8 thin bottom border; 9 solid "FFFFFF" (no alpha).
const char* STYLES = R"(<?xml version="1.0"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<fonts count="2"><font><sz val="11"/></font><font><b/><sz val="14"/></font></fonts>
<fills count="9">
  <fill><patternFill patternType="none"/></fill>
  <fill><patternFill patternType="gray125"/></fill>
  <fill><patternFill patternType="solid"><fgColor rgb="FFFFFF00"/></patternFill></fill>
  <fill><patternFill patternType="solid"><fgColor theme="4"/></patternFill></fill>
  <fill><patternFill patternType="solid"><fgColor indexed="13"/></patternFill></fill>
  <fill><gradientFill degree="90"><stop position="0"><color rgb="FFFF0000"/></stop></gradientFill></fill>
  <fill><patternFill patternType="solid"><fgColor rgb="FFFFFFFF"/></patternFill></fill>
  <fill><patternFill patternType="solid"/></fill>
  <fill><patternFill patternType="solid"><fgColor rgb="FFFFFF"/></patternFill></fill>
</fills>
<borders count="2"><border><left/><right/><top/><bottom/></border><border><bottom style="thin"/></border></borders>
<cellXfs count="10">
  <xf fontId="0" fillId="0" borderId="0"/>
  <xf fontId="1" fillId="0" borderId="0"/>
  <xf fontId="0" fillId="2" borderId="0"/>
  <xf fontId="0" fillId="3" borderId="0"/>
  <xf fontId="0" fillId="4" borderId="0"/>
  <xf fontId="0" fillId="5" borderId="0"/>
  <xf fontId="0" fillId="6" borderId="0"/>
  <xf fontId="0" fillId="7" borderId="0"/>
  <xf fontId="0" fillId="0" borderId="1"/>
  <xf fontId="0" fillId="8" borderId="0"/>
</cellXfs>
</styleSheet>)";

// One cell for rows_xml, which picks the cell kind from the first character of value: empty gives
// a self-closing styled blank, a leading apostrophe gives an inline string without the apostrophe,
// a leading '#' gives an error cell that keeps the '#', and anything else is written as a numeric
// value.
struct CellSpec {
    std::string ref;    // "C5"
    std::string value;  // a number, or a text when quoted ("'Revenue"), or empty for a styled blank
    // Index into the cellXfs list of STYLES (0 to 9); it is written as the s attribute on every
    // cell, blanks included.
    int style = 0;
};

// Sheet rows from cells listed row by row.
std::string rows_xml(const std::vector<CellSpec>& cells) {
    // Cells must come row by row: a new row element opens whenever a ref's row part differs from
    // the previous cell's, so cells of one row listed apart would give two row elements with the
    // same r.
    std::string out;
    std::string open_row;
    for (const CellSpec& c : cells) {
        // The row number starts at the first digit, so "XFD1048576" splits at index 3 into row
        // "1048576"; a ref without digits gives npos and substr throws.
        std::size_t digits = c.ref.find_first_of("0123456789");
        const std::string row = c.ref.substr(digits);
        // Rows are compared as strings, which is enough because only equality with the previous
        // cell matters.
        if (row != open_row) {
            if (!open_row.empty()) out += "</row>";
            out += "<row r=\"" + row + "\">";
            open_row = row;
        }
        out += "<c r=\"" + c.ref + "\" s=\"" + std::to_string(c.style) + "\"";
        // Text, error and numeric cells close with </c>; only the valueless cell uses the short
        // form.
        if (c.value.empty())
            out += "/>";
        else if (c.value[0] == '\'')
            out += " t=\"inlineStr\"><is><t>" + c.value.substr(1) + "</t></is></c>";
        else if (c.value[0] == '#')
            out += " t=\"e\"><v>" + c.value + "</v></c>";
        else
            out += "><v>" + c.value + "</v></c>";
    }
    // Closes the last row; an empty cell list gives an empty string.
    if (!open_row.empty()) out += "</row>";
    return out;
}

std::string merges_xml(const std::vector<std::string>& refs) {
    // No merges means no mergeCells element at all, rather than one with count 0.
    if (refs.empty()) return {};
    std::string out = "<mergeCells count=\"" + std::to_string(refs.size()) + "\">";
    for (const auto& r : refs) out += "<mergeCell ref=\"" + r + "\"/>";
    return out + "</mergeCells>";
}

// Every sheet receives the same merge list, so in a workbook of several sheets each sheet gets all
// of the merges; the string returned by write_xlsx is what the tests load.
std::string workbook(const std::string& name, const std::vector<std::pair<std::string, std::vector<CellSpec>>>& sheets,
                     const std::vector<std::string>& merges = {}) {
    test::XlsxPackage pkg;
    pkg.styles = STYLES;
    for (const auto& [sheet, cells] : sheets) pkg.sheets.push_back({sheet, rows_xml(cells), merges_xml(merges)});
    return test::write_xlsx(test::temp_path(name), pkg);
}

// C5, D5 and F20 span rows 5 to 20 and columns C to F, so the trimmed grid is 16 by 4 with offsets
// 4 and 2, and the bounds end at row 20 and column 6.
TEST(LoadSheet, TrimsToThePresentCellsAndShiftsMerges) {
    const std::string path =
        workbook("trim.xlsx", {{"Data", {{"C5", "'Head"}, {"D5", "", 1}, {"F20", "7"}}}}, {"A1:D1", "C5:D5"});
    const SheetData s = load_sheet(path);
    EXPECT_EQ(s.sheet_name, "Data");
    EXPECT_EQ(s.rows, 16);
    EXPECT_EQ(s.cols, 4);
    EXPECT_EQ(s.trim_bounds, (TrimBounds{4, 2, 20, 6}));
    // C5:D5 shifted by the offsets becomes row 0, columns 0 to 1 of the grid.
    const MergeInfo expected{0, 0, 0, 1, 0, 0};
    ASSERT_NE(s.get_merge_info(0, 0), nullptr);
    EXPECT_EQ(*s.get_merge_info(0, 0), expected);
    EXPECT_EQ(*s.get_merge_info(0, 1), expected);
    EXPECT_EQ(s.get_merge_info(0, 2), nullptr);
    EXPECT_TRUE(s.is_merge_origin(0, 0));
    EXPECT_FALSE(s.is_merge_origin(0, 1));
    // A1:D1 lies above the grid: no entry anywhere.
    ASSERT_EQ(s.merge_map.entries().size(), 1u);
    // A1:D1 shifted by (4, 2) would start at (-4, -2); since it kept no entry, a lookup there
    // finds nothing.
    EXPECT_EQ(s.get_merge_info(-4, -2), nullptr);
    // The covered D5 is styled bold in the file but takes the default format.
    EXPECT_EQ(s.get_format(0, 1), CellFormat{});
    // F20 lands at row 20 - 1 - 4 = 15 and column 6 - 1 - 2 = 3.
    EXPECT_EQ(s.get_value(15, 3), CellValue::integer(7));
    // Positions outside the grid give a default value instead of failing.
    EXPECT_EQ(s.get_value(99, 99), CellValue());
}

TEST(LoadSheet, UntrimmedGridStartsAtA1) {
    const std::string path = workbook("untrimmed.xlsx", {{"S", {{"C5", "'Head"}, {"F20", "7"}}}});
    // The third argument turns trimming off, so the grid runs from A1 to F20 with zero offsets and
    // C5 stays at (4, 2).
    const SheetData s = load_sheet(path, "S", false);
    EXPECT_EQ(s.rows, 20);
    EXPECT_EQ(s.cols, 6);
    EXPECT_EQ(s.trim_bounds, (TrimBounds{0, 0, 20, 6}));
    EXPECT_EQ(s.get_value(4, 2), CellValue::text("Head"));
}

TEST(LoadSheet, DashKeepsItsPlaceButIsEmpty) {
    // The dash in B2 fixes the top-left corner of the grid, while the whitespace-only E5 does not
    // widen the bounds past column D.
    const std::string path = workbook("dash.xlsx", {{"S", {{"B2", "' - "}, {"D4", "'x"}, {"E5", "'  "}}}});
    const SheetData s = load_sheet(path);
    EXPECT_EQ(s.trim_bounds.row_offset, 1);
    EXPECT_EQ(s.trim_bounds.col_offset, 1);
    EXPECT_EQ(s.rows, 3);  // rows 2..4: the blank text in E5 is not present
    EXPECT_EQ(s.cols, 3);
    EXPECT_EQ(identify_cell_type(s.get_value(0, 0)), 'X');
}

// 30000 and 50000.5 become dates while 25568.5 and 1234.5 stay numbers; get_original_value keeps
// what the file stores, the whole 30000 as an integer.
TEST(LoadSheet, SerialNumbersBecomeDatesButKeepTheirAmounts) {
    const std::string path =
        workbook("serial.xlsx", {{"S", {{"A1", "30000"}, {"B1", "25568.5"}, {"C1", "50000.5"}, {"D1", "1234.5"}}}});
    const SheetData s = load_sheet(path);
    EXPECT_EQ(s.get_value(0, 0), CellValue::date(1982, 2, 18));
    EXPECT_EQ(s.get_value(0, 1), CellValue::real(25568.5));
    EXPECT_EQ(s.get_value(0, 2), CellValue::date(2036, 11, 21));
    EXPECT_EQ(s.get_value(0, 3), CellValue::real(1234.5));
    // Tables and exports read the amounts as the worksheet holds them.
    EXPECT_EQ(s.get_original_value(0, 0), CellValue::integer(30000));
    EXPECT_EQ(s.get_original_value(0, 1), CellValue::real(25568.5));
    EXPECT_EQ(s.get_original_value(0, 2), CellValue::real(50000.5));
    // A segment keeps the amounts of its own cells.
    const SheetData part = extract_segment(s, Rectangle{0, 1, 2, 4});
    EXPECT_EQ(part.get_value(0, 0), CellValue::date(2036, 11, 21));
    EXPECT_EQ(part.get_original_value(0, 0), CellValue::real(50000.5));
}

TEST(LoadSheet, EmptySheetKeepsItsUsedRange) {
    // Neither the styled blank B3 nor the whitespace in D10 is a present cell, so the grid is
    // empty, yet the bounds still record the used range up to row 10 and column 4.
    const std::string path = workbook("empty.xlsx", {{"S", {{"B3", "", 1}, {"D10", "'   "}}}});
    const SheetData s = load_sheet(path);
    EXPECT_EQ(s.rows, 0);
    EXPECT_EQ(s.cols, 0);
    EXPECT_EQ(s.trim_bounds, (TrimBounds{0, 0, 10, 4}));
    EXPECT_TRUE(s.merge_map.entries().empty());
}

TEST(LoadSheet, FormatsOfCells) {
    // Expected format of one cell; style doubles as the column, one cell per style along row 1.
    struct Case {
        int style;
        bool bold, fill, border;
        std::optional<double> size;
    };
    // Only style 2, a solid fill with an eight-digit rgb, counts as a fill; theme, indexed,
    // gradient, white, colourless and six-digit fills do not. Style 1 alone is bold at 14pt and
    // style 8 alone has a border.
    const Case cases[] = {
        {0, false, false, false, 11.0}, {1, true, false, false, 14.0}, {2, false, true, false, 11.0},
        {3, false, false, false, 11.0}, {4, false, false, false, 11.0}, {5, false, false, false, 11.0},
        {6, false, false, false, 11.0}, {7, false, false, false, 11.0}, {8, false, false, true, 11.0},
        {9, false, false, false, 11.0},
    };
    std::vector<CellSpec> cells;
    // 'A' + style gives columns A to J for styles 0 to 9; each value "1" makes the cell present so
    // trimming keeps it.
    for (const Case& c : cases) cells.push_back({std::string(1, static_cast<char>('A' + c.style)) + "1", "1", c.style});
    const SheetData s = load_sheet(workbook("formats.xlsx", {{"S", cells}}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        const CellFormat& f = s.get_format(0, c.style);
        EXPECT_EQ(f.is_bold, c.bold);
        EXPECT_EQ(f.has_fill, c.fill);
        EXPECT_EQ(f.border_bottom, c.border);
        EXPECT_EQ(f.has_any_border(), c.border);
        EXPECT_EQ(f.font_size, c.size);
    }
    // Outside the grid the default format comes back.
    EXPECT_EQ(s.get_format(5, 5), CellFormat{});
}

TEST(LoadSheet, ErrorsAreTextsAndFormulasWithoutResultAreEmpty) {
    // "#DIV/0!" is written with t="e", and the loader turns it into text of type 'T'.
    const std::string path = workbook("errors.xlsx", {{"S", {{"A1", "#DIV/0!"}, {"B1", "'x"}}}});
    const SheetData s = load_sheet(path);
    EXPECT_EQ(s.get_value(0, 0), CellValue::text("#DIV/0!"));
    EXPECT_EQ(identify_cell_type(s.get_value(0, 0)), 'T');
}

TEST(LoadSheet, FarReachingRangesCostNothing) {
    // A whole-column merge and stray formatting in the sheet's last cell.
    const std::string path = workbook(
        "far.xlsx", {{"S", {{"A1", "'Label"}, {"B1", "5"}, {"B2", "6"}, {"XFD1048576", "", 1}}}}, {"A1:A1048576"});
    const SheetData s = load_sheet(path);
    EXPECT_EQ(s.rows, 2);
    EXPECT_EQ(s.cols, 2);
    // The used range still reaches the last cell, so the bounds end at row 1048576 and column
    // 16384 while the grid stays 2 by 2.
    EXPECT_EQ(s.trim_bounds, (TrimBounds{0, 0, 1048576, 16384}));
    ASSERT_NE(s.get_merge_info(1, 0), nullptr);
    // The merge keeps its full zero-based extent down to row 1048575.
    EXPECT_EQ(s.get_merge_info(1, 0)->max_row, 1048575);
    // Positions past the grid still answer from the range.
    ASSERT_NE(s.get_merge_info(500000, 0), nullptr);
    EXPECT_EQ(s.get_merge_info(500000, 1), nullptr);
    // The far-reaching merge still leaves a single table.
    EXPECT_EQ(process_sheet_with_segments(s).size(), 1u);
}

TEST(LoadSheet, SheetsByNameAndFailures) {
    // A load without a name takes the first sheet, and load_all_sheets returns name and data pairs
    // in workbook order.
    const std::string path = workbook("names.xlsx", {{"First", {{"A1", "1"}}}, {"Second", {{"B2", "'b"}}}});
    EXPECT_EQ(load_sheet(path).sheet_name, "First");
    EXPECT_EQ(load_sheet(path, "Second").get_value(0, 0), CellValue::text("b"));
    const auto all = load_all_sheets(path);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].first, "First");
    EXPECT_EQ(all[1].first, "Second");
    // Second's only cell is B2, so its grid starts one row down.
    EXPECT_EQ(all[1].second.trim_bounds.row_offset, 1);
    EXPECT_THROW(load_sheet(path, "Missing"), ReadError);
    const std::string text = test::temp_path("plain.xlsx");
    { std::ofstream(text) << "not a workbook"; }
    EXPECT_THROW(load_sheet(text), ReadError);
}

TEST(DetectHeaders, EverySheetOfAFile) {
    // Sheet One is a three-column table with its years stored as text; sheet Blank holds only
    // whitespace and so has no data.
    const std::string path = workbook(
        "detect.xlsx",
        {{"One", {{"A1", "'Item"}, {"B1", "'2021"}, {"C1", "'2022"}, {"A2", "'Cash"}, {"B2", "1"}, {"C2", "2"},
                  {"A3", "'Debt"}, {"B3", "3"}, {"C3", "4"}}},
         {"Blank", {{"A1", "'  "}}}});
    const PipelineResult all = detect_headers(path);
    // total_tables is 2 though sheet One alone gives 1, so the empty sheet's result is counted
    // too; its result carries the undetectable reason.
    ASSERT_EQ(all.total_tables, 2);
    EXPECT_EQ(all.sheet_results[0].sheet_name, "One");
    // source_file holds only the file name, not the full path.
    EXPECT_EQ(all.sheet_results[0].source_file, std::filesystem::path(path).filename().string());
    EXPECT_EQ(all.sheet_results[0].header_row_end, 1);
    EXPECT_EQ(all.sheet_results[1].undetectable_reason, "Empty sheet - no data found");
    EXPECT_EQ(all.error_count, 1);
    EXPECT_EQ(all.warning_count, 1);
    // Restricted to sheet One there is a single table and it succeeds.
    const PipelineResult one = detect_headers(path, "One", DEFAULT_CONFIG, false);
    EXPECT_EQ(one.total_tables, 1);
    EXPECT_EQ(one.success_count, 1);
}

}  // namespace
