// Stacking the rendered tables with the meta columns.
#include <gtest/gtest.h>

#include "dodedir/vertical/combine.h"
#include "dodedir/vertical/header_catalogue.h"
#include "sheet_fixture.h"

using namespace dodedir;
using namespace dodedir::vertical;
using namespace dodedir::vertical::testing;

namespace {

// A rendered table: header strings as labels, sheet rows as row labels.
TableBody body(const std::string& number, std::vector<std::string> headers, std::vector<std::int64_t> sheet_rows,
               const std::vector<std::vector<std::string>>& rows) {
    // Sheet rows become text labels for make_table, then set_index below replaces them with
    // integer labels, which the combined Row column needs to be an integer.
    std::vector<std::string> idx;
    for (auto r : sheet_rows) idx.push_back(std::to_string(r));
    Frame f = make_table(std::move(headers), idx, rows);
    std::vector<Label> labels;
    for (auto r : sheet_rows) labels.emplace_back(r);
    f.set_index(labels);
    return {number, std::move(f)};
}

// The catalogue's mask, all names checked at the full level.
struct Prepared {
    // The suffixed catalogue mask with its shared and other name lists at level 1.
    Frame mask;
    HeaderMap shared, other;
};
// Collects every table's address and header texts, builds the catalogue, numbers repeated names
// with add_suffix, and lists names at level 1 with every flag set to true so no column is dropped.
Prepared all_checked(const DatasetNew& data) {
    std::vector<TableHeaders> tables;
    for (const auto& f : data)
        for (const auto& s : f.sheets)
            for (const auto& t : s.tables)
                tables.push_back({table_address(f.file, s.sheet, t.number), label_texts(t.body.columns())});
    Prepared p{add_suffix(make_catalogue(tables)), {}, {}};
    // The lists come back with every flag false, which would drop every column, hence the loops
    // that set them to true.
    std::tie(p.shared, p.other) = generate_header_list(p.mask, 1);
    for (auto& [k, v] : p.shared) v = true;
    for (auto& [k, v] : p.other) v = true;
    return p;
}

// Combines the whole dataset with every table active and every name kept, at level 1.
Frame combine_all(const DatasetNew& data) {
    Prepared p = all_checked(data);
    return combine_tables(data, p.mask, p.shared, p.other, 1);
}

}  // namespace

// The base name is returned when free, otherwise "File_k" for the smallest free k from 2:
// {"File","File_3"} gives "File_2"; once "File" through "File_100" are all taken the result is
// "File_dup".
TEST(UniqueMetaCol, BaseNameOrTheFirstFreeNumberedName) {
    auto labels = [](std::vector<std::string> names) { return std::vector<Label>(names.begin(), names.end()); };
    std::vector<std::string> to100{"File"};
    for (int k = 2; k <= 100; ++k) to100.push_back("File_" + std::to_string(k));
    struct Case {
        std::vector<std::string> taken;
        std::string name;
    } cases[] = {
        {{"A", "B"}, "File"},
        {{"File"}, "File_2"},
        {{"File", "File_2"}, "File_3"},
        {{"File", "File_3"}, "File_2"},
        {to100, "File_dup"},
    };
    for (const auto& c : cases) EXPECT_EQ(_unique_meta_col(labels(c.taken), "File"), c.name);
}

// Meta columns come first, then names in the order tables bring them; cells a table lacks read
// "nan"; Row is the sheet row plus one (3 gives 4, 16 gives 17).
TEST(Combine, AlignsColumnsByNameWithMetaColumnsInFront) {
    DatasetNew data{{"a.xlsx", {{"S", {body("1", {"A", "B"}, {3}, {{"a", "b"}}), body("2", {"B", "C"}, {16}, {{"b2", "c2"}})}}}}};
    Frame out = combine_all(data);
    EXPECT_EQ(label_texts(out.columns()), (std::vector<std::string>{"File", "Sheet", "Row", "Table", "A", "B", "C"}));
    ASSERT_EQ(out.rows(), 2u);
    EXPECT_EQ(row_texts(out, 0), (std::vector<std::string>{"a.xlsx", "S", "4", "1", "a", "b", "nan"}));
    EXPECT_EQ(row_texts(out, 1), (std::vector<std::string>{"a.xlsx", "S", "17", "2", "nan", "b2", "c2"}));
    // Row and Table hold integer cells, not text.
    EXPECT_TRUE(out.at(1, 2).is_integer());
    EXPECT_TRUE(out.at(1, 3).is_integer());
}

