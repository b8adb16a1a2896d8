// The streaming one-sheet table writer: every kind of cell and awkward text
// read back with openpyxl and with our own reader, the label row's style,
// gaps, failures that leave the old file whole, and the same cells as the
// general workbook writer gives.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "../support/temp_folder.h"
#include "dodedir/core/error.h"
#include "dodedir/io/table_xlsx_writer.h"
#include "dodedir/io/workbook.h"
#include "dodedir/io/xlsx_writer.h"
#include "python_check.h"

using namespace dodedir;
using namespace dodedir::io;
using dodedir::testing::python_output;
using dodedir::testing::slurp;
using dodedir::testing::TempFolder;

namespace {

using Rows = std::vector<std::vector<CellValue>>;

// Writes one table in the order the writer needs: the header with the labels and the count of data
// rows, then each row, then commit. The default threshold of 0xFFFFFFFF is passed unless a test
// asks for a smaller one, as the ZIP64 test does with 1.
void write_table(const std::string& path, const std::vector<std::string>& labels, const Rows& rows,
                 std::uint64_t zip64_threshold = 0xFFFFFFFFu) {
    TableXlsxWriter w(path, zip64_threshold);
    // The count given here is the number of data rows, not counting the label row. The refusal
    // test shows that writing more rows than this is an error.
    w.write_header(labels, rows.size());
    for (const auto& r : rows) w.write_row(r.data(), r.size());
    w.commit();
}

// Sorted names of everything in the folder, so a test can check that a failed or abandoned save
// left only the original file and no temporary.
std::vector<std::string> folder_entries(const TempFolder& dir) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// Prints the sheet's name and extent, then value, type and number format of
// every cell of row 2.
const char* const ROW2_KINDS = R"py(import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(ws.title, ws.dimensions)
for c in ws[2]:
    print(repr(c.value), c.data_type, c.number_format)
)py";

// Every cell of every row: value, type and number format; then the label
// row's font, borders and alignment.
const char* const ALL_CELLS = R"py(import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
print(ws.title, ws.max_row, ws.max_column)
for row in ws.iter_rows():
    print([(repr(c.value), c.data_type, c.number_format) for c in row])
for c in ws[1]:
    b = c.border
    print(c.font.b, b.left.style, b.right.style, b.top.style, b.bottom.style, c.alignment.horizontal, c.alignment.vertical)
)py";

}  // namespace

