// `dodedir vmerge` run as a program on a tiny generated folder.
#include <gtest/gtest.h>

#include <string>

#include "dodedir/core/cell_value.h"
#include "dodedir/io/workbook.h"
#include "dodedir/io/xlsx_writer.h"
#include "program_run.h"

using namespace dodedir;
using dodedir::testing::ProgramRun;
using dodedir::testing::run_dodedir;
using dodedir::testing::slurp;
using dodedir::testing::TempFolder;

namespace {

// a.xlsx: one sheet with a title, then two tables under a two-row header
// whose lower row holds "Date" (U = 1); a second sheet without the keyword.
// b.csv: one table whose third column has only a lower header cell, which
// takes "Money" from its left neighbour.
void write_sources(const TempFolder& dir) {
    dir.write("data/b.csv", "x,y\nDay,Money\nDate,Amount,File\n2024-03-04,7,own\n");
    io::XlsxWriter w(dir.file("data/a.xlsx"));
    io::XlsxSheet& s = w.add_sheet("Sales");
    s.write_text(0, 0, "Monthly report");
    s.write_text(2, 0, "Day");
    s.write_text(2, 1, "Money");
    // The spaces around Date are ignored: it still matches --key and shares the Day|Date column
    // with the second table.
    s.write_text(3, 0, " Date ");
    s.write_text(3, 1, "Amount");
    s.write(4, 0, CellValue::datetime({2024, 1, 2, 0, 0, 0, 0}));
    s.write(4, 1, CellValue::integer(10));
    // This row has no date but is still merged, with its Day|Date cell left empty.
    s.write(5, 1, CellValue::real(2.5));
    s.write_text(7, 0, "Day");
    s.write_text(7, 1, "Money");
    s.write_text(8, 0, "Date");
    s.write_text(8, 1, "Amount");
    s.write(9, 0, CellValue::datetime({2024, 2, 3, 4, 5, 6, 0}));
    // Text in the Amount column is kept as written.
    s.write_text(9, 1, "n/a");
    // This sheet lacks the key, so the summary lists it.
    w.add_sheet("Notes").write_text(0, 0, "nothing here");
    w.save();
}

std::string sources(const TempFolder& dir) { return dir.file("data/a.xlsx") + " " + dir.file("data/b.csv"); }

}  // namespace

// Row is the 1-based sheet row; for example sheet row 4 is reported as 5. Table counts the tables
// within a sheet. The header texts are joined upper|lower. The CSV's sheet is named after its file
// stem, b. A datetime prints its time even at midnight, while the CSV's date text stays as read.
// Stdout holds only the written path.
TEST(VmergeCommand, MergesTheTablesOfEveryFileIntoOneCsv) {
    TempFolder dir;
    write_sources(dir);
    ProgramRun r = run_dodedir(dir, "vmerge " + sources(dir) + " --key Date --upper 1 -o " + dir.file("out.csv"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, dir.file("out.csv") + "\n");
    EXPECT_EQ(slurp(dir.file("out.csv")),
              "File,Sheet,Row,Table,Day|Date,Money|Amount,Money|File\n"
              "a.xlsx,Sales,5,1,2024-01-02 00:00:00,10,\n"
              "a.xlsx,Sales,6,1,,2.5,\n"
              "a.xlsx,Sales,10,2,2024-02-03 04:05:06,n/a,\n"
              "b.csv,b,4,1,2024-03-04,7,own\n");
    // The summary names the counts and the sheet without the keyword.
    EXPECT_NE(r.err.find("files 2, sheets 3, tables 3"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("a.xlsx | Notes"), std::string::npos) << r.err;
}

// --sheets Sales leaves out b.csv, whose only sheet is b. --keep Amount, matched on level 1 (the
// lower header row), keeps only Money|Amount.
TEST(VmergeCommand, LevelsSheetsAndKeptColumnsChooseWhatGoesOut) {
    TempFolder dir;
    write_sources(dir);
    ProgramRun r = run_dodedir(dir, "vmerge " + sources(dir) +
                                        " --key Date --upper 1 --sheets Sales --level 1 --keep Amount -o " +
                                        dir.file("out.csv"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(slurp(dir.file("out.csv")),
              "File,Sheet,Row,Table,Money|Amount\n"
              "a.xlsx,Sales,5,1,10\n"
              "a.xlsx,Sales,6,1,2.5\n"
              "a.xlsx,Sales,10,2,n/a\n");
}

// A bare name gets .xlsx, and an extension that disagrees with --format gets the format's
// extension appended, as in r.csv.xlsx. An upper-case .CSV is taken as CSV, and csv-bom writes
// .csv with a leading mark.
TEST(VmergeCommand, FormatAndExtensionRules) {
    TempFolder dir;
    write_sources(dir);
    struct Case {
        std::string output, format, written;
        bool bom;
    } cases[] = {
        {"r", "", "r.xlsx", false},
        {"r.csv", "xlsx", "r.csv.xlsx", false},
        {"r.CSV", "", "r.CSV", false},
        {"s", "csv-bom", "s.csv", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output + " " + c.format);
        const std::string format = c.format.empty() ? "" : " --format " + c.format;
        ProgramRun r = run_dodedir(dir, "vmerge " + sources(dir) + " --key Date --upper 1" + format + " -o " +
                                            dir.file(c.output));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, dir.file(c.written) + "\n");
        const std::string bytes = slurp(dir.file(c.written));
        if (c.written.size() > 5 && c.written.substr(c.written.size() - 5) == ".xlsx") {
            const auto sheets = io::read_workbook(dir.file(c.written));
            ASSERT_EQ(sheets.size(), 1u);
            // One header row plus the four merged rows.
            EXPECT_EQ(sheets[0].frame.rows(), 5u);  // the labels and four rows
        } else {
            // Only the csv-bom case begins with the mark bytes.
            EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF", 0) == 0, c.bom);
        }
    }
}

TEST(VmergeCommand, FailsWithAClearMessage) {
    TempFolder dir;
    write_sources(dir);
    // A 40000-character cell is longer than a workbook cell may hold. The error locates it in the
    // output: the four fixed columns push Date to column E, and row 2 is the data row.
    dir.write("long/c.csv", "Date\n" + std::string(40000, 'z') + "\n");
    struct Case {
        std::string args, message;
    } cases[] = {
        {sources(dir) + " --key Nothing -o out.csv", "no table to merge"},
        {sources(dir) + " --key Date --upper 1 --keep Nope -o out.csv", "no column is named \"Nope\""},
        {sources(dir) + " -o out.csv", "--key"},
        {sources(dir) + " --key Date --upper -1 -o out.csv", "--upper"},
        {sources(dir) + " --key Date --format pdf -o out", "--format"},
        {dir.file("long/c.csv") + " --key Date -o " + dir.file("long.xlsx"), "row 2, column E"},
        {dir.file("missing") + " --key Date -o out.csv", "no such file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        ProgramRun r = run_dodedir(dir, "vmerge " + c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // The failed workbook write must not leave a file behind.
    EXPECT_FALSE(std::filesystem::exists(dir.file("long.xlsx")));
}
