// Values and grids read from .xlsx packages built in the test.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "cell_print.h"
#include "dodedir/io/workbook.h"
#include "xlsx_builder.h"

namespace dodedir::io {
namespace {

using test::SheetPart;
using test::XlsxPackage;

CellValue txt(const char* s) { return CellValue::text(s); }
// Hours, minutes and seconds default to 0, so dt(2023, 1, 1) is midnight.
CellValue dt(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return CellValue::datetime({y, mo, d, h, mi, s}); }

// One sheet, read back.
Frame read_one(const XlsxPackage& pkg, ReadOptions options = {}) {
    // Each call writes a fresh file. A sheet count other than one fails the test, and an empty
    // list yields an empty Frame so the caller's size checks fail rather than reading past the
    // end.
    auto sheets = read_workbook(test::write_xlsx(test::temp_path("one.xlsx"), pkg), options);
    EXPECT_EQ(sheets.size(), 1u);
    return sheets.empty() ? Frame() : sheets.front().frame;
}

// Cases whose A1 holds no value add a B1 that has one, since a sheet of only empty cells reads as
// 0 by 0 and A1 would not exist.
struct CellCase {
    const char* what;
    std::string cell;  // <c> element at A1
    CellValue expected;
};

TEST(XlsxCells, EachKindOfStoredValue) {
    XlsxPackage base;
    // Strings 0 to 6 serve the first seven cases in order: rich runs are joined, phonetic runs
    // dropped, _xHHHH_ escapes decoded with _x005F_ standing for a literal underscore, and the two
    // surrogate escapes joined into one four-byte UTF-8 character.
    base.shared_strings = {
        "<t>plain</t>",
        "<r><rPr><b/></rPr><t>rich </t></r><r><t xml:space=\"preserve\">text </t></r>",
        "<r><t>\xe6\x9d\xb1\xe4\xba\xac</t></r><rPh sb=\"0\" eb=\"2\"><t>\xe3\x83\x88\xe3\x82\xa6</t></rPh>",
        "<t>line_x000D__x000A_break</t>",
        "<t>_x005F_x0041_ stays</t>",
        "<t>emoji _xD83D__xDE00_</t>",
        "<t>a &amp; b &lt;c&gt; &#x41;</t>",
    };
    // Formats: 0 general, 1 date (14), 2 time (21), 3 custom date, 4 custom elapsed time.
    base.styles = test::styles_with_formats({0, 14, 21, 164, 165}, {{164, "yyyy-mm-dd"}, {165, "[h]:mm"}});
    // Worked values: 44927.5 under format 14 is 2023-01-01 plus half a day, 12:00;
    // 0.604166666666667 days is 14.5 hours, 14:30; 9007199254740993 is 2^53 + 1, which no double
    // holds, so it must stay an integer; 9223372036854775808 and -9223372036854775809 lie just
    // outside int64 and become the doubles 2^63 and -2^63. Errors and a serial past the calendar
    // read as missing, and the absent style 99 reads as general.
    const CellCase cases[] = {
        {"shared string", R"(<c r="A1" t="s"><v>0</v></c>)", txt("plain")},
        {"rich text runs joined", R"(<c r="A1" t="s"><v>1</v></c>)", txt("rich text ")},
        {"phonetic runs dropped", R"(<c r="A1" t="s"><v>2</v></c>)", txt("\xe6\x9d\xb1\xe4\xba\xac")},
        {"escaped control characters", R"(<c r="A1" t="s"><v>3</v></c>)", txt("line\r\nbreak")},
        {"escaped underscore", R"(<c r="A1" t="s"><v>4</v></c>)", txt("_x0041_ stays")},
        {"surrogate pair escapes", R"(<c r="A1" t="s"><v>5</v></c>)", txt("emoji \xf0\x9f\x98\x80")},
        {"entities and references", R"(<c r="A1" t="s"><v>6</v></c>)", txt("a & b <c> A")},
        {"inline string", R"(<c r="A1" t="inlineStr"><is><t>inline</t></is></c>)", txt("inline")},
        {"inline rich string", R"(<c r="A1" t="inlineStr"><is><r><t>in</t></r><r><t>line</t></r><rPh><t>x</t></rPh></is></c>)", txt("inline")},
        {"formula string", R"(<c r="A1" t="str"><f>A2&amp;"x"</f><v>ab_x0009_c</v></c>)", txt("ab\tc")},
        {"formula number", R"(<c r="A1"><f>1+1</f><v>2</v></c>)", CellValue::integer(2)},
        {"formula without a cached value", R"(<c r="A1"><f>NOW()</f></c><c r="B1"><v>1</v></c>)", txt("")},
        {"integer", R"(<c r="A1"><v>42</v></c>)", CellValue::integer(42)},
        {"whole real becomes integer", R"(<c r="A1"><v>3.0</v></c>)", CellValue::integer(3)},
        {"exponent", R"(<c r="A1"><v>1E3</v></c>)", CellValue::integer(1000)},
        {"real", R"(<c r="A1" t="n"><v>-2.5</v></c>)", CellValue::real(-2.5)},
        {"big integer kept exact", R"(<c r="A1"><v>9007199254740993</v></c>)", CellValue::integer(9007199254740993LL)},
        {"integer beyond 64 bits", R"(<c r="A1"><v>123456789012345678901</v></c>)", CellValue::real(123456789012345678901.0)},
        {"largest 64-bit integer", R"(<c r="A1"><v>9223372036854775807</v></c>)", CellValue::integer(std::numeric_limits<std::int64_t>::max())},
        {"smallest 64-bit integer", R"(<c r="A1"><v>-9223372036854775808</v></c>)", CellValue::integer(std::numeric_limits<std::int64_t>::min())},
        {"one past the largest stays real", R"(<c r="A1"><v>9223372036854775808</v></c>)", CellValue::real(0x1p63)},
        {"one below the smallest stays real, not the integer -2^63",
         R"(<c r="A1"><v>-9223372036854775809</v></c>)", CellValue::real(-0x1p63)},
        {"boolean true", R"(<c r="A1" t="b"><v>1</v></c>)", CellValue::boolean(true)},
        {"boolean false", R"(<c r="A1" t="b"><v>0</v></c>)", CellValue::boolean(false)},
        {"error is missing", R"(<c r="A1" t="e"><v>#N/A</v></c>)", CellValue::missing()},
        {"formula error is missing", R"(<c r="A1" t="e"><f>1/0</f><v>#DIV/0!</v></c>)", CellValue::missing()},
        {"built-in date format", R"(<c r="A1" s="1"><v>44927.5</v></c>)", dt(2023, 1, 1, 12)},
        {"custom date format", R"(<c r="A1" s="3"><v>45000</v></c>)", dt(2023, 3, 15)},
        {"time of day", R"(<c r="A1" s="2"><v>0.604166666666667</v></c>)", CellValue::time(14, 30, 0)},
        {"elapsed time under a day", R"(<c r="A1" s="4"><v>0.5</v></c>)", CellValue::time(12, 0, 0)},
        {"date serial beyond the calendar", R"(<c r="A1" s="1"><v>9999999</v></c>)", CellValue::missing()},
        {"general format keeps the serial", R"(<c r="A1" s="0"><v>44927</v></c>)", CellValue::integer(44927)},
        {"unknown style index falls back to general", R"(<c r="A1" s="99"><v>44927</v></c>)", CellValue::integer(44927)},
        {"ISO date cell", R"(<c r="A1" t="d"><v>2021-03-04T05:06:07</v></c>)", dt(2021, 3, 4, 5, 6, 7)},
        {"ISO date only", R"(<c r="A1" t="d"><v>2021-03-04</v></c>)", CellValue::date(2021, 3, 4)},
        {"empty value element", R"(<c r="A1"><v></v></c><c r="B1"><v>1</v></c>)", txt("")},
    };
    for (const auto& c : cases) {
        // Each case copies base, keeping its shared strings and styles, and replaces only the
        // sheet.
        XlsxPackage pkg = base;
        pkg.sheets = {SheetPart{"S", "<row r=\"1\">" + c.cell + "</row>"}};
        Frame f = read_one(pkg);
        ASSERT_GE(f.rows(), 1u) << c.what;
        ASSERT_GE(f.cols(), 1u) << c.what;
        EXPECT_EQ(f.at(0, 0), c.expected) << c.what;
    }
}

TEST(XlsxCells, ErrorsAsTextOnRequest) {
    XlsxPackage pkg;
    pkg.styles = test::styles_with_formats({0, 14});
    pkg.sheets = {SheetPart{"S", R"(<row r="1"><c r="A1" t="e"><v>#N/A</v></c><c r="B1" t="e"><v>#DIV/0!</v></c>)"
                                  R"(<c r="C1" s="1"><v>9999999</v></c></row>)"}};
    // ReadOptions{true} turns error cells into their texts, and the date serial beyond the
    // calendar, missing by default, becomes #VALUE!.
    Frame f = read_one(pkg, ReadOptions{true});
    ASSERT_EQ(f.cols(), 3u);
    EXPECT_EQ(f.at(0, 0), txt("#N/A"));
    EXPECT_EQ(f.at(0, 1), txt("#DIV/0!"));
    EXPECT_EQ(f.at(0, 2), txt("#VALUE!"));
}

TEST(XlsxCells, Date1904System) {
    XlsxPackage pkg;
    pkg.date1904 = true;
    pkg.styles = test::styles_with_formats({0, 14});
    // In the 1904 system serial 1 is 1904-01-02; 43465 is 44927, the 1900-system serial of
    // 2023-01-01, less 1462, so the same day comes out.
    pkg.sheets = {SheetPart{"S", R"(<row r="1"><c r="A1" s="1"><v>43465</v></c><c r="B1" s="1"><v>1</v></c></row>)"}};
    Frame f = read_one(pkg);
    EXPECT_EQ(f.at(0, 0), dt(2023, 1, 1));
    EXPECT_EQ(f.at(0, 1), dt(1904, 1, 2));
}

// Expected shape plus (row, column, value) checks at zero-based positions.
struct GridCase {
    const char* what;
    std::string rows;
    std::size_t n_rows, n_cols;
    std::vector<std::tuple<std::size_t, std::size_t, CellValue>> cells;
};

TEST(XlsxGrid, ShapeFollowsTheCellsHoldingValues) {
    // The grid always starts at A1 and ends at the last row and column holding a value, errors
    // included; empty inline strings, styled empty cells and formulas without a cached value do
    // not count. Rows and cells without r continue one past the previous one: rows 1, 2, then
    // r="5", then 6 give six rows, with row 3 empty text.
    const GridCase cases[] = {
        {"data starting at C5 keeps the leading rows and columns",
         R"(<row r="5"><c r="C5"><v>1</v></c><c r="D5"><v>2</v></c></row><row r="6"><c r="C6"><v>3</v></c></row>)", 6, 4,
         {{0, 0, txt("")}, {4, 1, txt("")}, {4, 2, CellValue::integer(1)}, {5, 3, txt("")}}},
        {"trailing empty cells and rows do not count",
         R"(<row r="1"><c r="A1"><v>1</v></c><c r="E1" t="inlineStr"><is><t></t></is></c></row>)"
         R"(<row r="9"><c r="B9" s="0"/></row>)", 1, 1, {{0, 0, CellValue::integer(1)}}},
        {"an error cell extends the grid", R"(<row r="1"><c r="A1"><v>1</v></c></row><row r="3"><c r="C3" t="e"><v>#REF!</v></c></row>)",
         3, 3, {{2, 2, CellValue::missing()}, {1, 1, txt("")}}},
        {"cells without references follow the previous cell",
         R"(<row r="2"><c><v>1</v></c><c><v>2</v></c><c r="E2"><v>5</v></c><c><v>6</v></c></row>)", 2, 6,
         {{1, 0, CellValue::integer(1)}, {1, 1, CellValue::integer(2)}, {1, 4, CellValue::integer(5)}, {1, 5, CellValue::integer(6)}}},
        {"rows without numbers follow the previous row",
         R"(<row><c><v>1</v></c></row><row><c><v>2</v></c></row><row r="5"><c><v>5</v></c></row><row><c><v>6</v></c></row>)", 6, 1,
         {{0, 0, CellValue::integer(1)}, {1, 0, CellValue::integer(2)}, {2, 0, txt("")}, {4, 0, CellValue::integer(5)}, {5, 0, CellValue::integer(6)}}},
        {"rows listed out of order",
         R"(<row r="3"><c r="A3"><v>3</v></c></row><row r="1"><c r="B1"><v>1</v></c></row>)", 3, 2,
         {{2, 0, CellValue::integer(3)}, {0, 1, CellValue::integer(1)}, {0, 0, txt("")}}},
        {"a cell's own reference wins over its row", R"(<row r="1"><c r="B4"><v>7</v></c></row>)", 4, 2,
         {{3, 1, CellValue::integer(7)}}},
        {"an empty sheet has no rows and no columns", "", 0, 0, {}},
        {"a sheet of empty cells has no rows and no columns", R"(<row r="1"><c r="A1" s="0"/><c r="B1"><f>X()</f></c></row>)", 0, 0, {}},
    };
    for (const auto& c : cases) {
        XlsxPackage pkg;
        pkg.sheets = {SheetPart{"S", c.rows}};
        Frame f = read_one(pkg);
        ASSERT_EQ(f.rows(), c.n_rows) << c.what;
        ASSERT_EQ(f.cols(), c.n_cols) << c.what;
        // Row and column labels are the integers 0 to n - 1.
        for (std::size_t i = 0; i < f.cols(); ++i) EXPECT_EQ(f.columns()[i], Label(std::int64_t(i))) << c.what;
        for (std::size_t i = 0; i < f.rows(); ++i) EXPECT_EQ(f.index()[i], Label(std::int64_t(i))) << c.what;
        for (const auto& [r, col, v] : c.cells) EXPECT_EQ(f.at(r, col), v) << c.what << " at " << r << "," << col;
    }
}

TEST(XlsxGrid, ClaimedDimensionIsIgnored) {
    XlsxPackage pkg;
    SheetPart s{"S", R"(<row r="2"><c r="B2"><v>1</v></c></row>)"};
    // The dimension claims the whole sheet; the grid still ends at B2, so it is 2 by 2.
    s.before_data = R"(<dimension ref="A1:XFD1048576"/>)";
    pkg.sheets = {s};
    Frame f = read_one(pkg);
    EXPECT_EQ(f.rows(), 2u);
    EXPECT_EQ(f.cols(), 2u);
}

TEST(XlsxGrid, WorksheetInUtf16) {
    std::string ascii = "<?xml version=\"1.0\" encoding=\"UTF-16\"?><worksheet><sheetData><row r=\"1\">"
                        "<c r=\"B1\" t=\"inlineStr\"><is><t>wide</t></is></c></row></sheetData></worksheet>";
    // Little-endian UTF-16: the FF FE byte-order mark, then each ASCII byte followed by a zero
    // byte.
    std::string utf16 = "\xFF\xFE";
    for (char c : ascii) {
        utf16 += c;
        utf16 += '\0';
    }
    XlsxPackage pkg;
    SheetPart s{"S", ""};
    s.full_xml = utf16;
    pkg.sheets = {s};
    Frame f = read_one(pkg);
    // Two columns because the only cell is B1.
    ASSERT_EQ(f.cols(), 2u);
    EXPECT_EQ(f.at(0, 1), txt("wide"));
}

TEST(XlsxWorkbook, WorksheetsInWorkbookOrderWithHiddenOnesAndWithoutChartSheets) {
    XlsxPackage pkg;
    pkg.shared_strings = {"<t>shared</t>"};
    pkg.sheets = {SheetPart{"Zeta", R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)"},
                   SheetPart{"Hidden", R"(<row r="1"><c r="A1"><v>2</v></c></row>)", "", "", "hidden"},
                   SheetPart{"Empty", ""},
                   SheetPart{"Alpha", R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)"}};
    // A chart sheet and a dialog sheet are listed with their own relationship types, the dialog
    // one through an absolute target; neither may appear in the result, while the hidden and empty
    // worksheets stay, in workbook order rather than by name.
    pkg.extra_sheet_entries =
        R"(<sheet name="Chart1" sheetId="9" r:id="rIdC"/><sheet name="Dialog" sheetId="10" r:id="rIdD"/>)";
    pkg.extra_rels =
        R"(<Relationship Id="rIdC" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/chartsheet" Target="chartsheets/sheet1.xml"/>)"
        R"(<Relationship Id="rIdD" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/dialogsheet" Target="/xl/dialogsheets/sheet1.xml"/>)";
    pkg.extra_parts = {{"xl/chartsheets/sheet1.xml", "<chartsheet/>"},
                        {"xl/dialogsheets/sheet1.xml", "<dialogsheet><sheetData/></dialogsheet>"}};
    auto sheets = read_workbook(test::write_xlsx(test::temp_path("order.xlsx"), pkg));
    ASSERT_EQ(sheets.size(), 4u);
    const char* names[] = {"Zeta", "Hidden", "Empty", "Alpha"};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(sheets[i].name, names[i]);
    EXPECT_EQ(sheets[0].frame.at(0, 0), txt("shared"));
    EXPECT_EQ(sheets[1].frame.at(0, 0), CellValue::integer(2));
    EXPECT_TRUE(sheets[2].frame.empty());
    // Texts outlive the reader: the frames keep the shared strings alive.
    std::vector<SheetValues> moved = std::move(sheets);
    EXPECT_EQ(moved[3].frame.at(0, 0).as_text(), "shared");
}

TEST(XlsxWorkbook, KindIsRecognisedByContent) {
    XlsxPackage pkg;
    pkg.sheets = {SheetPart{"S", R"(<row r="1"><c r="A1"><v>1</v></c></row>)"}};
    // A workbook package named like a CSV or a legacy file is still a workbook.
    std::string named_xls = test::write_xlsx(test::temp_path("really.xls"), pkg);
    EXPECT_EQ(detect_workbook_kind(named_xls), WorkbookKind::Xlsx);
    EXPECT_EQ(read_workbook(named_xls).at(0).frame.at(0, 0), CellValue::integer(1));

    // A zip holding only xl/workbook.bin counts as Xlsb and one with unrelated parts as Unknown;
    // file names play no part.
    std::string xlsb = test::write_zip(test::temp_path("b.xlsb"), {{"xl/workbook.bin", "x"}});
    EXPECT_EQ(detect_workbook_kind(xlsb), WorkbookKind::Xlsb);
    std::string other_zip = test::write_zip(test::temp_path("doc.xlsx"), {{"word/document.xml", "<w/>"}});
    EXPECT_EQ(detect_workbook_kind(other_zip), WorkbookKind::Unknown);
}

}  // namespace
}  // namespace dodedir::io