TEST(TableXlsxWriter, EveryKindOfCellReadsBackWithItsTypeAndFormat) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each case becomes one column: its label goes in row 1 and its value in row 2, so openpyxl's
    // line for cell k of row 2 must equal cases[k].openpyxl.
    struct Case {
        const char* label;
        CellValue value;
        const char* openpyxl;  // repr, type, number format
        CellValue ours;        // what our reader gives
    };
    // Non-finite reals, dates before 1900 and bare times come back as text from both readers.
    // Missing and empty text both read as None in openpyxl and as empty text in ours. The long
    // integer expects missing(), so only openpyxl checks it.
    const std::vector<Case> cases = {
        {"int", CellValue::integer(42), "42 n General", CellValue::integer(42)},
        {"negative int", CellValue::integer(-7), "-7 n General", CellValue::integer(-7)},
        {"long int", CellValue::integer(1234567890123456789), "1234567890123456789 n General", CellValue::missing()},
        {"real", CellValue::real(0.1), "0.1 n General", CellValue::real(0.1)},
        {"third", CellValue::real(1.0 / 3), "0.3333333333333333 n General", CellValue::real(1.0 / 3)},
        {"seventeen digits", CellValue::real(1.0 / 44), "0.022727272727272728 n General", CellValue::real(1.0 / 44)},
        {"huge", CellValue::real(1e20), "1e+20 n General", CellValue::real(1e20)},
        {"tiny", CellValue::real(-2.5e-300), "-2.5e-300 n General", CellValue::real(-2.5e-300)},
        {"nan", CellValue::real(nan), "'nan' s General", CellValue::text("nan")},
        {"inf", CellValue::real(inf), "'inf' s General", CellValue::text("inf")},
        {"-inf", CellValue::real(-inf), "'-inf' s General", CellValue::text("-inf")},
        {"true", CellValue::boolean(true), "True b General", CellValue::boolean(true)},
        {"false", CellValue::boolean(false), "False b General", CellValue::boolean(false)},
        {"datetime", CellValue::datetime({2024, 5, 31, 17, 2, 9, 0}),
         "datetime.datetime(2024, 5, 31, 17, 2, 9) d yyyy-mm-dd hh:mm:ss",
         CellValue::datetime({2024, 5, 31, 17, 2, 9, 0})},
        {"date", CellValue::date(2023, 1, 2), "datetime.datetime(2023, 1, 2, 0, 0) d yyyy-mm-dd",
         CellValue::datetime({2023, 1, 2, 0, 0, 0, 0})},
        {"first day", CellValue::date(1900, 1, 1), "datetime.datetime(1900, 1, 1, 0, 0) d yyyy-mm-dd",
         CellValue::datetime({1900, 1, 1, 0, 0, 0, 0})},
        {"after the leap day", CellValue::datetime({1900, 3, 1, 6, 0, 0, 0}),
         "datetime.datetime(1900, 3, 1, 6, 0) d yyyy-mm-dd hh:mm:ss", CellValue::datetime({1900, 3, 1, 6, 0, 0, 0})},
        {"before 1900", CellValue::date(1899, 12, 31), "'1899-12-31' s General", CellValue::text("1899-12-31")},
        {"old datetime", CellValue::datetime({1850, 6, 1, 12, 0, 0, 0}), "'1850-06-01 12:00:00' s General",
         CellValue::text("1850-06-01 12:00:00")},
        {"time", CellValue::time(14, 30, 0), "'14:30:00' s General", CellValue::text("14:30:00")},
        {"formula-like", CellValue::text("=1+1"), "'=1+1' s General", CellValue::text("=1+1")},
        {"link-like", CellValue::text("http://example.com"), "'http://example.com' s General",
         CellValue::text("http://example.com")},
        {"missing", CellValue::missing(), "None n General", CellValue::text("")},
        {"empty text", CellValue::text(""), "None n General", CellValue::text("")},
        {"last", CellValue::integer(1), "1 n General", CellValue::integer(1)},
    };
    std::vector<std::string> labels;
    std::vector<CellValue> row;
    // The 25 cases give columns A to Y, so the extent is A1:Y2, with the labels in row 1 and the
    // values in row 2.
    std::string expected = "Sheet1 A1:Y2\n";
    for (const auto& c : cases) {
        labels.push_back(c.label);
        row.push_back(c.value);
        expected += std::string(c.openpyxl) + "\n";
    }
    TempFolder dir;
    const std::string path = dir.file("kinds.xlsx");
    write_table(path, labels, {row});
    // The whole printout is compared at once, so a change in the order or the count of cells also
    // fails.
    EXPECT_EQ(python_output(dir, ROW2_KINDS, path), expected);

    const auto sheets = read_workbook(path);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_EQ(sheets[0].name, "Sheet1");
    const Frame& f = sheets[0].frame;
    // Our reader keeps the label row as frame row 0, so the written values are in frame row 1.
    ASSERT_EQ(f.rows(), 2u);
    ASSERT_EQ(f.cols(), cases.size());
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].label);
        EXPECT_EQ(to_text(f.at(0, k)), cases[k].label);
        // Cases whose expected value is missing() are skipped. The others compare by CellValue
        // equality and print the text read back on failure.
        if (!cases[k].ours.is_missing()) {
            EXPECT_EQ(f.at(1, k), cases[k].ours) << to_text(f.at(1, k));
        }
    }
}

