// The typed CSV table of the preview and its reload.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/temp_folder.h"
#include "dodedir/core/error.h"
#include "dodedir/io/csv_reader.h"

using namespace dodedir;
using namespace dodedir::io;

namespace {

// A cell as "i:12", "r:1.5" or "t:abc", so that a wrong type shows in the diff.
std::string tagged(const CellValue& v) {
    // The "?:" prefix catches any other cell type, so an unexpected type shows up in the diff.
    if (v.is_integer()) return "i:" + to_text(v);
    if (v.is_real()) return "r:" + to_text(v);
    if (v.is_text()) return "t:" + std::string(v.as_text());
    return "?:" + to_text(v);
}

std::vector<std::vector<std::string>> tagged_rows(const Frame& f) {
    std::vector<std::vector<std::string>> out(f.rows());
    for (std::size_t r = 0; r < f.rows(); ++r)
        for (std::size_t c = 0; c < f.cols(); ++c) out[r].push_back(tagged(f.at(r, c)));
    return out;
}

// Row labels are int64, and by the cases below they give each row's source line position.
std::vector<std::int64_t> row_labels(const Frame& f) {
    std::vector<std::int64_t> out;
    for (const Label& l : f.index()) out.push_back(std::get<std::int64_t>(l));
    return out;
}

struct TableCase {
    const char* name;
    std::string text;
    char separator;
    std::size_t max_rows;
    std::vector<std::vector<std::string>> cells;
    std::vector<std::int64_t> labels;
};

}  // namespace

TEST(CsvTable, ColumnsAreTypedAndRowsKeepTheirLinePositions) {
    // A column is integer when all its fields are integers, and real when all are numbers but some
    // are not integers; then 3 shows as "r:3.0". An empty field or padding makes the column text.
    // Blank lines are skipped but still counted, so "a,b\n\n1,2\n\r\n3,4\n" gets labels 0, 2, 4.
    // max_rows counts kept rows: with 2, "1\n\n\n2\n3\n" stops at labels 0 and 3. Past int64, a
    // whole number is read as a real.
    const std::vector<TableCase> cases = {
        {"integers_reals_and_texts", "1;1.5;a\n-2;3;b\n", ';', ALL_ROWS,
         {{"i:1", "r:1.5", "t:a"}, {"i:-2", "r:3.0", "t:b"}}, {0, 1}},
        {"an_empty_field_keeps_a_column_text", "1,x\n,y\n", ',', ALL_ROWS, {{"t:1", "t:x"}, {"t:", "t:y"}}, {0, 1}},
        {"a_shorter_line_is_padded_and_makes_its_column_text", "1,2\n3\n", ',', ALL_ROWS,
         {{"i:1", "t:2"}, {"i:3", "t:"}}, {0, 1}},
        {"blank_lines_are_skipped_but_not_renumbered", "a,b\n\n1,2\n\r\n3,4\n", ',', ALL_ROWS,
         {{"t:a", "t:b"}, {"t:1", "t:2"}, {"t:3", "t:4"}}, {0, 2, 4}},
        {"leading_blank_lines_keep_the_first_label", "\n\n5,6\n", ',', ALL_ROWS, {{"i:5", "i:6"}}, {2}},
        {"row_count_counts_rows_not_blank_lines", "1\n\n\n2\n3\n", ',', 2, {{"i:1"}, {"i:2"}}, {0, 3}},
        {"nan_stays_text_and_infinity_is_a_number", "nan,inf\n1,2\n", ',', ALL_ROWS,
         {{"t:nan", "r:inf"}, {"t:1", "r:2.0"}}, {0, 1}},
        {"quoted_line_break_is_one_record", "\"a\nb\",1\nc,2\n", ',', ALL_ROWS, {{"t:a\nb", "i:1"}, {"t:c", "i:2"}},
         {0, 1}},
        {"huge_integers_become_reals", "99999999999999999999\n", ',', ALL_ROWS, {{"r:1e+20"}}, {0}},
        {"empty_file", "", ',', ALL_ROWS, {}, {}},
    };
    dodedir::testing::TempFolder dir;
    for (const TableCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.write(std::string(c.name) + ".csv", c.text);
        const Frame f = read_csv_table(path, "utf_8", c.separator, c.max_rows);
        EXPECT_EQ(tagged_rows(f), c.cells);
        EXPECT_EQ(row_labels(f), c.labels);
        for (std::size_t col = 0; col < f.cols(); ++col)
            EXPECT_EQ(std::get<std::int64_t>(f.columns()[col]), static_cast<std::int64_t>(col));
    }
}

TEST(CsvTable, GbkWithSemicolonsReadsItsColumns) {
    dodedir::testing::TempFolder dir;
    // "名称;数量" then "苹果;3", in GBK.
    const std::string path = dir.write("gbk.csv", "\xC3\xFB\xB3\xC6;\xCA\xFD\xC1\xBF\n\xC6\xBB\xB9\xFB;3\n");
    // A semicolon separator with GBK text: the column holding 数量 and 3 stays text, because 数量 is
    // not a number.
    const Frame f = read_csv_table(path, "gbk", ';');
    EXPECT_EQ(tagged_rows(f), (std::vector<std::vector<std::string>>{{"t:名称", "t:数量"}, {"t:苹果", "t:3"}}));
    // The same GBK bytes read as UTF-8 throw ReadError rather than producing replacement text.
    EXPECT_THROW(read_csv_table(path, "utf_8", ';'), ReadError);
}

TEST(CsvTable, ALineLongerThanTheFirstIsAnErrorNamingIt) {
    dodedir::testing::TempFolder dir;
    const std::string path = dir.write("wide.csv", "a,b\n\nc,d,e\n");
    try {
        read_csv_table(path, "utf_8", ',', ALL_ROWS, "wide.csv");
        FAIL() << "a longer line was accepted";
    } catch (const ReadError& e) {
        EXPECT_EQ(e.file(), "wide.csv");
        EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
    }
    // The longer line lies beyond the rows asked for: no error.
    EXPECT_EQ(read_csv_table(path, "utf_8", ',', 1).rows(), 1u);
}
