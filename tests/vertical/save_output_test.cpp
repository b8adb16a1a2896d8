// Save options, output names and the written files.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "dodedir/io/number_format.h"
#include "dodedir/io/workbook.h"
#include "dodedir/vertical/save_output.h"
#include "sheet_fixture.h"

using namespace dodedir;
using namespace dodedir::vertical;
using namespace dodedir::vertical::testing;
namespace fs = std::filesystem;

namespace {

// Makes a fresh folder under /tmp whose name mkdtemp completes from the XXXXXX pattern, and
// removes it with all its files when the test ends.
class TempDir {
public:
    TempDir() {
        char tmpl[] = "/tmp/vertical_save_XXXXXX";
        path_ = mkdtemp(tmpl);
    }
    ~TempDir() { fs::remove_all(path_); }
    std::string file(const std::string& name) const { return (fs::path(path_) / name).string(); }

private:
    std::string path_;
};

// Reads the file as raw bytes, so a byte-order mark and line ends are compared exactly.
std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A frame of n rows and m columns of small integers.
Frame grid(std::size_t n, std::size_t m) {
    std::vector<Label> cols, idx;
    for (std::size_t c = 0; c < m; ++c) cols.emplace_back("c" + std::to_string(c));
    for (std::size_t r = 0; r < n; ++r) idx.emplace_back(static_cast<std::int64_t>(r));
    Frame f(std::move(cols), std::move(idx));
    for (std::size_t r = 0; r < n; ++r)
        for (std::size_t c = 0; c < m; ++c) f.at(r, c) = CellValue::integer(static_cast<std::int64_t>(r * m + c));
    return f;
}

// One row of every kind of value the output can hold.
Frame mixed() {
    Frame f({Label("File"), Label("Row"), Label("Amount"), Label("Flag"), Label("When"), Label("At"), Label("Note"),
             Label("Gone")},
            {Label(std::int64_t(0))});
    f.set_text(0, 0, "a,b.xlsx");
    f.at(0, 1) = CellValue::integer(17);
    f.at(0, 2) = CellValue::real(100.0);
    f.at(0, 3) = CellValue::boolean(true);
    f.at(0, 4) = CellValue::datetime({2024, 5, 31, 17, 2, 9, 0});
    f.at(0, 5) = CellValue::time(14, 30, 0);
    f.set_text(0, 6, "say \"hi\"\n=1+1");
    return f;
}

}  // namespace

TEST(SaveOptions, TheWorkbookIsWithheldWhenTheOutputOutgrowsAWorksheet) {
    // The limits are 3 rows, 4 columns and 32,767 characters per cell. The label row counts as a
    // row, so 2 data rows fit and 3 do not.
    const SheetLimits small{3, 4, 32767};
    const std::vector<std::string> all{SAVE_XLSX, SAVE_CSV_BOM, SAVE_CSV};
    const std::vector<std::string> csv_only{SAVE_CSV_BOM, SAVE_CSV};
    struct Case {
        std::size_t rows, cols;
        std::vector<std::string> options;
    } cases[] = {
        {2, 4, all}, {3, 4, csv_only}, {2, 5, csv_only}, {0, 0, all},
    };
    // When the frame does not fit, only the CSV options remain, with the marked one first.
    for (const auto& c : cases) EXPECT_EQ(save_options(grid(c.rows, c.cols), small), c.options) << c.rows << "x" << c.cols;
}

TEST(SaveOptions, TheRealLimitIsOneMillionFortyEightThousandFiveHundredSeventyFiveRows) {
    // Only the labels matter for the rule; cells of a 1,048,575-row frame of one column cost 16 MB.
    Frame just_below({Label("a")}, std::vector<Label>(1048574, Label(std::int64_t(0))));
    Frame at_limit({Label("a")}, std::vector<Label>(1048575, Label(std::int64_t(0))));
    // 1,048,574 data rows plus the label row still fit a worksheet; one more row leaves the CSV
    // with a mark as the first option.
    EXPECT_EQ(save_options(just_below).front(), SAVE_XLSX);
    EXPECT_EQ(save_options(at_limit).front(), SAVE_CSV_BOM);
}

// The chosen option's extension is added unless the name already ends in it, in any case. Both CSV
// options use .csv, and only the last path part is looked at.
TEST(OutputFileName, AppendsTheOptionsExtensionUnlessPresent) {
    struct Case {
        std::string chosen, option, name;
    } cases[] = {
        {"result", SAVE_CSV, "result.csv"},
        {"result.csv", SAVE_XLSX, "result.csv.xlsx"},
        {"R.CSV", SAVE_CSV_BOM, "R.CSV"},
        {"r.XLSX", SAVE_XLSX, "r.XLSX"},
        {"r.xlsx", SAVE_CSV, "r.xlsx.csv"},
        {"dir.csv/out", SAVE_CSV, "dir.csv/out.csv"},
    };
    for (const auto& c : cases) EXPECT_EQ(output_file_name(c.chosen, c.option), c.name);
}