TEST(TableXlsxWriter, AwkwardTextsComeBackAsWritten) {
    std::string longest;
    for (int k = 0; k < 16383; ++k) longest += "\xF0\x9F\x98\x80";  // two UTF-16 units each
    longest += "a";                                                  // 32,767 in all
    struct Case {
        const char* name;
        std::string text;
        bool openpyxl_decodes;  // openpyxl only strips "x005F_"; other _xHHHH_ escapes stay as they are
    };
    // Each text gets its own column on two data rows. openpyxl_decodes is false where openpyxl is
    // expected to return something other than the written text, so only our reader checks those.
    const std::vector<Case> cases = {
        {"markup", "a & b < c > d \"q\" 'r' &amp;", true},
        {"spaces at the ends", "  padded  ", true},
        {"line breaks", "one\ntwo\n", true},
        {"tab", "a\tb", true},
        {"literal escape", "_x0041_", true},
        {"two literal escapes", "_x0041_x0042_", true},
        {"lower-case literal escape", "_x00e9_", true},
        {"literal escaped underscore", "_x005F_", false},  // openpyxl drops every "x005F_" it sees
        {"almost escapes", "_x004_ _xZZZZ_ x0041_ _x0041", true},
        {"non-ASCII", "Z\xC3\xBCrich \xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x98\x80", true},
        {"longest text a cell holds", longest, true},
        {"control character", "bell\x07here\x1F", false},
        {"carriage return", "a\r\nb\rc", false},
        {"noncharacter", "x\xEF\xBF\xBFy", false},
    };
    std::vector<std::string> labels;
    std::vector<CellValue> row;
    for (const auto& c : cases) {
        labels.push_back(c.name);
        row.push_back(CellValue::text(c.text));
    }
    TempFolder dir;
    const std::string path = dir.file("texts.xlsx");
    write_table(path, labels, {row, row});  // the second row reuses the shared strings

    const auto sheets = read_workbook(path);
    ASSERT_EQ(sheets.size(), 1u);
    const Frame& f = sheets[0].frame;
    // There are three rows: the labels and the two copies. Both copies must give the exact text,
    // so reusing the shared strings for the second row must lose nothing.
    ASSERT_EQ(f.rows(), 3u);
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].name);
        EXPECT_EQ(f.at(1, k).as_text(), cases[k].text);
        EXPECT_EQ(f.at(2, k).as_text(), cases[k].text);
    }

    // openpyxl parses the whole package (a raw control character would stop
    // it) and gives back the texts it decodes, each followed by a NUL.
    const std::string out = python_output(dir, R"py(import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).active
for c in ws[2]:
    sys.stdout.buffer.write(c.value.encode('utf-8') + b'\0')
)py", path);
    // The output is split at each NUL. Every value ends with one, so the pieces follow the cells
    // in order, and a text holding line breaks or tabs stays whole.
    std::vector<std::string> values;
    for (std::size_t at = 0, end; (end = out.find('\0', at)) != std::string::npos; at = end + 1)
        values.push_back(out.substr(at, end - at));
    // Every case is a non-empty text, so row 2 has one cell per case; a different count means
    // openpyxl lost or added a cell.
    ASSERT_EQ(values.size(), cases.size()) << out;
    for (std::size_t k = 0; k < cases.size(); ++k)
        if (cases[k].openpyxl_decodes) {
            EXPECT_EQ(values[k], cases[k].text) << cases[k].name;
        }
}

TEST(TableXlsxWriter, LabelRowIsStyledAndGapsStayInTheirColumns) {
    TempFolder dir;
    const std::string path = dir.file("gaps.xlsx");
    const CellValue none = CellValue::missing();
    // The middle label is empty, the second data row is all missing, and the other rows have gaps
    // in different columns.
    write_table(path, {"Name", "", "Amount"},
                {{CellValue::text("x"), none, CellValue::integer(1)},
                 {none, none, none},
                 {none, CellValue::real(2.5), none},
                 {CellValue::text("x"), CellValue::text("y"), none}});
    // There are five rows and three columns. The empty label and every missing value read as None,
    // and the all-missing row still counts toward max_row because later rows have cells.
    const std::string expected =
        "Sheet1 5 3\n"
        "[(\"'Name'\", 's', 'General'), ('None', 'n', 'General'), (\"'Amount'\", 's', 'General')]\n"
        "[(\"'x'\", 's', 'General'), ('None', 'n', 'General'), ('1', 'n', 'General')]\n"
        "[('None', 'n', 'General'), ('None', 'n', 'General'), ('None', 'n', 'General')]\n"
        "[('None', 'n', 'General'), ('2.5', 'n', 'General'), ('None', 'n', 'General')]\n"
        "[(\"'x'\", 's', 'General'), (\"'y'\", 's', 'General'), ('None', 'n', 'General')]\n"
        "True thin thin thin thin center top\n"
        "True thin thin thin thin center top\n"  // an empty label keeps the style
        "True thin thin thin thin center top\n";
    EXPECT_EQ(python_output(dir, ALL_CELLS, path), expected);

    // The raw parts: the extent, references on every row and cell, and the
    // shared-strings counts (5 text cells, 4 distinct texts).
    const std::string raw = python_output(dir, R"py(import sys, zipfile, re
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
s = z.read('xl/worksheets/sheet1.xml').decode()
print(re.search(r'<dimension ref="([^"]*)"', s).group(1))
print(' '.join(re.findall(r'<row r="(\d+)"', s)))
print(' '.join(re.findall(r'<c r="([A-Z]+\d+)"', s)))
t = z.read('xl/sharedStrings.xml').decode()
print(re.search(r'count="(\d+)" uniqueCount="(\d+)"', t).groups())
print(sorted(z.namelist()))
)py", path);
    // Only 8 cells are written; B1 is the styled empty label, and row 3 appears with no cells. The
    // text cells Name, Amount, x, x and y give a count of 5 and a uniqueCount of 4.
    EXPECT_EQ(raw,
              "A1:C5\n"
              "1 2 3 4 5\n"
              "A1 B1 C1 A2 C2 B4 A5 B5\n"
              "('5', '4')\n"
              "['[Content_Types].xml', '_rels/.rels', 'docProps/app.xml', 'docProps/core.xml', "
              "'xl/_rels/workbook.xml.rels', 'xl/sharedStrings.xml', 'xl/styles.xml', 'xl/workbook.xml', "
              "'xl/worksheets/sheet1.xml']\n");
}

