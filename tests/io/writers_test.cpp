// The CSV and workbook writers: quoting, byte-order mark, what a reader sees
// in a written workbook, and saves that fail without harming the old file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/temp_folder.h"
#include "dodedir/core/error.h"
#include "dodedir/io/atomic_file.h"
#include "dodedir/io/csv_reader.h"
#include "dodedir/io/csv_writer.h"
#include "dodedir/io/xlsx_writer.h"

using namespace dodedir;
using namespace dodedir::io;
using dodedir::testing::slurp;
using dodedir::testing::TempFolder;

namespace {

// Names in the folder other than the ones given: leftovers of a failed save.
std::vector<std::string> other_entries(const TempFolder& dir, const std::vector<std::string>& expected) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
        const std::string name = e.path().filename().string();
        // Any name not listed is counted, so a leftover temporary is caught whatever its name.
        if (std::find(expected.begin(), expected.end(), name) == expected.end()) out.push_back(name);
    }
    return out;
}

// Works like python_output but captures only standard output; the script's error text goes to the
// test's own stderr.
std::string run_python(const TempFolder& dir, const std::string& script, const std::string& arg) {
    const std::string py = dir.write("check.py", script);
    const std::string out = dir.file("python.out");
    const int rc = std::system(("/usr/bin/python3 " + py + " " + arg + " > " + out).c_str());
    EXPECT_EQ(rc, 0) << slurp(out);
    return slurp(out);
}

}  // namespace

TEST(CsvWriter, QuotesOnlyFieldsThatNeedIt) {
    struct Case {
        std::vector<std::string> fields;
        std::string line;
    };
    // A comma, quote, CR or LF makes a field quoted, with inner quotes doubled; spaces alone do
    // not. Empty fields stay bare unless one is the row's only field, which is written as "" so
    // the line is not blank. No fields give just the line end.
    const std::vector<Case> cases = {
        {{"plain", "1.5", " spaced "}, "plain,1.5, spaced \n"},
        {{"a,b", "say \"hi\""}, "\"a,b\",\"say \"\"hi\"\"\"\n"},
        {{"line\nbreak", "cr\rhere", "crlf\r\n"}, "\"line\nbreak\",\"cr\rhere\",\"crlf\r\n\"\n"},
        {{"", "x", ""}, ",x,\n"},
        {{""}, "\"\"\n"},
        {{}, "\n"},
    };
    TempFolder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Every case uses the same path, so each commit replaces the previous case's file.
        const std::string path = dir.file("q.csv");
        CsvWriter w(path);
        w.write_row(c.fields);
        w.commit();
        EXPECT_EQ(slurp(path), c.line);
    }
}

TEST(CsvWriter, ByteOrderMarkAndLineEndAreOptions) {
    TempFolder dir;
    struct Case {
        CsvWriteOptions options;
        std::string bytes;
    };
    // The options are, in order, the byte-order mark, the separator and the line end. The mark is
    // the three UTF-8 BOM bytes before the first row.
    const std::vector<Case> cases = {
        {{false, ',', "\n"}, "a,b\nc,d\n"},
        {{true, ',', "\n"}, "\xEF\xBB\xBF" "a,b\nc,d\n"},
        {{false, ',', "\r\n"}, "a,b\r\nc,d\r\n"},
        {{false, ';', "\n"}, "a;b\nc;d\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        const std::string path = dir.file("o.csv");
        CsvWriter w(path, c.options);
        w.write_row(std::vector<std::string>{"a", "b"});
        w.write_row(std::vector<std::string>{"c", "d"});
        w.commit();
        EXPECT_EQ(slurp(path), c.bytes);
    }
}

TEST(CsvWriter, WrittenFileReadsBackToTheSameCells) {
    TempFolder dir;
    const std::vector<std::vector<std::string>> rows = {
        {"名称", "a,b", "\"q\""}, {"multi\nline", "", "x"}, {"", "", ""}, {"tail ", " ,", "\r\n"}};
    const std::string path = dir.file("round.csv");
    // With the byte-order mark on, the reader reports the encoding as utf_8_sig.
    CsvWriter w(path, {true, ',', "\n"});
    for (const auto& r : rows) w.write_row(r);
    w.commit();
    CsvTable t = read_csv(path);
    EXPECT_EQ(t.encoding, "utf_8_sig");
    ASSERT_EQ(t.frame.rows(), rows.size());
    ASSERT_EQ(t.frame.cols(), 3u);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < 3; ++c) {
            // A lone CR LF inside a field reads back as LF, as any text-mode reader sees it.
            std::string want = rows[r][c] == "\r\n" ? "\n" : rows[r][c];
            EXPECT_EQ(t.frame.at(r, c).as_text(), want) << r << "," << c;
        }
}

