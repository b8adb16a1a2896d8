// One worksheet with its formats, merged ranges and used range; the first sheet as texts.
#include <gtest/gtest.h>

#include "cell_print.h"
#include "dodedir/io/xlsx_styled.h"
#include "xlsx_builder.h"

namespace dodedir::io {
namespace {

using test::SheetPart;
using test::XlsxPackage;

// Cell format i in cellXfs picks a font, fill and border by index, and the expected styles below
// follow from them: format 1 the bold 14.5 font, the solid FFFFFF00 fill, a thin left and medium
// top border; format 2 a font with b set to 0 and no size, a theme fill, and start, end and hair
// bottom borders read as left, right and bottom; formats 3, 4 and 5 an indexed, gradient and
// gray125 fill. Borders without a style or with none count as absent.
const char* STYLES = R"(<?xml version="1.0"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">
<numFmts count="1"><numFmt numFmtId="164" formatCode="yyyy-mm-dd"/></numFmts>
<fonts count="3">
  <font><sz val="11"/><name val="Calibri"/></font>
  <font><b/><sz val="14.5"/></font>
  <font><b val="0"/></font>
</fonts>
<fills count="6">
  <fill><patternFill patternType="none"/></fill>
  <fill><patternFill patternType="gray125"/></fill>
  <fill><patternFill patternType="solid"><fgColor rgb="FFFFFF00"/><bgColor indexed="64"/></patternFill></fill>
  <fill><patternFill patternType="solid"><fgColor theme="4" tint="0.4"/></patternFill></fill>
  <fill><patternFill patternType="solid"><fgColor indexed="13"/></patternFill></fill>
  <fill><gradientFill degree="90"><stop position="0"><color rgb="FFFF0000"/></stop></gradientFill></fill>
</fills>
<borders count="3">
  <border><left/><right/><top/><bottom/><diagonal/></border>
  <border><left style="thin"><color auto="1"/></left><right style="none"/><top style="medium"/><bottom/></border>
  <border><start style="thin"/><end style="double"/><top/><bottom style="hair"/></border>
</borders>
<cellStyleXfs count="1"><xf numFmtId="0" fontId="1" fillId="2" borderId="1"/></cellStyleXfs>
<cellXfs count="6">
  <xf numFmtId="0" fontId="0" fillId="0" borderId="0"/>
  <xf numFmtId="0" fontId="1" fillId="2" borderId="1"/>
  <xf numFmtId="164" fontId="2" fillId="3" borderId="2" applyNumberFormat="1"/>
  <xf numFmtId="0" fontId="0" fillId="4" borderId="0"/>
  <xf numFmtId="0" fontId="0" fillId="5" borderId="0"/>
  <xf numFmtId="0" fontId="0" fillId="1" borderId="0"/>
</cellXfs>
<dxfs count="1"><dxf><font><b/></font><fill><patternFill><bgColor rgb="FF00FF00"/></patternFill></fill></dxf></dxfs>
</styleSheet>)";

// Builds a two-sheet workbook and reads one sheet with its styles; the default empty name reads
// the first sheet. "First" holds the shared string at A1; "Report" holds styled cells from B2, a
// claimed dimension and three merged ranges.
StyledSheet styled_fixture(const std::string& sheet = {}) {
    XlsxPackage pkg;
    pkg.styles = STYLES;
    pkg.shared_strings = {"<t>Title</t>"};
    SheetPart first{"First", R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)"};
    SheetPart s{"Report",
                R"(<row r="2"><c r="B2" s="1" t="s"><v>0</v></c><c r="C2" s="1"/><c r="D2" s="3"><v>1.5</v></c></row>)"
                R"(<row r="3"><c r="B3" s="2"><v>44927</v></c><c r="C3" s="4" t="e"><v>#DIV/0!</v></c><c r="D3" s="5"><f>1</f></c></row>)"
                R"(<row r="7"><c r="F7" s="1"/></row>)"};
    s.before_data = R"(<dimension ref="A1:Z99"/>)";
    s.after_data = R"(<mergeCells count="3"><mergeCell ref="B2:C2"/><mergeCell ref="E9:G10"/><mergeCell ref="A1"/></mergeCells>)";
    pkg.sheets = {first, s};
    return read_xlsx_sheet_styled(test::write_xlsx(test::temp_path("styled.xlsx"), pkg), sheet);
}

// The grid runs from A1 to D3, the last cell with a value, so it is 3 by 4 and at() takes
// zero-based positions: at(1, 1) is B2. F7 is styled but empty and does not widen it. The styled
// reader keeps error texts, and D3, a formula without a cached value, is empty text.
TEST(XlsxStyled, ValuesWithErrorTextsAndTheGridOfValues) {
    StyledSheet s = styled_fixture("Report");
    EXPECT_EQ(s.name, "Report");
    ASSERT_EQ(s.values.rows(), 3u);
    ASSERT_EQ(s.values.cols(), 4u);
    EXPECT_EQ(s.values.at(1, 1), CellValue::text("Title"));
    EXPECT_EQ(s.values.at(1, 3), CellValue::real(1.5));
    EXPECT_EQ(s.values.at(2, 1), CellValue::datetime({2023, 1, 1}));
    EXPECT_EQ(s.values.at(2, 2), CellValue::text("#DIV/0!"));
    EXPECT_EQ(s.values.at(2, 3), CellValue::text(""));
    // One style index per grid cell.
    EXPECT_EQ(s.style_index.size(), s.values.rows() * s.values.cols());
}

TEST(XlsxStyled, FormatsOfEachCell) {
    StyledSheet s = styled_fixture("Report");
    struct Expect {
        std::size_t row, col;
        bool bold;
        std::optional<double> size;
        std::string pattern;
        bool gradient;
        ColorKind kind;
        std::string rgb;
        bool top, bottom, left, right;
    };
    // Positions are zero-based: (1, 2) is C2, which has no value yet takes format 1; (0, 0) has no
    // cell and (40, 40) lies outside the grid, and both get format 0. B3's font sets no size,
    // hence nullopt.
    const Expect cases[] = {
        {0, 0, false, 11.0, "none", false, ColorKind::None, "", false, false, false, false},  // no cell: format 0
        {1, 1, true, 14.5, "solid", false, ColorKind::Rgb, "FFFFFF00", true, false, true, false},
        {1, 2, true, 14.5, "solid", false, ColorKind::Rgb, "FFFFFF00", true, false, true, false},  // styled, empty
        {1, 3, false, 11.0, "solid", false, ColorKind::Indexed, "", false, false, false, false},
        {2, 1, false, std::nullopt, "solid", false, ColorKind::Theme, "", false, true, true, true},
        {2, 2, false, 11.0, "", true, ColorKind::None, "", false, false, false, false},
        {2, 3, false, 11.0, "gray125", false, ColorKind::None, "", false, false, false, false},
        {40, 40, false, 11.0, "none", false, ColorKind::None, "", false, false, false, false},  // outside the grid
    };
    for (const auto& e : cases) {
        const CellStyle& st = s.style_at(e.row, e.col);
        std::string at = std::to_string(e.row) + "," + std::to_string(e.col);
        EXPECT_EQ(st.bold, e.bold) << at;
        EXPECT_EQ(st.font_size, e.size) << at;
        EXPECT_EQ(st.fill_pattern, e.pattern) << at;
        EXPECT_EQ(st.fill_gradient, e.gradient) << at;
        EXPECT_EQ(st.fill_color_kind, e.kind) << at;
        EXPECT_EQ(st.fill_rgb, e.rgb) << at;
        EXPECT_EQ(st.border_top, e.top) << at;
        EXPECT_EQ(st.border_bottom, e.bottom) << at;
        EXPECT_EQ(st.border_left, e.left) << at;
        EXPECT_EQ(st.border_right, e.right) << at;
    }
}

// Merged ranges keep their order in the part and use one-based rows and columns: E9:G10 is rows 9
// to 10, columns 5 to 7, and the single-cell range A1 is row 1, column 1. The dimension is kept as
// written.
TEST(XlsxStyled, MergedRangesAndUsedRange) {
    StyledSheet s = styled_fixture("Report");
    ASSERT_EQ(s.merges.size(), 3u);
    EXPECT_EQ(s.merges[0].first_row, 2u);
    EXPECT_EQ(s.merges[0].first_col, 2u);
    EXPECT_EQ(s.merges[0].last_row, 2u);
    EXPECT_EQ(s.merges[0].last_col, 3u);
    EXPECT_EQ(s.merges[1].first_row, 9u);
    EXPECT_EQ(s.merges[1].last_row, 10u);
    EXPECT_EQ(s.merges[1].first_col, 5u);
    EXPECT_EQ(s.merges[1].last_col, 7u);
    EXPECT_EQ(s.merges[2].first_row, 1u);
    EXPECT_EQ(s.merges[2].last_col, 1u);
    EXPECT_EQ(s.dimension, "A1:Z99");
    // Cell elements reach F7, the merged range E9:G10 reaches further.
    EXPECT_EQ(s.used_rows, 10u);
    EXPECT_EQ(s.used_cols, 7u);
}

// With no name the first sheet is read, whose only cell is A1.
TEST(XlsxStyled, FirstSheetByDefault) {
    StyledSheet s = styled_fixture();
    EXPECT_EQ(s.name, "First");
    EXPECT_EQ(s.values.at(0, 0), CellValue::text("Title"));
    EXPECT_TRUE(s.merges.empty());
    EXPECT_EQ(s.used_rows, 1u);
}

TEST(XlsxFirstSheetAsText, EveryCellIsItsTextForm) {
    XlsxPackage pkg;
    // s="1" selects number format 14 and s="2" format 21, which the expected texts show as a date
    // and a time.
    pkg.styles = test::styles_with_formats({0, 14, 21});
    pkg.sheets = {SheetPart{"T", R"(<row r="1"><c r="A1" t="inlineStr"><is><t>Name</t></is></c><c r="B1"><v>3</v></c>)"
                                  R"(<c r="C1"><v>2.5</v></c><c r="D1" t="b"><v>1</v></c></row>)"
                                  R"(<row r="2"><c r="B2" s="1"><v>44927</v></c><c r="C2" s="2"><v>0.5</v></c>)"
                                  R"(<c r="D2" t="e"><v>#N/A</v></c></row>)"},
                   SheetPart{"Other", R"(<row r="1"><c r="A1"><v>9</v></c></row>)"}};
    // Only the first sheet, "T", is read. A2 has no cell and reads as empty text; the boolean
    // prints as True, serial 44927 as 2023-01-01 00:00:00, 0.5 of a day as 12:00:00, and the error
    // keeps its text.
    Frame f = read_first_sheet_as_text(test::write_xlsx(test::temp_path("text.xlsx"), pkg));
    ASSERT_EQ(f.rows(), 2u);
    ASSERT_EQ(f.cols(), 4u);
    const char* expected[2][4] = {{"Name", "3", "2.5", "True"}, {"", "2023-01-01 00:00:00", "12:00:00", "#N/A"}};
    for (std::size_t r = 0; r < 2; ++r)
        for (std::size_t c = 0; c < 4; ++c) EXPECT_EQ(f.at(r, c), CellValue::text(expected[r][c])) << r << "," << c;
}

}  // namespace
}  // namespace dodedir::io
