// `dodedir load` run as a program on small folders.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "program_run.h"
#include "dodedir/core/cell_value.h"
#include "dodedir/io/xlsx_writer.h"

using namespace dodedir;
using dodedir::testing::ProgramRun;
using dodedir::testing::run_dodedir;
using dodedir::testing::slurp;
using dodedir::testing::TempFolder;

namespace {

// Python reads the JSON document and prints it in a canonical form.
std::string canonical(const TempFolder& dir, const std::string& json) {
    // Python parses the emitted document and prints, for each file, its name, success flag,
    // encoding and whether an error is present, then each sheet's rows. With ensure_ascii=False,
    // non-ASCII text appears literally.
    const std::string doc = dir.write("doc.json", json);
    const std::string script = dir.write("canon.py", R"(import json, sys
d = json.load(open(sys.argv[1], encoding='utf-8'))
print('root', d['root'] == sys.argv[2])
for f in d['files']:
    print(f['file'], f['ok'], f.get('encoding'), 'error' in f)
    for s in f.get('sheets', []):
        print(' ', s['name'], json.dumps(s['rows'], ensure_ascii=False))
)");
    const std::string out = dir.file("canon.txt");
    // The second argument must equal the root field of the document, the data folder under the
    // temporary folder; a nonzero script exit fails the test.
    EXPECT_EQ(std::system(("/usr/bin/python3 " + script + " " + doc + " " + dir.path().string() + "/data > " + out).c_str()), 0);
    return slurp(out);
}

}  // namespace

// The expected blocks cover a CSV with a leading mark, whose empty last field becomes "", and a
// GBK-encoded file in a subfolder, whose sheet name keeps its relative path. They also cover a
// broken workbook, reported with ok False, no encoding and an error, and a workbook whose short
// row is padded with "" to the sheet width, plus an empty sheet that gives [].
TEST(LoadCommand, JsonDocumentHoldsEveryFileAndCell) {
    TempFolder dir;
    dir.write("data/plain.csv", "\xEF\xBB\xBF" "name,value\n\"a,b\",\n");
    dir.write("data/sub/gbk.csv", "\xC3\xFB\xB3\xC6,1\n");
    dir.write("data/broken.xlsx", "not a workbook");
    {
        io::XlsxWriter w(dir.file("data/book.xlsx"));
        io::XlsxSheet& s = w.add_sheet("Values");
        s.write(0, 0, CellValue::integer(7));
        s.write(0, 1, CellValue::real(2.5));
        s.write(0, 2, CellValue::boolean(true));
        s.write(0, 3, CellValue::datetime({2024, 5, 31, 14, 30, 0, 0}));
        s.write_text(1, 2, "late");
        w.add_sheet("Empty");
        w.save();
    }
    ProgramRun r = run_dodedir(dir, "load " + dir.file("data") + " --json");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string text = canonical(dir, r.out);
    // Files come in file-system order within a folder; check each file's block.
    for (const char* block : {
             "plain.csv True utf_8_sig False\n  plain [[\"name\", \"value\"], [\"a,b\", \"\"]]\n",
             "sub/gbk.csv True gbk False\n  sub/gbk [[\"名称\", \"1\"]]\n",
             "broken.xlsx False None True\n",
             "book.xlsx True  False\n  Values [[7, 2.5, true, {\"datetime\": \"2024-05-31 14:30:00\"}], "
             "[\"\", \"\", \"late\", \"\"]]\n  Empty []\n",
         })
        EXPECT_NE(text.find(block), std::string::npos) << block << "\nin:\n" << text;
    // The document's root line comes first in the canonical text.
    EXPECT_EQ(text.rfind("root True\n", 0), 0u) << text;
    // The subfolder's file comes after the folder's own files.
    EXPECT_GT(text.find("sub/gbk.csv"), text.find("book.xlsx"));
}

// Text mode prints one line per file, "index/total name status", in command-line order. A file
// that fails to load still leaves exit status 0.
TEST(LoadCommand, TextLinesReportEachFile) {
    TempFolder dir;
    dir.write("data/only.csv", "x\n");
    dir.write("data/bad.xls", "nope");
    ProgramRun r = run_dodedir(dir, "load " + dir.file("data/bad.xls") + " " + dir.file("data/only.csv"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.substr(0, r.out.find('\n')).rfind("1/2 bad.xls failed ", 0), 0u) << r.out;
    EXPECT_NE(r.out.find("\n2/2 only.csv ok utf_8_sig\n"), std::string::npos) << r.out;
}

// Errors about the load as a whole exit with 1, print nothing on stdout and write exactly one line
// to stderr.
TEST(LoadCommand, WholeLoadFailuresExitWithOneLine) {
    TempFolder dir;
    dir.write("data/a.csv", "x\n");
    struct Case {
        std::string args;
        std::string message_part;
    };
    const std::vector<Case> cases = {
        {dir.file("missing"), "no such file or folder"},
        {"", "give one folder"},
        {dir.file("data") + " " + dir.file("data/a.csv"), "not both"},
        {dir.file("data") + " --bogus", "unknown option --bogus"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        ProgramRun r = run_dodedir(dir, "load " + c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.message_part), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}