TEST(AtomicFile, UncommittedWriteLeavesTheOldFileAndNoTemporary) {
    TempFolder dir;
    const std::string path = dir.write("keep.csv", "old content\n");
    {
        CsvWriter w(path);
        w.write_row(std::vector<std::string>{"new", "content"});
        // Destroyed without commit, as when an error interrupts the save.
    }
    EXPECT_EQ(slurp(path), "old content\n");
    // Nothing else is in the folder, so the writer's temporary is gone once the writer is dropped.
    EXPECT_EQ(other_entries(dir, {"keep.csv"}), std::vector<std::string>{});
}

TEST(AtomicFile, CommitReplacesTheFileAndKeepsItsPermissions) {
    TempFolder dir;
    const std::string path = dir.write("perm.csv", "old\n");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    AtomicFile f(path);
    f.write("new\n");
    // Before commit the target still shows the old content.
    EXPECT_EQ(slurp(path), "old\n");
    f.commit();
    EXPECT_EQ(slurp(path), "new\n");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // Mode 0640, set on the old file, carries over to the replacement.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(other_entries(dir, {"perm.csv"}), std::vector<std::string>{});
}

TEST(AtomicFile, MissingFolderIsAnErrorNamingTheTarget) {
    TempFolder dir;
    const std::string path = dir.file("no/such/folder/out.csv");
    try {
        CsvWriter w(path);
        // Reached only if the constructor did not throw; the error must come when the file is
        // opened, before any row.
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
}

TEST(XlsxWriter, SheetNamesAreChecked) {
    struct Case {
        std::string name;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"Sheet1", true},
        {"Merged", true},
        {std::string(31, 'x'), true},
        {"汇总表", true},
        {std::string(32, 'x'), false},
        {"", false},
        {"a[b", false},
        {"a]b", false},
        {"a:b", false},
        {"a*b", false},
        {"a?b", false},
        {"a/b", false},
        {"a\\b", false},
        {"'quoted'", false},
        {"Macy's", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.valid) {
            EXPECT_NO_THROW(check_sheet_name(c.name));
        } else {
            EXPECT_THROW(check_sheet_name(c.name), Error);
        }
    }
    TempFolder dir;
    XlsxWriter w(dir.file("names.xlsx"));
    w.add_sheet("Data");
    // Sheet names in one workbook must differ by more than letter case, and add_sheet applies the
    // same name checks.
    EXPECT_THROW(w.add_sheet("DATA"), Error);
    EXPECT_THROW(w.add_sheet("x?"), Error);
}