// The root is normalised before its parent is taken, so a trailing slash or ./.. steps still lead
// to /data. The stamp is the end time as year-month-day-hour-minute-second, two digits each.
TEST(DefaultOutputName, FactTableStampInTheRootsParentFolder) {
    const CivilDateTime end{2024, 5, 31, 17, 2, 9, 0};
    struct Case {
        std::string root, name;
    } cases[] = {
        {"/data/in", "/data/Fact Table_24-05-31-17-02-09"},
        {"/data/in/", "/data/Fact Table_24-05-31-17-02-09"},
        {"/data/./in/../in", "/data/Fact Table_24-05-31-17-02-09"},
    };
    for (const auto& c : cases) EXPECT_EQ(default_output_name(c.root, end), c.name) << c.root;
}

// Letters count like digits without a zero: 26 gives AA, 701 is 26*27-1 and gives ZZ, and 16383,
// the last worksheet column, gives XFD.
TEST(ColumnLetters, CountsInBase26WithoutZero) {
    struct Case {
        std::size_t col;
        std::string letters;
    } cases[] = {{0, "A"}, {25, "Z"}, {26, "AA"}, {51, "AZ"}, {52, "BA"}, {701, "ZZ"}, {702, "AAA"}, {16383, "XFD"}};
    for (const auto& c : cases) EXPECT_EQ(column_letters(c.col), c.letters);
}

TEST(SaveCsv, WritesLabelsThenRowsInTheirTextFormWithOrWithoutMark) {
    TempDir dir;
    // Fields with a comma, quote or line break are quoted with inner quotes doubled. 100.0 keeps
    // its decimal, True is capitalised, and the unset Gone column ends the row with an empty
    // field.
    const std::string body =
        "File,Row,Amount,Flag,When,At,Note,Gone\n"
        "\"a,b.xlsx\",17,100.0,True,2024-05-31 17:02:09,14:30:00,\"say \"\"hi\"\"\n=1+1\",\n";
    struct Case {
        std::string option, prefix;
    } cases[] = {{SAVE_CSV, ""}, {SAVE_CSV_BOM, "\xEF\xBB\xBF"}};
    for (const auto& c : cases) {
        // Both options write to out.csv, and the second run overwrites the first.
        const std::string name = save_output(mixed(), dir.file("out"), c.option);
        EXPECT_EQ(name, dir.file("out.csv"));
        EXPECT_EQ(read_all(name), c.prefix + body) << c.option;
    }
}

TEST(SaveXlsx, WritesOneSheetWithTypedCellsBelowTheLabels) {
    TempDir dir;
    const std::string name = save_output(mixed(), dir.file("out"), SAVE_XLSX);
    ASSERT_EQ(name, dir.file("out.xlsx"));
    // Read back, the labels come as the first row of data and the values sit under them.
    const auto sheets = io::read_workbook(name);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].name, "Sheet1");
    const Frame& f = sheets[0].frame;
    ASSERT_EQ(f.rows(), 2u);
    EXPECT_EQ(row_texts(f, 0), (std::vector<std::string>{"File", "Row", "Amount", "Flag", "When", "At", "Note", "Gone"}));
    // A whole real such as 100.0 reads back as 100.
    EXPECT_EQ(row_texts(f, 1), (std::vector<std::string>{"a,b.xlsx", "17", "100", "True", "2024-05-31 17:02:09",
                                                         "14:30:00", "say \"hi\"\n=1+1", ""}));
    EXPECT_TRUE(f.at(1, 1).is_integer());
    EXPECT_TRUE(f.at(1, 4).is_datetime());
    EXPECT_TRUE(f.at(1, 5).is_text());  // a time of day goes out as text
    EXPECT_TRUE(f.at(1, 6).is_text());  // not a formula
}

// Checks the styles with openpyxl through /usr/bin/python3, so the test needs that interpreter and
// library; the script exits non-zero when an assertion fails. A1 is the first label, E2 the
// datetime, G2 the note and H2 the unset cell.
TEST(SaveXlsx, HeaderStyleAndDateFormatAsAReaderSeesThem) {
    TempDir dir;
    const std::string name = save_output(mixed(), dir.file("styled.xlsx"), SAVE_XLSX);
    const std::string script = dir.file("check.py");
    std::ofstream(script) << "import sys, openpyxl\n"
                             "ws = openpyxl.load_workbook(sys.argv[1]).active\n"
                             "h = ws['A1']\n"
                             "assert h.font.b and h.border.left.style == 'thin' and h.border.top.style == 'thin'\n"
                             "assert h.alignment.horizontal == 'center' and h.alignment.vertical == 'top'\n"
                             "assert ws['E2'].number_format.lower() == 'yyyy-mm-dd hh:mm:ss', ws['E2'].number_format\n"
                             "assert ws['G2'].data_type == 's'\n"
                             "assert ws['H2'].value is None\n";
    EXPECT_EQ(std::system(("/usr/bin/python3 " + script + " " + name).c_str()), 0);
}

