// `dodedir detect` run as a program on small workbooks.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "../support/temp_folder.h"
#include "dodedir/core/cell_value.h"
#include "dodedir/io/xlsx_writer.h"

using namespace dodedir;
using dodedir::testing::slurp;
using dodedir::testing::TempFolder;

namespace {

// The exit status of one run, with the full text the program wrote to standard output and standard
// error.
struct DetectRun {
    int status;
    std::string out, err;
};

DetectRun detect(const TempFolder& dir, const std::string& args) {
    const std::string out = dir.file("stdout.txt"), err = dir.file("stderr.txt");
    // The command goes through the shell with both streams redirected into files in the test
    // folder, which are then read back.
    const int rc = std::system((std::string(DODEDIR_EXE) + " detect " + args + " > " + out + " 2> " + err).c_str());
    // A run that did not end by exiting, such as one killed by a signal, is reported as status -1.
    return {WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, slurp(out), slurp(err)};
}

// One line per sheet and per table, with every field of the JSON document.
std::string summary(const TempFolder& dir, const std::string& json) {
    // The JSON is reduced to text by a Python script so the test compares stable output. Python
    // prints lists, None and floats in its own repr form, which is why 0.44999999999999996 appears
    // in full.
    const std::string doc = dir.write("doc.json", json);
    const std::string script = dir.write("summary.py", R"(import json, sys
d = json.load(open(sys.argv[1], encoding='utf-8'))
print(d['file'].endswith('book.xlsx'))
for s in d['sheets']:
    print(s['sheet'], s.get('error', '-'))
    for t in s['tables']:
        print(' ', t['table_id'], t['detection_status'], t['confidence'], t['confidence_level'], t['topology_type'],
              t['header_row_end'], t['header_col_end'], t['data_bbox'], t['warnings'], t['undetectable_reason'],
              t['row_labels'], t['origin'])
)");
    const std::string out = dir.file("summary.txt");
    // A missing field makes the script fail, so the zero exit status also checks that every field
    // read is present.
    EXPECT_EQ(std::system(("/usr/bin/python3 " + script + " " + doc + " > " + out).c_str()), 0);
    return slurp(out);
}

// "BS": the balance sheet example placed at B2; "Two": two tables side by side
// below a title at A1; "Empty": nothing.
std::string write_book(const TempFolder& dir) {
    const std::string path = dir.file("book.xlsx");
    io::XlsxWriter w(path);
    io::XlsxSheet& bs = w.add_sheet("BS");
    // Rows and columns are zero-based, so (1, 1) is cell B2. The header row is row 3, and the
    // three labelled data rows follow in rows 4 to 6.
    bs.write_text(1, 1, "Balance Sheet");
    const char* head[] = {"Account", "2021", "2022", "Change"};
    for (int c = 0; c < 4; ++c) bs.write_text(3, static_cast<std::uint16_t>(1 + c), head[c]);
    const char* labels[] = {"Cash", "Receivables", "Inventory"};
    const int amounts[3][3] = {{100, 120, 20}, {50, 40, -10}, {30, 35, 5}};
    for (int r = 0; r < 3; ++r) {
        bs.write_text(static_cast<std::uint32_t>(4 + r), 1, labels[r]);
        for (int c = 0; c < 3; ++c)
            bs.write_number(static_cast<std::uint32_t>(4 + r), static_cast<std::uint16_t>(2 + c), amounts[r][c]);
    }
    io::XlsxSheet& two = w.add_sheet("Two");
    two.write_text(0, 0, "Statement of position");
    const char* left[] = {"Assets", "Cash", "Stock", "Land"};
    const char* right[] = {"Liabilities", "Debt", "Bonds", "Equity"};
    for (int r = 0; r < 4; ++r) {
        // The left table uses columns 0 to 2 and the right one columns 4 to 6, with column 3 left
        // empty between them.
        two.write_text(static_cast<std::uint32_t>(3 + r), 0, left[r]);
        two.write_text(static_cast<std::uint32_t>(3 + r), 4, right[r]);
        for (int c = 0; c < 2; ++c) {
            const std::uint32_t row = static_cast<std::uint32_t>(3 + r);
            if (r == 0) {
                two.write_text(row, static_cast<std::uint16_t>(1 + c), c == 0 ? "2021" : "2022");
                two.write_text(row, static_cast<std::uint16_t>(5 + c), c == 0 ? "FY2021" : "FY2022");
            } else {
                // Body values follow the row and column, so r = 2, c = 1 gives 21 on the left and
                // 201 on the right.
                two.write_number(row, static_cast<std::uint16_t>(1 + c), r * 10 + c);
                two.write_number(row, static_cast<std::uint16_t>(5 + c), r * 100 + c);
            }
        }
    }
    // A sheet with no cells, which is reported as undetectable.
    w.add_sheet("Empty");
    w.save();
    return path;
}

TEST(DetectCommand, JsonResultsOfEverySheet) {
    TempFolder dir;
    const std::string book = write_book(dir);
    const DetectRun run = detect(dir, book + " --json");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(summary(dir, run.out),
              "True\n"
              "BS -\n"
              "  0 detected 0.575 medium matrix 3 1 [3, 1, 6, 4] [] None ['Cash', 'Receivables', 'Inventory'] [2, 2]\n"
              "Two -\n"
              // The right table comes first: the empty piece of the title band over its columns
              // makes its column group appear before the left table's.
              "  0 detected 0.44999999999999996 medium linear 1 1 [1, 1, 4, 3] [] None ['Debt', 'Bonds', 'Equity'] [4, 5]\n"
              "  1 detected 0.44999999999999996 medium linear 1 1 [1, 1, 4, 3] [] None ['Cash', 'Stock', 'Land'] [4, 1]\n"
              "Empty -\n"
              "  0 undetectable 0.0 low linear 0 0 [0, 0, 0, 0] ['Empty sheet'] Empty sheet - no data found [] [1, 1]\n");
}

TEST(DetectCommand, OneSheetAndFailures) {
    TempFolder dir;
    const std::string book = write_book(dir);
    // --sheet limits the output to the named sheet.
    const DetectRun one = detect(dir, book + " --sheet BS --json");
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(summary(dir, one.out),
              "True\nBS -\n"
              "  0 detected 0.575 medium matrix 3 1 [3, 1, 6, 4] [] None ['Cash', 'Receivables', 'Inventory'] [2, 2]\n");

    // Without --json each table is printed as one line of text.
    const DetectRun text = detect(dir, book + " --sheet BS");
    EXPECT_EQ(text.status, 0);
    EXPECT_EQ(text.out,
              "BS table 0: detected medium 0.575 matrix header rows 3, label columns 1, data rows 3..6 columns 1..4\n");

    // An unknown sheet exits with 1 and names the workbook on standard error, yet still writes
    // JSON with an entry for that sheet carrying an error.
    const DetectRun missing = detect(dir, book + " --sheet Nope --json");
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("book.xlsx"), std::string::npos);
    EXPECT_NE(summary(dir, missing.out).find("Nope "), std::string::npos);

    // A file that is not a workbook fails with its name in the error.
    const std::string bogus = dir.write("bogus.xlsx", "not a workbook");
    const DetectRun bad = detect(dir, bogus);
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("bogus.xlsx"), std::string::npos);
    // No arguments and an unknown option both end with status 1.
    EXPECT_EQ(detect(dir, "").status, 1);
    EXPECT_EQ(detect(dir, book + " --bogus").status, 1);
}

}  // namespace