// A table's own "File" column fills the combined "File" column, and its real file name moves to
// the added "File_2", which is "nan" for tables without a clash.
TEST(Combine, ATableWithItsOwnFileColumnGetsFile2) {
    DatasetNew data{{"a.xlsx", {{"S", {body("1", {"A"}, {1}, {{"x"}})}}}},
                    {"b.xlsx", {{"S", {body("1", {"File", "A"}, {1}, {{"own", "y"}})}}}}};
    Frame out = combine_all(data);
    EXPECT_EQ(label_texts(out.columns()),
              (std::vector<std::string>{"File", "Sheet", "Row", "Table", "A", "File_2"}));
    EXPECT_EQ(row_texts(out, 0), (std::vector<std::string>{"a.xlsx", "S", "2", "1", "x", "nan"}));
    EXPECT_EQ(row_texts(out, 1), (std::vector<std::string>{"own", "S", "2", "1", "y", "b.xlsx"}));
}

// At level 1 both "2023|Sales" and "2024|Sales" count as "Sales" and "x|Note" as "Note";
// unchecking "Note" drops that column while kept columns keep their full names.
TEST(Combine, KeepsOnlyCheckedNamesAndActiveTables) {
    DatasetNew data{{"a.xlsx", {{"S", {body("1", {"2023|Sales", "2024|Sales", "x|Note"}, {1}, {{"1", "2", "n"}}),
                                       body("2", {"2023|Sales"}, {5}, {{"3"}})}}}}};
    Prepared p = all_checked(data);
    p.other["Note"] = false;
    Frame out = combine_tables(data, p.mask, p.shared, p.other, 1);
    EXPECT_EQ(label_texts(out.columns()),
              (std::vector<std::string>{"File", "Sheet", "Row", "Table", "2023|Sales", "2024|Sales"}));
    EXPECT_EQ(out.rows(), 2u);
    // Keeping only the second mask row leaves only table "a.xlsx|S|2" active, so its single row
    // (sheet row 5, shown as 6) is all that is combined.
    Frame only_second = p.mask.select_rows({1});
    Frame out2 = combine_tables(data, only_second, p.shared, p.other, 1);
    ASSERT_EQ(out2.rows(), 1u);
    EXPECT_EQ(row_texts(out2, 0), (std::vector<std::string>{"a.xlsx", "S", "6", "2", "3"}));
}

TEST(Combine, RenamesColumnsAfterTheMaskRow) {
    DatasetNew data{{"a.xlsx", {{"S", {body("1", {"Amt", "Dt"}, {1}, {{"5", "d"}})}}}}};
    // The row label addresses a table as file|sheet|number; its non-empty cells, paired in order
    // with the table's two columns, give the new names, so "Amt" becomes "Amount" and "Dt" becomes
    // "Date".
    Frame mask = make_table({"0", "1", "2"}, {"a.xlsx|S|1"}, {{"Amount", "", "Date"}});
    HeaderMap shared{{"Amount", true}, {"Date", true}};
    Frame out = combine_tables(data, mask, shared, {}, 1);
    EXPECT_EQ(label_texts(out.columns()), (std::vector<std::string>{"File", "Sheet", "Row", "Table", "Amount", "Date"}));
}

// A table with no rows adds no rows but still adds its column "Z" at the end.
TEST(Combine, ATableWithoutRowsStillBringsItsColumns) {
    DatasetNew data{{"a.xlsx", {{"S", {body("1", {"A"}, {1}, {{"x"}}), body("2", {"Z"}, {}, {})}}}}};
    Frame out = combine_all(data);
    EXPECT_EQ(out.rows(), 1u);
    EXPECT_EQ(label_texts(out.columns()).back(), "Z");
}

