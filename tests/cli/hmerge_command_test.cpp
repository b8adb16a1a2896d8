// `dodedir hmerge` run as a program on small statements; the written
// workbook is read back with openpyxl.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "../horizontal/merge/workbook_reader.h"
#include "dodedir/io/xlsx_writer.h"
#include "program_run.h"

using namespace dodedir;
using dodedir::hmerge::testing::read_back;
using dodedir::hmerge::testing::sheet_lines;
using dodedir::hmerge::testing::sheet_names;
using dodedir::testing::ProgramRun;
using dodedir::testing::run_dodedir;
using dodedir::testing::TempFolder;

namespace {

using Lines = std::vector<std::string>;
using Cell = std::variant<std::string, double>;

// A sheet "IS" with the header row Account, 2023, 2024 and the given rows.
std::string statement(const TempFolder& dir, const std::string& rel, const std::vector<std::vector<Cell>>& rows) {
    const std::string path = dir.write(rel, "");
    io::XlsxWriter w(path);
    io::XlsxSheet& s = w.add_sheet("IS");
    const char* head[] = {"Account", "2023", "2024"};
    for (std::uint16_t c = 0; c < 3; ++c) s.write_text(0, c, head[c]);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            // Row 0 holds the header, so data row r goes to sheet row r + 1; the first data row
            // lands on row 1.
            const auto row = static_cast<std::uint32_t>(r + 1);
            const auto col = static_cast<std::uint16_t>(c);
            // Text cells go through write_text and numbers through write_number, so the read-back
            // sees strings and numbers as they were given.
            if (const auto* t = std::get_if<std::string>(&rows[r][c]))
                s.write_text(row, col, *t);
            else
                s.write_number(row, col, std::get<double>(rows[r][c]));
        }
    w.save();
    return path;
}

// Prefixes the subcommand, so callers pass only the sources and options.
ProgramRun hmerge(const TempFolder& dir, const std::string& args) { return run_dodedir(dir, "hmerge " + args); }

struct Books {
    std::string a, b;
};

// Two statements of files named alike in different folders.
Books two_statements(const TempFolder& dir) {
    // Both files are named q.xlsx, so the copied sheets must be told apart as q.xlsx_IS and
    // q.xlsx_IS_1. "Cost of sales" and "Net income" occur in both tables, while "Revenue" and
    // "Sales" each occur in only one.
    return {statement(dir, "a/q.xlsx", {{"Revenue", 100.0, 120.0}, {"Cost of sales", -40.0, -50.0}, {"Net income", 60.0, 70.0}}),
            statement(dir, "b/q.xlsx", {{"Sales", 200.0, 210.0}, {"Cost of sales", -90.0, -95.0}, {"Net income", 110.0, 115.0}})};
}

// With no mapping, each distinct label gets its own row. The first table's labels come first, and
// labels new in the second table are appended after them. The first table fills columns B and C,
// the second fills D and E.
TEST(HmergeCommand, EveryLabelWithoutMapping) {
    TempFolder dir;
    const Books books = two_statements(dir);
    const std::string out = dir.file("out.xlsx");
    // Only the second source names its sheet after a colon; the first is given bare, and both
    // tables are still merged.
    const ProgramRun run = hmerge(dir, books.a + " " + books.b + ":IS -o " + out);
    ASSERT_EQ(run.status, 0) << run.err;
    const Lines dump = read_back(out);
    EXPECT_EQ(sheet_names(dump), (Lines{"Merged", "q.xlsx_IS", "q.xlsx_IS_1"}));
    const Lines merged = sheet_lines(dump, "Merged");
    // The rows above 6 hold header lines (the freeze pane is at B6), so the comparison starts at
    // the first A6 entry; rfind at 0 tests for a prefix.
    const auto first_label = std::find_if(merged.begin(), merged.end(), [](const std::string& l) { return l.rfind("A6 ", 0) == 0; });
    const Lines data(first_label, merged.end());
    // Each value is a formula back into a copied sheet, with the value cached. In these copies
    // Revenue 2023 of the first table is 'q.xlsx_IS'!B1 (cached 100). Revenue has no D or E cells
    // and Sales has no B or C cells, because each appears in only one table.
    EXPECT_EQ(data, (Lines{"A6 s 'Revenue'", "B6 f \"='q.xlsx_IS'!B1\" cached=100", "C6 f \"='q.xlsx_IS'!C1\" cached=120",
                           "A7 s 'Cost of sales'", "B7 f \"='q.xlsx_IS'!B2\" cached=-40",
                           "C7 f \"='q.xlsx_IS'!C2\" cached=-50", "D7 f \"='q.xlsx_IS_1'!B2\" cached=-90",
                           "E7 f \"='q.xlsx_IS_1'!C2\" cached=-95", "A8 s 'Net income'",
                           "B8 f \"='q.xlsx_IS'!B3\" cached=60", "C8 f \"='q.xlsx_IS'!C3\" cached=70",
                           "D8 f \"='q.xlsx_IS_1'!B3\" cached=110", "E8 f \"='q.xlsx_IS_1'!C3\" cached=115",
                           "A9 s 'Sales'", "D9 f \"='q.xlsx_IS_1'!B1\" cached=200",
                           "E9 f \"='q.xlsx_IS_1'!C1\" cached=210"}));
    // The first dump line names the sheet and its freeze pane, so the label column and the header
    // rows stay in view.
    EXPECT_EQ(merged[0], "sheet Merged freeze=B6");
    // The summary goes to stderr, not stdout.
    EXPECT_NE(run.err.find("merged 2 tables"), std::string::npos);
}