TEST(SaveXlsx, ATextTooLongForACellFailsNamingItsPlaceWhileCsvKeepsIt) {
    TempDir dir;
    struct Case {
        const char* name;
        std::string text;
        bool fits;
    } cases[] = {
        {"32,767 characters fit", std::string(32767, 'x'), true},
        {"32,768 characters do not", std::string(32768, 'x'), false},
        {"characters, not bytes", [] {
             std::string s;
             for (int k = 0; k < 20000; ++k) s += "\xC3\xA9";  // 20,000 characters in 40,000 bytes
             return s;
         }(), true},
        {"astral characters count twice", [] {
             std::string s;
             // Each of these four-byte characters counts as two, so 16,384 of them make 32,768,
             // one over the limit.
             for (int k = 0; k < 16384; ++k) s += "\xF0\x9F\x98\x80";
             return s;
         }(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Frame f = grid(3, 6);
        // Data row 1 is worksheet row 3 under the label row, and column index 5 is F, labelled c5;
        // the error must name both.
        f.set_text(1, 5, c.text);
        const std::string target = dir.file("long.xlsx");
        if (c.fits) {
            EXPECT_NO_THROW(save_output(f, target, SAVE_XLSX));
            continue;
        }
        // A file already at the target must survive a failed save untouched.
        std::ofstream(target) << "old";
        try {
            save_output(f, target, SAVE_XLSX);
            ADD_FAILURE() << "saved";
        } catch (const SaveError& e) {
            EXPECT_NE(std::string(e.what()).find("row 3, column F (\"c5\")"), std::string::npos) << e.what();
        }
        EXPECT_EQ(read_all(target), "old");  // the old file is left whole
        // The text is found while the rows are written: no temporary file is left behind.
        for (const auto& entry : fs::directory_iterator(fs::path(target).parent_path()))
            EXPECT_NE(entry.path().filename().string().front(), '.') << entry.path();
        // CSV has no cell length limit, so the same frame saves with the text whole.
        const std::string csv = save_output(f, dir.file("long"), SAVE_CSV);
        EXPECT_NE(read_all(csv).find(c.text), std::string::npos);
    }
}

TEST(SaveXlsx, TooManyRowsOrColumnsFailInsteadOfCutting) {
    TempDir dir;
    const SheetLimits small{3, 4, 32767};
    // grid(3, 2) needs 4 worksheet rows with the label row and grid(1, 5) needs 5 columns, each
    // over the small limits.
    for (Frame f : {grid(3, 2), grid(1, 5)}) {
        EXPECT_THROW(save_output(f, dir.file("big"), SAVE_XLSX, small), SaveError);
        // A failed save leaves no workbook at all rather than a cut one.
        EXPECT_FALSE(fs::exists(dir.file("big.xlsx")));
        // CSV ignores the worksheet limits.
        EXPECT_NO_THROW(save_output(f, dir.file("big"), SAVE_CSV, small));
    }
}

TEST(Save, AnUnwritableTargetIsASaveError) {
    // Every option reports a folder that does not exist as SaveError.
    for (const auto& option : {SAVE_CSV, SAVE_CSV_BOM, SAVE_XLSX})
        EXPECT_THROW(save_output(mixed(), "/nonexistent-folder/out", option), SaveError) << option;
}

// number_to_cell keeps a whole double as an integer only when it fits in 64 bits. 2^63 is one past
// the largest, while -2^63 and 2^53 fit.
TEST(Save, AWholeNumberTooLargeForAnIntegerStaysReal) {
    struct Case {
        double x;
        std::string text;
    } cases[] = {{1e20, "1e+20"}, {9223372036854775808.0, "9.223372036854776e+18"}, {-1e19, "-1e+19"}};
    for (const auto& c : cases) {
        const CellValue v = io::number_to_cell(c.x);
        ASSERT_TRUE(v.is_real()) << c.text;
        // Reals print in their shortest form, such as 1e+20.
        EXPECT_EQ(to_text(v), c.text);
    }
    EXPECT_TRUE(io::number_to_cell(9007199254740992.0).is_integer());
    EXPECT_TRUE(io::number_to_cell(-9223372036854775808.0).is_integer());  // -2^63 fits

    TempDir dir;
    Frame f({Label("n")}, {Label(std::int64_t(0))});
    f.at(0, 0) = io::number_to_cell(1e20);
    // The real is written as 1e+20 in CSV and comes back as a real from the workbook.
    EXPECT_EQ(read_all(save_output(f, dir.file("big"), SAVE_CSV)), "n\n1e+20\n");
    const auto back = io::read_workbook(save_output(f, dir.file("big"), SAVE_XLSX));
    EXPECT_TRUE(back.at(0).frame.at(1, 0).is_real());
}
