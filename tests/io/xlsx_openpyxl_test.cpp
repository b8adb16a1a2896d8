// Cross-check against an independent reading: a workbook written and read back
// by openpyxl (trimmed as pandas trims it) must give the same texts as ours.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "dodedir/io/workbook.h"
#include "xlsx_builder.h"

namespace dodedir::io {
namespace {

// Writes the workbook with openpyxl, reloads it with data_only=True and prints each worksheet as a
// sheet line with its title, then its rows with trailing empty cells and rows dropped, each padded
// to the widest row, line breaks written as backslash-n and whole floats as integers.
const char* SCRIPT = R"PY(
import sys, datetime
from openpyxl import Workbook, load_workbook
path, out_path = sys.argv[1], sys.argv[2]
wb = Workbook()
ws = wb.active
ws.title = "Mixed"
ws["A1"] = "text"; ws["B1"] = 3; ws["C1"] = 2.5; ws["D1"] = True; ws["E1"] = False
ws["A2"] = datetime.datetime(2023, 1, 1, 14, 30); ws["B2"] = datetime.date(2021, 12, 31)
ws["C2"] = datetime.time(8, 15, 30); ws["D2"] = 1e-5; ws["E2"] = -1234567.125; ws["F2"] = "=1+1"
ws["A3"] = "  spaces  "; ws["B3"] = "line\nbreak"; ws["C3"] = "\u4e2d\u6587"; ws["D3"] = 10**15; ws["E3"] = 0.1
ws["A4"] = 44927.25; ws["A4"].number_format = "dd/mm/yyyy hh:mm"
ws["B4"] = 0.75; ws["B4"].number_format = "h:mm"
ws["C4"] = 45000; ws["C4"].number_format = '0.00 "days"'
ws["D4"] = datetime.datetime(1900, 2, 28, 6, 0); ws["E4"] = datetime.datetime(2024, 2, 29, 23, 59, 59, 500000)
ws["G7"] = "NA"; ws["H9"] = None
ws2 = wb.create_sheet("Second"); ws2.sheet_state = "hidden"; ws2["B2"] = "x"; ws2["C3"] = 1.5e16
wb.create_sheet("Blank")
wb.save(path)

def text(v):
    if v is None: return ""
    if isinstance(v, bool): return "True" if v else "False"
    if isinstance(v, float): return str(int(v)) if v.is_integer() and abs(v) < 2**63 else repr(v)
    if isinstance(v, datetime.datetime): return v.isoformat(sep=" ")
    if isinstance(v, datetime.date): return v.isoformat()
    if isinstance(v, datetime.time): return v.strftime("%H:%M:%S")
    return str(v)

wb = load_workbook(path, data_only=True)
with open(out_path, "w", encoding="utf-8") as out:
    for ws in wb.worksheets:
        rows = [[text(c.value) for c in row] for row in ws.iter_rows()]
        for r in rows:
            while r and r[-1] == "": r.pop()
        while rows and not rows[-1]: rows.pop()
        width = max((len(r) for r in rows), default=0)
        out.write("sheet\t" + ws.title + "\n")
        for r in rows:
            out.write("\t".join(x.replace("\n", "\\n") for x in r + [""] * (width - len(r))) + "\n")
)PY";

TEST(XlsxCrossCheck, SameTextsAsOpenpyxl) {
    // Skips rather than fails where /usr/bin/python3 or its openpyxl module is missing.
    if (std::system("/usr/bin/python3 -c 'import openpyxl' 2>/dev/null") != 0) GTEST_SKIP() << "python3-openpyxl missing";
    std::string script = test::temp_path("write.py"), book = test::temp_path("cross.xlsx"), expected = test::temp_path("expected.tsv");
    std::ofstream(script) << SCRIPT;
    // The script must exit with 0; its output file is the expected text.
    ASSERT_EQ(std::system(("/usr/bin/python3 " + script + " " + book + " " + expected).c_str()), 0);

    std::ostringstream ours;
    // Our side prints the same layout: a sheet line, then each frame row with cells joined by
    // tabs.
    for (const auto& sheet : read_workbook(book)) {
        ours << "sheet\t" << sheet.name << "\n";
        const Frame& f = sheet.frame;
        for (std::size_t r = 0; r < f.rows(); ++r) {
            for (std::size_t c = 0; c < f.cols(); ++c) {
                std::string t = to_text(f.at(r, c));
                // Each newline is replaced by a backslash and n, and the search resumes two places
                // on, past the inserted pair, so a text with one break ends up one character
                // longer.
                for (std::size_t p = 0; (p = t.find('\n', p)) != std::string::npos; p += 2) t.replace(p, 1, "\\n");
                ours << (c ? "\t" : "") << t;
            }
            ours << "\n";
        }
    }
    std::ifstream in(expected);
    std::string theirs((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(ours.str(), theirs);
}

}  // namespace
}  // namespace dodedir::io