// Sales and Revenue both map to Revenue and share one row. The key " Net income " still matches
// "Net income" despite its spaces. The empty target drops Cost of sales from the output.
TEST(HmergeCommand, MappingFileAndCsv) {
    TempFolder dir;
    const Books books = two_statements(dir);
    const std::string mapping =
        dir.write("map.json", R"({"Sales": "Revenue", "Revenue": "Revenue", " Net income ": "Profit", "Cost of sales": ""})");
    const std::string out = dir.file("out.csv");
    const ProgramRun run = hmerge(dir, books.a + " " + books.b + " --mapping " + mapping + " -o " + out);
    ASSERT_EQ(run.status, 0) << run.err;
    // Five header rows (file, sheet, table index, company, period) come before the data. Numbers
    // are written without a trailing ".0".
    EXPECT_EQ(dodedir::testing::slurp(out),
              "Source File,q.xlsx,q.xlsx,q.xlsx,q.xlsx\n"
              "Source Sheet,IS,IS,IS,IS\n"
              "Table Index,1,1,1,1\n"
              "Company,Table 1,Table 1,Table 2,Table 2\n"
              "Row Labels,2023,2024,2023,2024\n"
              "Revenue,100,120,200,210\n"
              "Profit,60,70,110,115\n");
}

// With --group-by-period the columns run period by period, each holding one column per table. A
// label missing from a table leaves that cell empty; for example Revenue has 100 and an empty cell
// under 2023.
TEST(HmergeCommand, GroupedByPeriod) {
    TempFolder dir;
    const Books books = two_statements(dir);
    const std::string out = dir.file("out.csv");
    const ProgramRun run = hmerge(dir, books.a + " " + books.b + " --group-by-period -o " + out);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(dodedir::testing::slurp(out),
              "Period,2023,2023,2024,2024\n"
              "Company,q,q,q,q\n"
              "Source File,q.xlsx,q.xlsx,q.xlsx,q.xlsx\n"
              "Source Sheet,IS,IS,IS,IS\n"
              "Row Label,2023,2023,2024,2024\n"
              "Revenue,100,,120,\n"
              "Cost of sales,-40,-90,-50,-95\n"
              "Net income,60,110,70,115\n"
              "Sales,,200,,210\n");
    // The same options also produce a workbook; there the 2023 group's second column (C) points
    // into the second copied sheet.
    const std::string book = dir.file("out.xlsx");
    ASSERT_EQ(hmerge(dir, books.a + " " + books.b + " --group-by-period -o " + book).status, 0);
    const Lines merged = sheet_lines(read_back(book), "Merged");
    EXPECT_NE(std::find(merged.begin(), merged.end(), "C7 f \"='q.xlsx_IS_1'!B3\" cached=-90"), merged.end());
}

// Each bad invocation must exit with status 1 and put the quoted text on stderr. The causes are a
// template, a missing source, a wrong output extension, no -o, a mapping that is not an object, a
// mapping that matches no label, and an unknown sheet.
TEST(HmergeCommand, Failures) {
    TempFolder dir;
    const Books books = two_statements(dir);
    const std::string not_object = dir.write("list.json", "[1, 2]");
    const std::string nothing = dir.write("none.json", R"({"Unknown": "X"})");
    const std::pair<std::string, std::string> cases[] = {
        {books.a + " --template Standard -o " + dir.file("o.xlsx"), "templates are not available yet"},
        {dir.file("missing.xlsx") + " -o " + dir.file("o.xlsx"), "no such file"},
        {books.a + " -o " + dir.file("o.txt"), "must be an .xlsx or a .csv"},
        {books.a, "-o OUTPUT"},
        {books.a + " --mapping " + not_object + " -o " + dir.file("o.xlsx"), "list.json"},
        {books.a + " --mapping " + nothing + " -o " + dir.file("o.xlsx"), "no data rows"},
        {books.a + ":Nope -o " + dir.file("o.xlsx"), "no table"},
    };
    for (const auto& [args, message] : cases) {
        const ProgramRun run = hmerge(dir, args);
        EXPECT_EQ(run.status, 1) << args;
        EXPECT_NE(run.err.find(message), std::string::npos) << args << "\n" << run.err;
    }
    // None of the failing runs may leave o.xlsx behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file("o.xlsx")));
}

}  // namespace