TEST(TableXlsxWriter, RefusesWhatASheetCannotHoldNamingTheCell) {
    TempFolder dir;
    // The target already holds bytes, so each case can check that a refused write leaves them
    // unchanged.
    const std::string path = dir.write("t.xlsx", "old bytes");
    const std::string too_long(32768, 'z');
    struct Case {
        const char* name;
        std::size_t announced;
        std::vector<std::vector<CellValue>> rows;
        const char* message_part;
    };
    // The long text sits in the third column of the second data row, which is sheet row 3, hence
    // C3. Row numbers in these messages count the label row as row 1.
    const std::vector<Case> cases = {
        {"a text over 32,767 characters", 2,
         {{CellValue::integer(1), CellValue::integer(2), CellValue::integer(3)},
          {CellValue::integer(1), CellValue::integer(2), CellValue::text(too_long)}},
         "cell C3 of sheet 'Sheet1'"},
        {"a row too short", 1, {{CellValue::integer(1)}}, "row 2 has 1 cells for 3 columns"},
        {"more rows than announced", 1,
         {{CellValue::integer(1), CellValue::integer(2), CellValue::integer(3)},
          {CellValue::integer(1), CellValue::integer(2), CellValue::integer(3)}},
         "more rows than the 1 announced"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case uses a new writer on the same path. Any Error is caught, so the checks on the
        // old file and the folder run after every case.
        try {
            TableXlsxWriter w(path);
            w.write_header({"a", "b", "c"}, c.announced);
            for (const auto& r : c.rows) w.write_row(r.data(), r.size());
            w.commit();
            // Reached only if nothing threw.
            ADD_FAILURE() << "written";
        } catch (const Error& e) {
            const std::string what = e.what();
            // The message must name the file as well as the case's detail.
            EXPECT_NE(what.find(path), std::string::npos) << what;
            EXPECT_NE(what.find(c.message_part), std::string::npos) << what;
        }
        // The old bytes are intact, and no temporary is left beside the target.
        EXPECT_EQ(slurp(path), "old bytes");
        EXPECT_EQ(folder_entries(dir), std::vector<std::string>{"t.xlsx"});
    }
    TableXlsxWriter w(dir.file("wide.xlsx"));
    // The 16,385 labels are one more than the 16,384 columns a sheet holds. The 1,048,576
    // announced rows plus the label row are one more than its 1,048,576 rows.
    EXPECT_THROW(w.write_header(std::vector<std::string>(16385, "c"), 0), Error);
    EXPECT_THROW(w.write_header({"a"}, 1048576), Error);
}

TEST(TableXlsxWriter, AWriteErrorLeavesTheOldFileByteForByte) {
    TempFolder dir;
    const std::string old_bytes = "the workbook saved yesterday";
    const std::string path = dir.write("book.xlsx", old_bytes);
    // A folder that does not exist, and a writer dropped before commit.
    EXPECT_THROW(TableXlsxWriter(dir.file("no/such/folder/x.xlsx")), Error);
    {
        // A header and one row are written, but the writer goes out of scope without commit, which
        // must discard its work.
        TableXlsxWriter w(path);
        w.write_header({"a"}, 1);
        const CellValue one = CellValue::integer(1);
        w.write_row(&one, 1);
    }
    EXPECT_EQ(slurp(path), old_bytes);
    EXPECT_EQ(folder_entries(dir), std::vector<std::string>{"book.xlsx"});

    // A disk that fills up while the second thread writes: the file size limit
    // makes write() fail with EFBIG instead of killing the process.
    struct rlimit old_limit {};
    // The old limit is kept so it can be restored after the attempt.
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    const auto old_handler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old_limit;
    // This 256 KiB cap is one the 40,000 rows below are expected to exceed, so the write fails
    // partway.
    small.rlim_cur = 256 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string message;
    try {
        TableXlsxWriter w(path);
        const std::size_t rows = 40000;
        w.write_header({"n", "text"}, rows);
        std::vector<std::string> texts;
        // The texts are built up front; for r = 1 the text is "distinct text 7919".
        for (std::size_t r = 0; r < rows; ++r) texts.push_back("distinct text " + std::to_string(r * 7919 % 100003));
        for (std::size_t r = 0; r < rows; ++r) {
            // Reals such as r / 7.0 take many digits each, which adds to the bytes written.
            const CellValue cells[2] = {CellValue::real(static_cast<double>(r) / 7.0), CellValue::text(texts[r])};
            w.write_row(cells, 2);
        }
        w.commit();
    } catch (const Error& e) {
        message = e.what();
    }
    // The limit and the signal handler are restored right after the attempt, whether it threw or
    // not, before any check runs.
    setrlimit(RLIMIT_FSIZE, &old_limit);
    signal(SIGXFSZ, old_handler);
    // The error must carry the writer's wording for a failed write followed by the target path,
    // and the old file and folder must stay as they were.
    EXPECT_NE(message.find("Cannot write " + path), std::string::npos) << message;
    EXPECT_EQ(slurp(path), old_bytes);
    EXPECT_EQ(folder_entries(dir), std::vector<std::string>{"book.xlsx"});
}

TEST(TableXlsxWriter, SixtyFourBitZipRecordsStillRead) {
    // With the threshold at one byte every size and offset takes its ZIP64 form.
    TempFolder dir;
    Rows rows;
    // r % 2 picks "odd" for odd r. The last row, r = 299, is odd and has 299 / 4.0 = 74.75, which
    // the check below looks for.
    for (int r = 0; r < 300; ++r)
        rows.push_back({CellValue::integer(r), CellValue::text(r % 2 ? "odd" : "even"), CellValue::real(r / 4.0)});
    write_table(dir.file("plain.xlsx"), {"n", "parity", "quarter"}, rows);
    // The same rows are written twice, differing only in the threshold.
    write_table(dir.file("zip64.xlsx"), {"n", "parity", "quarter"}, rows, 1);
    const std::string plain = python_output(dir, ALL_CELLS, dir.file("plain.xlsx"));
    // openpyxl must see the same cells, styles and extent in both files.
    EXPECT_EQ(python_output(dir, ALL_CELLS, dir.file("zip64.xlsx")), plain);
    EXPECT_NE(plain.find("(\"'odd'\", 's', 'General'), ('74.75', 'n', 'General')"), std::string::npos);
    const auto a = read_workbook(dir.file("plain.xlsx"));
    const auto b = read_workbook(dir.file("zip64.xlsx"));
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    ASSERT_EQ(b[0].frame.rows(), 301u);
    // Our reader is checked cell by cell too, including the label row.
    for (std::size_t r = 0; r < 301; ++r)
        for (std::size_t c = 0; c < 3; ++c) EXPECT_EQ(a[0].frame.at(r, c), b[0].frame.at(r, c)) << r << "," << c;
}

TEST(TableXlsxWriter, ASheetOfManyChunksReadsBackWhole) {
    // Several megabytes of sheet XML: the chunks are deflated on separate
    // threads, each with the end of the previous one as dictionary, and
    // joined in order.
    TempFolder dir;
    const std::string path = dir.file("many.xlsx");
    std::vector<std::string> texts;
    const std::size_t rows = 60000;
    for (std::size_t r = 0; r < rows; ++r) texts.push_back("item " + std::to_string(r * 2654435761u % 1000003));
    Rows table;
    for (std::size_t r = 0; r < rows; ++r)
        table.push_back({CellValue::integer(static_cast<std::int64_t>(r)), CellValue::real(static_cast<double>(r) / 3),
                         CellValue::text(texts[r]), CellValue::datetime_us(1700000000000000 + static_cast<std::int64_t>(r) * 61000000)});
    write_table(path, {"n", "third", "item", "at"}, table);
    // The uncompressed sheet must exceed 4 MiB, so the table really spans several chunks. testzip
    // also checks the CRC of every entry.
    EXPECT_EQ(python_output(dir, R"py(import sys, zipfile
z = zipfile.ZipFile(sys.argv[1])
assert z.testzip() is None
print(z.getinfo('xl/worksheets/sheet1.xml').file_size > 4 * 1024 * 1024)
)py", path), "True\n");
    const auto back = read_workbook(path);
    ASSERT_EQ(back.size(), 1u);
    const Frame& f = back[0].frame;
    // rows + 1 adds the label row.
    ASSERT_EQ(f.rows(), rows + 1);
    // A workbook does not tell a whole real from an integer.
    const auto same = [](const CellValue& got, const CellValue& want) {
        // Numbers compare by value, so a real such as 3 / 3 = 1.0 still matches if it reads back
        // as an integer. Every other value must be equal.
        return want.is_number() ? got.is_number() && got.as_number() == want.as_number() : got == want;
    };
    std::size_t wrong = 0;
    // Every mismatch is counted, but only the first four are reported, so a broken file does not
    // flood the log.
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t c = 0; c < 4; ++c)
            if (!same(f.at(r + 1, c), table[r][c]) && ++wrong < 5) ADD_FAILURE() << "row " << r << " column " << c;
    EXPECT_EQ(wrong, 0u);
}

TEST(TableXlsxWriter, SameCellsAsTheGeneralWorkbookWriter) {
    // The rows of a merged table, written by both writers the way the
    // vertical merge saves them, then read with openpyxl.
    const std::vector<std::string> labels = {"File", "Row", "Amount", "Flag", "When", "Day", "At", "Note", "Ratio"};
    std::vector<std::string> notes;
    // Every third row (r = 0, 3, ...) gets a note with outer spaces and a line break. The rest get
    // markup characters; for example, r = 1 gives "note & <1>".
    for (int r = 0; r < 120; ++r) notes.push_back(r % 3 ? "note & <" + std::to_string(r % 7) + ">" : "  spaced\nnote ");
    Rows rows;
    for (int r = 0; r < 120; ++r) {
        const CellValue none = CellValue::missing();
        // When r is a multiple of 4 the date is in 1890, which the table writer stores as text.
        // When r is a multiple of 6 the ratio is empty text, which reads back as None.
        rows.push_back({
            CellValue::text(r < 60 ? "a.xlsx" : "b.xlsx"),
            CellValue::integer(r + 5),
            r % 5 ? CellValue::real(r * 1.25 - 40) : none,  // reals of at most 16 digits, which both write exactly
            CellValue::boolean(r % 2),
            CellValue::datetime({2023, 1 + r % 12, 1 + r % 28, r % 24, r % 60, (r * 7) % 60, 0}),
            r % 4 ? CellValue::date(1995 + r % 30, 2, 28) : CellValue::date(1890, 1, 1),
            CellValue::time(r % 24, 15, 0),
            CellValue::text(notes[r]),
            r % 6 ? CellValue::real(r / 64.0) : CellValue::text(""),
        });
    }
    TempFolder dir;
    const std::string ours = dir.file("ours.xlsx");
    write_table(ours, labels, rows);

    const std::string general = dir.file("general.xlsx");
    {
        // {true} selects the mode that takes cells in row order (see the constant-memory test),
        // matching how the table writer streams rows.
        XlsxWriter book(general, {true});
        XlsxSheet& sheet = book.add_sheet("Sheet1");
        // This is the style the table writer's label row reads back with: bold, thin borders,
        // centred and top-aligned.
        XlsxStyle head;
        head.bold = true;
        head.thin_border = true;
        head.align = HAlign::Center;
        head.valign = VAlign::Top;
        for (std::size_t c = 0; c < labels.size(); ++c) sheet.write_text(0, static_cast<std::uint16_t>(c), labels[c], &head);
        for (std::size_t r = 0; r < rows.size(); ++r)
            for (std::size_t c = 0; c < labels.size(); ++c) {
                const CellValue& v = rows[r][c];
                const auto row = static_cast<std::uint32_t>(r + 1);
                const auto col = static_cast<std::uint16_t>(c);
                // Times go in as text because the table writer gives a time as text ("14:30:00"),
                // and the two files must read the same.
                if (v.is_time())
                    sheet.write_text(row, col, to_text(v));
                else
                    sheet.write(row, col, v);
            }
        book.save();
    }
    const std::string expected = python_output(dir, ALL_CELLS, general);
    // This guards against a comparison that passes only because neither file has dates.
    EXPECT_NE(expected.find("datetime.datetime("), std::string::npos);
    EXPECT_EQ(python_output(dir, ALL_CELLS, ours), expected);
}
