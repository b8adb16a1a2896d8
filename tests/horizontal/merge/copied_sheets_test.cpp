// Copied-sheet names and the formulas that point into the copied sheets.
#include <gtest/gtest.h>

#include "dodedir/horizontal/merge/copied_sheets.h"
#include "dodedir/horizontal/merge/formulas.h"
#include "dodedir/io/xlsx_writer.h"
#include "table_fixture.h"

using namespace dodedir;
using namespace dodedir::hmerge;
using namespace dodedir::hmerge::testing;

namespace {

// copied_sheet_names takes pointers, so this collects each table's address in order, and the names
// are compared position by position.
std::vector<std::string> names_of(const std::vector<DetectedTable>& tables) {
    std::vector<const DetectedTable*> p;
    for (const DetectedTable& t : tables) p.push_back(&t);
    return copied_sheet_names(p);
}

// Builds a one-row table whose company, file and sheet are the only inputs the naming cases vary.
DetectedTable named(const std::optional<std::string>& company, const std::string& file = "f.xlsx",
                    const std::optional<std::string>& sheet = "S") {
    return make_table(file, sheet, {"Account", "2023"}, {{"Cash", 1}}, company);
}

// A name falls back to file and sheet, or to file and CSV when there is no sheet. It then loses
// the characters a sheet name cannot hold and any apostrophes at its ends, and is cut to 31
// characters. Names are made unique ignoring letter case by adding _N, with the base cut further
// so the suffix still fits. Merged counts as already taken, and a name left empty becomes Table
// plus the table's 1-based position.
TEST(CopiedSheetNames, CleanedCutAndMadeUnique) {
    const std::string long_name(40, 'x');
    const std::string base31(31, 'x'), base29(29, 'x');
    struct Case {
        const char* name;
        std::vector<DetectedTable> tables;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"characters a sheet name cannot hold", {named("Q1/Q2: Summary [old]")}, {"Q1_Q2_ Summary old"}},
        {"file and sheet without company", {named(std::nullopt, "q.xlsx", "BS"), named(std::nullopt, "d.csv", std::nullopt)},
         {"q.xlsx_BS", "d.csv_CSV"}},
        {"three names cut to the same 31 characters", {named(long_name), named(long_name + "y"), named(long_name)},
         {base31, base29 + "_1", base29 + "_2"}},
        {"letter case does not make a name unique", {named("ACME"), named("acme"), named("Acme_1")},
         {"ACME", "acme_1", "Acme_1_1"}},
        {"the merged sheet's name is taken", {named("Merged"), named("merged")}, {"Merged_1", "merged_2"}},
        {"apostrophes at the ends are dropped", {named("'Macy's'"), named("Macy's")}, {"Macy's", "Macy's_1"}},
        {"an empty name gets the table's number", {named("[?*]"), named("''")}, {"Table 1", "Table 2"}},
        {"characters, not bytes, are counted", {named(std::string(35, 'a').replace(0, 3, "Ä"))},
         {"Ä" + std::string(30, 'a')}},
    };
    for (const Case& c : cases) EXPECT_EQ(names_of(c.tables), c.want) << c.name;
}

// Every generated name must pass check_sheet_name without throwing, including names from forbidden
// characters, bare apostrophes, an empty name and the reserved name.
TEST(CopiedSheetNames, EveryNameIsAcceptedByTheWorkbook) {
    const std::vector<DetectedTable> tables = {named("a/b\\c:d?e*f[g]h'"), named("'"), named("Merged"), named(""),
                                               named(std::string(50, '\''))};
    for (const std::string& n : names_of(tables)) EXPECT_NO_THROW(io::check_sheet_name(n)) << n;
}

