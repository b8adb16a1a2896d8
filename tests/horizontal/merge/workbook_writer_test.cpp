// The merged workbook written in one pass and read back with openpyxl:
// layouts cell by cell, formulas with their cached results, styles, widths,
// frozen panes and the copied sheets.
#include <gtest/gtest.h>

#include "../../support/temp_folder.h"
#include "dodedir/horizontal/merge/horizontal_merge.h"
#include "dodedir/horizontal/merge/workbook_writer.h"
#include "table_fixture.h"
#include "workbook_reader.h"

using namespace dodedir;
using namespace dodedir::hmerge;
using namespace dodedir::hmerge::testing;
using dodedir::testing::TempFolder;

namespace {

using Lines = std::vector<std::string>;

// Each table exercises a different case. "ACME Ltd" has a company, which names its copied sheet.
// "Macy's" has an apostrophe that formula references must double, and a text "n/a" among numbers.
// c.xlsx has only a label column, so it gets a copied sheet but no Merged column. "=cmd.xlsx" and
// the "=1+1" label must stay text rather than become formulas.
std::vector<DetectedTable> statements() {
    return {
        make_table("dir/a.xlsx", "IS", {"Account", "2023", "2024"},
                   {{"Revenue", 100, 90}, {"Sales", 20, 10}, {"Cost", 40, 35}, {"=1+1", 1, 2}}, "ACME Ltd"),
        make_table("b.xlsx", "P&L", {"Account", "2023"}, {{"Revenue", 300}, {"Cost", "n/a"}}, "Macy's", 1),
        make_table("c.xlsx", "IS", {"Account"}, {{"Revenue"}}),
        make_table("=cmd.xlsx", "IS", {"Account", "FY"}, {{"Revenue", 7}, {"Other", 1}}),
    };
}

// "Sales" maps onto "Revenue", so ACME's two rows add up into one cell. "=SUM(A1)" is a target
// label that must be written as text. "Other" is unmapped and is therefore left out of Merged by
// default.
const RowMapping MAPPING = {{"Revenue", "Revenue"}, {"Sales", "Revenue"}, {"Cost", "Cost"}, {"=1+1", "=SUM(A1)"}};

TEST(WorkbookWriter, SourceLayoutCellByCell) {
    TempFolder dir;
    const std::vector<DetectedTable> tables = statements();
    const std::string path = dir.file("out.xlsx");
    write_excel_with_formulas_clean(path, export_sheet_list(tables), MAPPING);
    const Lines dump = read_back(path);
    // Merged comes first, then one copied sheet per table in input order. A table without a
    // company is named file_sheet, as in "c.xlsx_IS".
    EXPECT_EQ(sheet_names(dump), (Lines{"Merged", "ACME Ltd", "Macy's", "c.xlsx_IS", "=cmd.xlsx_IS"}));
    const std::string meta = " fill=FFD9E2F3";
    // Rows 1 to 4 hold metadata, row 5 stays empty and mapped rows start at 6. The copied sheets
    // have no header row, so 0-based source row r is sheet row r+1. B6 is 100 (Revenue) plus 20
    // (Sales), which is 120, and C6 is 90 plus 10, which is 100. Table Index is shown 1-based.
    // "=cmd.xlsx" has no Cost row, so E7 is absent.
    const Lines want = {
        "sheet Merged freeze=B6",
        "col A 1 1 25",
        "col B 2 5 15",
        "A1 s 'Source File'" + meta, "B1 s 'a.xlsx'" + meta, "C1 s 'a.xlsx'" + meta, "D1 s 'b.xlsx'" + meta,
        "E1 s '=cmd.xlsx'" + meta,
        "A2 s 'Source Sheet'" + meta, "B2 s 'IS'" + meta, "C2 s 'IS'" + meta, "D2 s 'P&L'" + meta, "E2 s 'IS'" + meta,
        "A3 s 'Table Index'" + meta, "B3 s '1'" + meta, "C3 s '1'" + meta, "D3 s '2'" + meta, "E3 s '1'" + meta,
        // the fourth table is the fourth taken into the merge, as the merged table numbers it
        "A4 s 'Company'" + meta, "B4 s 'ACME Ltd'" + meta, "C4 s 'ACME Ltd'" + meta, "D4 s \"Macy's\"" + meta,
        "E4 s 'Table 4'" + meta,
        "A6 s 'Revenue'",
        "B6 f \"=SUM('ACME Ltd'!B1,'ACME Ltd'!B2)\" cached=120",
        "C6 f \"=SUM('ACME Ltd'!C1,'ACME Ltd'!C2)\" cached=100",
        "D6 f \"='Macy''s'!B1\" cached=300",
        "E6 f \"='=cmd.xlsx_IS'!B1\" cached=7",
        "A7 s 'Cost'",
        "B7 f \"='ACME Ltd'!B3\" cached=40",
        "C7 f \"='ACME Ltd'!C3\" cached=35",
        "D7 f \"='Macy''s'!B2\" cached='n/a'",
        "A8 s '=SUM(A1)'",
        "B8 f \"='ACME Ltd'!B4\" cached=1",
        "C8 f \"='ACME Ltd'!C4\" cached=2",
    };
    EXPECT_EQ(sheet_lines(dump, "Merged"), want);
    // copied sheets: no header row, values keep their types, texts stay texts
    const Lines acme = sheet_lines(dump, "ACME Ltd");
    // On the copied sheet the "=1+1" label is stored as a string ("s"), not as a formula.
    EXPECT_NE(std::find(acme.begin(), acme.end(), "A4 s '=1+1'"), acme.end());
    EXPECT_EQ(sheet_lines(dump, "Macy's"),
              (Lines{"sheet Macy's freeze=None", "A1 s 'Revenue'", "B1 n 300", "A2 s 'Cost'", "B2 s 'n/a'"}));
    EXPECT_EQ(sheet_lines(dump, "=cmd.xlsx_IS"),
              (Lines{"sheet =cmd.xlsx_IS freeze=None", "A1 s 'Revenue'", "B1 n 7", "A2 s 'Other'", "B2 n 1"}));
}

// The in-memory merge and the workbook's formulas must agree. merge_horizontally holds a real
// 120.0 at the first row after the metadata rows, and the formula's cached result is 120.
TEST(WorkbookWriter, TheMergedTableShowsWhatTheWorkbookComputes) {
    TempFolder dir;
    const std::vector<DetectedTable> tables = statements();
    const std::string path = dir.file("out.xlsx");
    write_excel_with_formulas_clean(path, export_sheet_list(tables), MAPPING);
    const Lines merged_sheet = sheet_lines(read_back(path), "Merged");
    const std::optional<Frame> merged = merge_horizontally(tables, MAPPING);
    ASSERT_TRUE(merged);
    // Revenue of ACME in 2023: the merged table's number and the formula's result
    EXPECT_EQ(to_text(merged->at(METADATA_ROW_COUNT, 1)), "120.0");
    EXPECT_NE(std::find(merged_sheet.begin(), merged_sheet.end(), "B6 f \"=SUM('ACME Ltd'!B1,'ACME Ltd'!B2)\" cached=120"),
              merged_sheet.end());
}

// With a single table and an empty mapping, nothing is mapped, so Merged has only the metadata
// rows in columns A and B.
TEST(WorkbookWriter, UnionAndEmptyMappings) {
    TempFolder dir;
    const std::vector<DetectedTable> tables = {statements()[3]};
    const std::string path = dir.file("out.xlsx");
    write_excel_with_formulas_clean(path, export_sheet_list(tables), {});
    const Lines only_metadata = sheet_lines(read_back(path), "Merged");
    // metadata rows only: the last cell is the company of the one column
    EXPECT_EQ(only_metadata.back(), "B4 s 'Table 1' fill=FFD9E2F3");

    SourceLayoutOptions all;
    all.include_unmapped = true;
    // include_unmapped keeps "Revenue" under its own label, while the mapping renames "Other" to
    // "Misc". The second write reuses the same path.
    write_excel_with_formulas_clean(path, export_sheet_list(tables), {{"Other", "Misc"}}, all);
    const Lines with_union = sheet_lines(read_back(path), "Merged");
    // These are the last four dumped lines: rows 6 and 7, a label and a formula each.
    const Lines tail(with_union.end() - 4, with_union.end());
    EXPECT_EQ(tail, (Lines{"A6 s 'Revenue'", "B6 f \"='=cmd.xlsx_IS'!B1\" cached=7", "A7 s 'Misc'",
                           "B7 f \"='=cmd.xlsx_IS'!B2\" cached=1"}));
}

// With skip_metadata_rows set, rows 1 to 4 disappear and the freeze moves to B2. Because the
// source has a header and skip_header_row is false, the frame's column labels become row 1 of both
// sheets. That shifts every data reference down one row, so Revenue is read from B2 instead of B1.
TEST(WorkbookWriter, SourceLayoutWithHeaderRows) {
    TempFolder dir;
    const std::vector<DetectedTable> tables = {statements()[1]};
    const std::string path = dir.file("out.xlsx");
    SourceLayoutOptions o;
    o.skip_metadata_rows = true;
    o.skip_header_row = false;
    o.source_has_header = true;
    write_excel_with_formulas_clean(path, export_sheet_list(tables), MAPPING, o);
    const Lines dump = read_back(path);
    const std::string header = " fill=FF4472C4 bold color=FFFFFFFF";
    EXPECT_EQ(sheet_lines(dump, "Merged"),
              (Lines{"sheet Merged freeze=B2", "col A 1 1 25", "col B 2 2 15", "A1 s 'Account'" + header,
                     "B1 f \"='Macy''s'!B1\" cached='2023'" + header, "A2 s 'Revenue'",
                     "B2 f \"='Macy''s'!B2\" cached=300", "A3 s 'Cost'", "B3 f \"='Macy''s'!B3\" cached='n/a'"}));
    EXPECT_EQ(sheet_lines(dump, "Macy's"),
              (Lines{"sheet Macy's freeze=None", "A1 s 'Account'", "B1 s '2023'", "A2 s 'Revenue'", "B2 n 300",
                     "A3 s 'Cost'", "B3 s 'n/a'"}));
}

TEST(WorkbookWriter, PeriodLayoutCellByCell) {
    TempFolder dir;
    const std::vector<DetectedTable> tables = {
        make_table("a.xlsx", "IS", {"Account", "FY2023", "FY2024 | Audited"}, {{"Revenue", 100, 110}, {"Sales", 200, 5}},
                   "A"),
        make_table("b.xlsx", "IS", {"Account", "2023"}, {{"Revenue", 50}, {"Tax", 3}}),
    };
    const std::string path = dir.file("out.xlsx");
    // The arguments after the sheet list are the row mapping, the period mapping and the period
    // order.
    write_merged_sheet_grouped_by_column_no_template(path, export_sheet_list(tables), {{"Sales", "Revenue"}},
                                                     {{"FY2023", "2023"}}, {"2024", "2023"});
    const std::string meta = " fill=FFD9E2F3", header = " fill=FF4472C4 bold color=FFFFFFFF";
    const std::string period = " fill=FF366092 bold color=FFFFFFFF";
    const Lines dump = read_back(path);
    EXPECT_EQ(sheet_lines(dump, "Merged"),
              (Lines{"sheet Merged freeze=B6", "col A 1 1 25", "col B 2 4 15",
                     // "2024" comes first by the order but has no column; the new period follows
                     "A1 s 'Period'" + period, "B1 s '2023'" + period + " align=center",
                     "C1 s '2023'" + period + " align=center", "D1 s 'FY2024 | Audited'" + period + " align=center",
                     "A2 s 'Company'" + meta, "B2 s 'A'" + meta, "C2 s 'b'" + meta, "D2 s 'A'" + meta,
                     "A3 s 'Source File'" + meta, "B3 s 'a.xlsx'" + meta, "C3 s 'b.xlsx'" + meta, "D3 s 'a.xlsx'" + meta,
                     "A4 s 'Source Sheet'" + meta, "B4 s 'IS'" + meta, "C4 s 'IS'" + meta, "D4 s 'IS'" + meta,
                     "A5 s 'Row Label'" + header, "B5 f \"='A'!B1\" cached='FY2023'" + header,
                     "C5 f \"='b.xlsx_IS'!B1\" cached='2023'" + header,
                     "D5 f \"='A'!C1\" cached='FY2024 | Audited'" + header,
                     "A6 s 'Revenue'", "B6 f \"=SUM('A'!B2,'A'!B3)\" cached=300", "C6 f \"='b.xlsx_IS'!B2\" cached=50",
                     "D6 f \"=SUM('A'!C2,'A'!C3)\" cached=115", "A7 s 'Tax'", "C7 f \"='b.xlsx_IS'!B3\" cached=3"}));
    EXPECT_EQ(sheet_lines(dump, "b.xlsx_IS"),
              (Lines{"sheet b.xlsx_IS freeze=None", "A1 s 'Account'", "B1 s '2023'", "A2 s 'Revenue'", "B2 n 50",
                     "A3 s 'Tax'", "B3 n 3"}));
}

// Both copies of the first table share every field except the second sheet name, which is renamed
// so that the save throws. The test expects the file written beforehand to still hold "old"
// afterwards.
TEST(WorkbookWriter, AFailedSaveLeavesTheOldFile) {
    TempFolder dir;
    const std::vector<DetectedTable> tables = statements();
    const std::string path = dir.file("out.xlsx");
    dir.write("out.xlsx", "old");
    std::vector<DetectedTable> clash = {tables[0], tables[0]};
    SheetInfo info = export_sheet_list(clash);
    info[1].sheet_name = "acme ltd";  // a name the workbook refuses next to "ACME Ltd"
    EXPECT_THROW(write_excel_with_formulas_clean(path, info, MAPPING), std::exception);
    EXPECT_EQ(dodedir::testing::slurp(path), "old");
}

// 600 rows map onto "All" and alternate between "" and 1, so 300 cells hold 1 and the cached sum
// is 300.
TEST(WorkbookWriter, ManySourceRowsGiveAValidFormula) {
    TempFolder dir;
    Rows rows;
    for (int i = 0; i < 600; ++i) rows.push_back({"Item " + std::to_string(i), i % 2 ? Lit(1) : Lit("")});
    const std::vector<DetectedTable> tables = {make_table("a.xlsx", "IS", {"Account", "2023"}, rows, "T")};
    RowMapping mapping;
    for (int i = 0; i < 600; ++i) mapping["Item " + std::to_string(i)] = "All";
    const std::string path = dir.file("out.xlsx");
    write_excel_with_formulas_clean(path, export_sheet_list(tables), mapping);
    const Lines merged = sheet_lines(read_back(path), "Merged");
    // The last dumped line is B6, because "All" is the only mapped row.
    const std::string& cell = merged.back();
    // The references are split into SUM calls of 255 arguments, joined by "+": B1 to B255, B256 to
    // B510, then B511 to B600. Each group stays within Excel's limit of 255 arguments per
    // function.
    ASSERT_EQ(cell.rfind("B6 f \"=SUM('T'!B1,'T'!B2,", 0), 0u) << cell;
    EXPECT_NE(cell.find("'T'!B255)+SUM('T'!B256,"), std::string::npos);
    EXPECT_NE(cell.find("'T'!B510)+SUM('T'!B511,"), std::string::npos);
    EXPECT_NE(cell.find("cached=300"), std::string::npos);
}

}  // namespace