// Both tables repeat "A" in the same layout, so the combined output keeps two "A" columns and
// places each value by position.
TEST(Combine, RepeatedNamesAreFineWhenAllTablesMatch) {
    DatasetNew data{{"a.xlsx", {{"S", {body("1", {"A", "A"}, {1}, {{"1", "2"}}), body("2", {"A", "A"}, {4}, {{"3", "4"}})}}}}};
    Frame mask = make_table({"0", "1"}, {"a.xlsx|S|1", "a.xlsx|S|2"}, {{"A", "A"}, {"A", "A"}});
    Frame out = combine_tables(data, mask, {{"A", true}}, {}, 1);
    EXPECT_EQ(label_texts(out.columns()), (std::vector<std::string>{"File", "Sheet", "Row", "Table", "A", "A"}));
    EXPECT_EQ(row_texts(out, 1), (std::vector<std::string>{"a.xlsx", "S", "5", "2", "3", "4"}));
}

// No mask row matching a table gives "no table"; a mask row naming one column for a two-column
// table reports the address and both counts; a repeated name whose other tables lay columns out
// differently reports the table, the name and "lined up".
TEST(Combine, FailuresNameTheTableAndWhatDoesNotFit) {
    DatasetNew data{{"a.xlsx", {{"S", {body("1", {"A", "B"}, {1}, {{"1", "2"}}), body("2", {"A"}, {4}, {{"3"}})}}}}};
    struct Case {
        const char* name;
        Frame mask;
        std::vector<std::string> message_parts;
    } cases[] = {
        {"no active table", make_table({"0", "1"}, {"other.xlsx|S|1"}, {{"A", "B"}}), {"no table"}},
        {"mask row too short", make_table({"0", "1"}, {"a.xlsx|S|1"}, {{"A", ""}}), {"a.xlsx|S|1", "1 columns", "has 2"}},
        {"repeated name, other columns elsewhere", make_table({"0", "1"}, {"a.xlsx|S|1", "a.xlsx|S|2"}, {{"A", "A"}, {"A", ""}}),
         {"a.xlsx|S|1", "\"A\"", "lined up"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            combine_tables(data, c.mask, {{"A", true}, {"B", true}}, {}, 1);
            ADD_FAILURE() << "no error";
        } catch (const CombineError& e) {
            for (const auto& part : c.message_parts) EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
        }
    }
}

// The callback runs once per file with its 1-based position and the total, even for a file with no
// sheets; the inputs keep their columns, and a callback returning false throws Cancelled.
TEST(Combine, LeavesItsInputsAloneAndReportsEachFile) {
    DatasetNew data{{"a.xlsx", {{"S", {body("1", {"A"}, {1}, {{"x"}})}}}}, {"b.xlsx", {}}};
    Prepared p = all_checked(data);
    std::vector<std::string> seen;
    combine_tables(data, p.mask, p.shared, p.other, 1, [&](const std::string& f, int n, int total) {
        seen.push_back(f + " " + std::to_string(n) + "/" + std::to_string(total));
        return true;
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"a.xlsx 1/2", "b.xlsx 2/2"}));
    EXPECT_EQ(label_texts(data[0].sheets[0].tables[0].body.columns()), (std::vector<std::string>{"A"}));
    EXPECT_THROW(combine_tables(data, p.mask, p.shared, p.other, 1, [](const std::string&, int, int) { return false; }),
                 Cancelled);
}

// The plan must yield the same columns, row count and cell texts, row by row, as the frame
// build_output makes from it; the data mixes a two-row table, a "File" clash and a second file.
TEST(Combine, ThePlanGathersTheSameRowsAsTheBuiltOutput) {
    DatasetNew data{{"a.xlsx", {{"S", {body("1", {"A", "B"}, {3, 4}, {{"a", "b"}, {"a2", "b2"}}),
                                       body("2", {"B", "File"}, {16}, {{"b3", "f"}})}}}},
                    {"b.csv", {{"b", {body("1", {"C"}, {0}, {{"c"}})}}}}};
    Prepared p = all_checked(data);
    const CombinePlan plan = plan_combine(data, p.mask, p.shared, p.other, 1);
    const Frame built = build_output(plan);
    EXPECT_EQ(plan.columns(), built.columns());
    ASSERT_EQ(plan.rows(), built.rows());
    std::size_t r = 0;
    plan.for_each_row([&](const CellValue* row) {
        ASSERT_LT(r, built.rows());
        for (std::size_t c = 0; c < built.cols(); ++c) EXPECT_EQ(to_text(row[c]), to_text(built.at(r, c))) << r << "," << c;
        ++r;
    });
    EXPECT_EQ(r, built.rows());
}