// Column letters count in bijective base 26, so 25 is Z, 26 is AA and 16383 is XFD. References
// quote the sheet name and double any apostrophe inside it. One source row gives a plain
// reference, and no rows give no formula.
TEST(Formulas, ColumnLettersAndReferences) {
    const std::pair<int, const char*> letters[] = {{0, "A"}, {1, "B"}, {25, "Z"}, {26, "AA"}, {51, "AZ"}, {52, "BA"},
                                                   {701, "ZZ"}, {702, "AAA"}, {16383, "XFD"}};
    for (const auto& [col, want] : letters) EXPECT_EQ(column_letter(col), want) << col;
    EXPECT_EQ(cell_reference("Macy's", "B", 2), "'Macy''s'!B2");
    EXPECT_EQ(source_rows_formula("ACME Ltd", "B", {12}), "='ACME Ltd'!B12");
    EXPECT_EQ(source_rows_formula("ACME Ltd", "B", {12, 15}), "=SUM('ACME Ltd'!B12,'ACME Ltd'!B15)");
    EXPECT_EQ(source_rows_formula("T", "B", {}), std::nullopt);
}

// The SUM calls of a formula and the number of references in each.
std::vector<std::size_t> sum_sizes(const std::string& formula) {
    std::vector<std::size_t> out;
    // Each SUM( is taken to run to the next closing parenthesis, and its argument count is its
    // commas plus one. This only holds because the references here contain no parentheses or
    // commas.
    for (std::size_t at = formula.find("SUM("); at != std::string::npos; at = formula.find("SUM(", at + 1)) {
        const std::size_t end = formula.find(')', at);
        out.push_back(static_cast<std::size_t>(std::count(formula.begin() + static_cast<std::ptrdiff_t>(at),
                                                           formula.begin() + static_cast<std::ptrdiff_t>(end), ',')) + 1);
    }
    return out;
}

// The 300 spread rows split into SUM calls of 255 and 45 references joined by +, with the second
// call starting at row 512. The dense list is too long as single references, so its first 1000
// consecutive rows collapse into C2:C1001. By contrast, 2000 rows with gaps cannot fit even with
// ranges, so no formula is produced.
TEST(Formulas, LongSumsStayWithinTheWorkbooksLimits) {
    std::vector<int> spread, dense;
    for (int i = 0; i < 300; ++i) spread.push_back(2 + 2 * i);
    for (int i = 0; i < 1150; ++i) dense.push_back(i < 1000 ? 2 + i : 2000 + 2 * i);
    const std::optional<std::string> split = source_rows_formula("T", "B", spread);
    ASSERT_TRUE(split);
    EXPECT_EQ(sum_sizes(*split), (std::vector<std::size_t>{255, 45}));
    EXPECT_EQ(split->find("=SUM('T'!B2,'T'!B4,"), 0u);
    EXPECT_NE(split->find("'T'!B510)+SUM('T'!B512,"), std::string::npos);

    // too long one by one: runs of rows become ranges
    const std::optional<std::string> ranged = source_rows_formula("Long sheet name of a company", "C", dense);
    ASSERT_TRUE(ranged);
    EXPECT_LE(ranged->size(), MAX_FORMULA_LENGTH);
    EXPECT_EQ(ranged->find("=SUM('Long sheet name of a company'!C2:C1001,"), 0u);
    for (std::size_t n : sum_sizes(*ranged)) EXPECT_LE(n, MAX_FUNCTION_ARGUMENTS);

    std::vector<int> scattered;
    for (int i = 0; i < 2000; ++i) scattered.push_back(2 + 2 * i);
    EXPECT_EQ(source_rows_formula("Long sheet name of a company", "C", scattered), std::nullopt);
}

// A cached reference result is a double for numbers and dates, with 2023-12-31 as serial 45291.
// Text is kept as text, except empty text, which becomes 0. sum_result skips text, even text that
// reads as a number, so the sum here is 100 + 0.5.
TEST(Formulas, CachedResults) {
    EXPECT_EQ(reference_result(CellValue::integer(7)), CachedResult(7.0));
    EXPECT_EQ(reference_result(CellValue::text("n/a")), CachedResult(std::string("n/a")));
    EXPECT_EQ(reference_result(CellValue::text("")), CachedResult(0.0));
    EXPECT_EQ(reference_result(CellValue::date(2023, 12, 31)), CachedResult(45291.0));
    EXPECT_DOUBLE_EQ(sum_result({CellValue::integer(100), CellValue::text("1,234"), CellValue::real(0.5)}), 100.5);
}

}  // namespace
