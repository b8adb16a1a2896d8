// The committed .xls and .xlsb fixtures, read by our readers, against an
// independent reading of their .xlsx twin with openpyxl (see read_twin.py).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

#include "dodedir/core/error.h"
#include "dodedir/io/workbook.h"

namespace {

using dodedir::CellType;
using dodedir::CellValue;
using dodedir::io::SheetValues;

// Runs the Python script named by TWIN_SCRIPT through a shell pipe, passing the twin path and the
// mode. It gathers all of the script's standard output in 64 KiB reads and parses the result as
// JSON. If the script prints nothing, nlohmann::json::parse throws on the empty text, so the test
// errors instead of comparing.
nlohmann::json read_twin(const std::string& twin, const std::string& mode) {
    const std::string cmd = "/usr/bin/python3 " TWIN_SCRIPT " " + twin + " " + mode;
    // pclose is the deleter, so the pipe is closed on every way out of the function, including the
    // exception thrown by parse.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
    if (!pipe) throw std::runtime_error("cannot run " + cmd);
    std::string out;
    char buf[65536];
    std::size_t n;
    while ((n = fread(buf, 1, sizeof buf, pipe.get())) > 0) out.append(buf, n);
    return nlohmann::json::parse(out);
}

// Empty when the cell matches, else what differs.
std::string mismatch(const CellValue& got, const nlohmann::json& want) {
    // want is a two-element array, [kind, value]. kind picks the comparison, and each branch
    // returns an empty string on a match, or a note with got's numeric type code and its text.
    const std::string kind = want[0];
    const std::string seen = "type " + std::to_string(int(got.type())) + " '" + dodedir::to_text(got) + "'";
    if (kind == "s") return got.is_text() && got.as_text() == want[1].get<std::string>() ? "" : "want text, got " + seen;
    if (kind == "i") return got.is_integer() && got.as_integer() == want[1].get<std::int64_t>() ? "" : "want integer, got " + seen;
    if (kind == "r") return got.is_real() && got.as_real() == want[1].get<double>() ? "" : "want real, got " + seen;
    if (kind == "b") return got.is_boolean() && got.as_boolean() == (want[1].get<int>() != 0) ? "" : "want boolean, got " + seen;
    // An error cell in the twin is expected as a missing cell here; the value element is not read
    // for this kind.
    if (kind == "err") return got.is_missing() ? "" : "want missing (error cell), got " + seen;
    if (kind == "dt") return got.is_datetime() && dodedir::to_text(got) == want[1].get<std::string>() ? "" : "want date-time, got " + seen;
    if (kind == "t") return got.is_time() && dodedir::to_text(got) == want[1].get<std::string>() ? "" : "want time, got " + seen;
    if (kind == "serial") {
        // The twin's date went through openpyxl's date-time, so allow a microsecond.
        const double s = want[1].get<double>();
        // A whole serial must come back as an integer cell, so 44927.0 must read as integer 44927.
        // A fractional serial must be a real within 1e-10 * 86400 = 8.64e-6 of the twin's value.
        if (s == std::floor(s)) return got.is_integer() && got.as_integer() == std::int64_t(s) ? "" : "want whole serial, got " + seen;
        return got.is_real() && std::fabs(got.as_real() - s) < 1e-10 * 86400 ? "" : "want serial, got " + seen;
    }
    return "unknown kind " + kind;
}

// fixture and twin are paths under FIXTURE_DIR. mode is "xls" or "xlsb": it picks the reader and
// is also passed to the script.
struct TwinCase {
    const char* fixture;
    const char* twin;
    const char* mode;
};

class BinaryTwins : public ::testing::TestWithParam<TwinCase> {};

TEST_P(BinaryTwins, EveryCellMatchesTheXlsxTwin) {
    const TwinCase& c = GetParam();
    const std::string path = std::string(FIXTURE_DIR) + "/" + c.fixture;
    const auto sheets = std::string(c.mode) == "xls" ? dodedir::io::read_xls(path, {}) : dodedir::io::read_xlsb(path, {});
    const nlohmann::json want = read_twin(std::string(FIXTURE_DIR) + "/" + c.twin, c.mode);
    // ASSERT rather than EXPECT, because the loop below indexes want[s] and would go out of range
    // if the sheet counts differ.
    ASSERT_EQ(sheets.size(), want.size());
    for (std::size_t s = 0; s < sheets.size(); ++s) {
        const auto& frame = sheets[s].frame;
        const auto& rows = want[s]["rows"];
        SCOPED_TRACE("sheet " + sheets[s].name);
        EXPECT_EQ(sheets[s].name, want[s]["name"].get<std::string>());
        ASSERT_EQ(frame.rows(), rows.size());
        for (std::size_t r = 0; r < frame.rows(); ++r) {
            // Every twin row must have exactly the frame's width, because mismatch is then called
            // on rows[r][col] for each column.
            ASSERT_EQ(frame.cols(), rows[r].size());
            // Row labels must run 0, 1, 2, … in order, just as the column labels checked after the
            // loop must.
            EXPECT_EQ(std::get<std::int64_t>(frame.index()[r]), std::int64_t(r));
            for (std::size_t col = 0; col < frame.cols(); ++col) {
                EXPECT_EQ(mismatch(frame.at(r, col), rows[r][col]), "")
                    << "row " << r << " column " << col;
            }
        }
        for (std::size_t col = 0; col < frame.cols(); ++col)
            EXPECT_EQ(std::get<std::int64_t>(frame.columns()[col]), std::int64_t(col));
    }
}

// Each .xlsb fixture is checked against the same .xlsx twin as its .xls counterpart, so both
// binary readers are held to one expected result.
INSTANTIATE_TEST_SUITE_P(Fixtures, BinaryTwins,
                         ::testing::Values(TwinCase{"xls/mixed.xls", "xls/mixed.xlsx", "xls"},
                                           TwinCase{"xls/mac1904.xls", "xls/mac1904.xlsx", "xls"},
                                           TwinCase{"xlsb/mixed.xlsb", "xls/mixed.xlsx", "xlsb"},
                                           TwinCase{"xlsb/mac1904.xlsb", "xls/mac1904.xlsx", "xlsb"}));

// With errors_as_text set, error cells give their error text instead of the missing cell the
// parameterised test expects. Both readers must put the same three errors at the same cells of the
// Formulas sheet.
TEST(BinaryTwins, ErrorCellsGiveTheirTextWhenAsked) {
    dodedir::io::ReadOptions opts;
    opts.errors_as_text = true;
    const std::string dir = FIXTURE_DIR;
    for (const auto& sheets : {dodedir::io::read_xls(dir + "/xls/mixed.xls", opts),
                               dodedir::io::read_xlsb(dir + "/xlsb/mixed.xlsb", opts)}) {
        const auto it = std::find_if(sheets.begin(), sheets.end(), [](const SheetValues& s) { return s.name == "Formulas"; });
        ASSERT_NE(it, sheets.end());
        EXPECT_EQ(it->frame.at(0, 4).as_text(), "#DIV/0!");
        EXPECT_EQ(it->frame.at(0, 6).as_text(), "#N/A");
        EXPECT_EQ(it->frame.at(1, 4).as_text(), "#VALUE!");
    }
}

}  // namespace