TEST(XlsxWriter, ValuesFormulasStylesAndPanesReadBackWithOpenpyxl) {
    TempFolder dir;
    const std::string path = dir.file("out.xlsx");
    {
        XlsxWriter w(path);
        XlsxSheet& s = w.add_sheet("Data");
        XlsxStyle head;
        head.bold = true;
        head.thin_border = true;
        head.align = HAlign::Center;
        head.valign = VAlign::Top;
        // Colours given as 0xRRGGBB read back in openpyxl with an FF alpha prefix, as FFFFFFFF and
        // FF4472C4.
        head.font_color = 0xFFFFFF;
        head.fill_color = 0x4472C4;
        s.write_text(0, 0, "Account", &head);
        s.write(0, 1, CellValue::integer(42));
        s.write(0, 2, CellValue::real(0.1));
        s.write(0, 3, CellValue::boolean(true));
        s.write(0, 4, CellValue::datetime({2024, 5, 31, 14, 30, 0, 0}));
        s.write(0, 5, CellValue::date(2023, 1, 2));
        s.write(0, 6, CellValue::time(9, 15, 30));
        // A formula is written with its cached result. The data_only load returns 84 and ab, and
        // the normal load returns the formula text.
        s.write_formula(0, 7, "=B1*2", 84.0);
        s.write_formula(0, 8, "=\"a\"&\"b\"", std::string("ab"));
        // Text starting with = stays text and is not turned into a formula.
        s.write_text(0, 9, "=not a formula");
        s.write_text(0, 10, "http://example.com");
        // A missing value writes nothing, so L1 reads back as None.
        s.write(0, 11, CellValue::missing());
        XlsxStyle money;
        money.number_format = "#,##0.00";
        money.font_size = 14;
        money.italic = true;
        s.write_number(1, 0, 1234.5, &money);
        s.set_column_width(0, 0, 25);
        // Zero-based row 1 is sheet row 2, which reads back with a height of 30.
        s.set_row_height(1, 30);
        // Rows and columns are zero-based, so 5 and 1 put the first unfrozen cell at B6.
        s.freeze_panes(5, 1);
        w.add_sheet("Second").write_text(0, 0, "x");
        w.save();
    }
    const std::string out = run_python(dir, R"(import sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1], data_only=True)
print(wb.sheetnames)
ws = wb['Data']
for c in ws[1][:11]:
    print(repr(c.value), c.number_format)
print(ws['H1'].value, ws['I1'].value)
f = openpyxl.load_workbook(sys.argv[1])['Data']
print(f['H1'].value, f['I1'].value)
a = ws['A1']
print(a.font.b, a.font.color.rgb, a.fill.fill_type, a.fill.fgColor.rgb, a.border.left.style, a.border.bottom.style, a.alignment.horizontal, a.alignment.vertical)
b = ws['A2']
print(b.value, b.number_format, b.font.sz, b.font.i)
# A stored width carries the font's padding of 0.71 characters.
print(ws.freeze_panes, round(ws.column_dimensions['A'].width - 0.71, 2), ws.row_dimensions[2].height)
print(repr(ws['L1'].value))
)", path);
    const std::string expected =
        "['Data', 'Second']\n"
        "'Account' General\n"
        "42 General\n"
        "0.1 General\n"
        "True General\n"
        "datetime.datetime(2024, 5, 31, 14, 30) yyyy-mm-dd hh:mm:ss\n"
        "datetime.datetime(2023, 1, 2, 0, 0) yyyy-mm-dd\n"
        "datetime.time(9, 15, 30) hh:mm:ss\n"
        "84 General\n"
        "'ab' General\n"
        "'=not a formula' General\n"
        "'http://example.com' General\n"
        "84 ab\n"
        "=B1*2 =\"a\"&\"b\"\n"
        "True FFFFFFFF solid FF4472C4 thin thin center top\n"
        "1234.5 #,##0.00 14.0 True\n"
        "B6 25.0 30.0\n"
        "None\n";
    EXPECT_EQ(out, expected);
}

TEST(XlsxWriter, FailedSaveLeavesTheOldFileUntouched) {
    TempFolder dir;
    const std::string path = dir.write("book.xlsx", "old workbook bytes");
    {
        XlsxWriter w(path);
        XlsxSheet& s = w.add_sheet("Data");
        s.write_text(0, 0, "fine");
        // Longer than a cell can hold: the write fails and the save never happens.
        EXPECT_THROW(s.write_text(1, 0, std::string(40000, 'x')), Error);
    }
    // The writer was dropped without save, so neither the target nor any temporary remains
    // changed.
    EXPECT_EQ(slurp(path), "old workbook bytes");
    EXPECT_EQ(other_entries(dir, {"book.xlsx"}), std::vector<std::string>{});
}

TEST(XlsxWriter, ConstantMemoryModeWritesRowsInOrderAndRefusesGoingBack) {
    TempFolder dir;
    const std::string path = dir.file("big.xlsx");
    {
        XlsxWriter w(path, {true});
        XlsxSheet& s = w.add_sheet("Sheet1");
        for (std::uint32_t r = 0; r < 3; ++r) {
            s.write(r, 0, CellValue::integer(r));
            s.write_text(r, 1, "row" + std::to_string(r));
        }
        // Row 1 comes after row 2 was written, so this mode refuses it; the rows already written
        // are still saved in order.
        EXPECT_THROW(s.write_text(1, 2, "late"), Error);
        w.save();
    }
    const std::string out = run_python(dir, R"(import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
for row in ws.iter_rows(values_only=True):
    print(row)
)", path);
    EXPECT_EQ(out, "(0, 'row0')\n(1, 'row1')\n(2, 'row2')\n");
}

TEST(XlsxWriter, ErrorMessageNamesSheetAndCell) {
    TempFolder dir;
    XlsxWriter w(dir.file("e.xlsx"));
    XlsxSheet& s = w.add_sheet("Sales");
    try {
        // Zero-based row 2, column 27 is cell AB3: columns A to Z are 0 to 25, AA is 26 and AB is
        // 27.
        s.write_text(2, 27, std::string(40000, 'y'));
        FAIL() << "no error";
    } catch (const Error& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("AB3"), std::string::npos) << what;
        EXPECT_NE(what.find("Sales"), std::string::npos) << what;
    }
}
