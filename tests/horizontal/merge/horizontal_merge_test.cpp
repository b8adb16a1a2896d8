// The side-by-side merge: modes, metadata rows, how rows reach output labels.
#include <gtest/gtest.h>

#include "dodedir/horizontal/merge/horizontal_merge.h"
#include "dodedir/horizontal/merge/row_mapping.h"
#include "table_fixture.h"

using namespace dodedir;
using namespace dodedir::hmerge;
using namespace dodedir::hmerge::testing;

namespace {

using Texts = std::vector<std::vector<std::string>>;

// Data rows only (below the five metadata rows).
Texts data_rows(const std::optional<Frame>& merged) {
    // A failed merge gives no rows, so a missing frame compares equal to an empty expectation.
    if (!merged) return {};
    Texts all = cell_texts(*merged);
    // The offset is cast to std::ptrdiff_t because iterator arithmetic needs a signed difference.
    return Texts(all.begin() + static_cast<std::ptrdiff_t>(METADATA_ROW_COUNT), all.end());
}

// Only a.xlsx has a company hint and an "Other" row. Its "Sales" counterpart lives in b.xlsx.
const std::vector<DetectedTable> TWO = {
    make_table("a.xlsx", "IS", {"Account", "2023"}, {{"Revenue", 100}, {"Cost", 40}, {"Other", 5}}, "ACME"),
    make_table("b.xlsx", "IS", {"Account", "2023"}, {{"Sales", 200}, {"Cost", 90}}),
};

TEST(MergeHorizontally, ModesChooseTheOutputRows) {
    // Keys are source row labels and values are output labels, so "Sales" in b.xlsx feeds the
    // "Revenue" row.
    const RowMapping mapping = {{"Revenue", "Revenue"}, {"Sales", "Revenue"}, {"Cost", "Cost"}};
    struct Case {
        const char* name;
        bool include_unmapped;
        std::optional<std::vector<std::string>> order;
        Texts want;
    };
    // "mapped only" drops "Other". "union" keeps it and leaves b.xlsx's cell blank. "template"
    // outputs exactly the given order, with "Gross" blank because nothing maps to it. A template
    // also overrides include_unmapped.
    const Case cases[] = {
        {"mapped only", false, std::nullopt, {{"Revenue", "100", "200"}, {"Cost", "40", "90"}}},
        {"union", true, std::nullopt,
         {{"Revenue", "100", "200"}, {"Cost", "40", "90"}, {"Other", "5", ""}}},
        {"template", false, std::vector<std::string>{"Cost", "Gross", "Revenue"},
         {{"Cost", "40", "90"}, {"Gross", "", ""}, {"Revenue", "100", "200"}}},
        {"template wins over union", true, std::vector<std::string>{"Cost"}, {{"Cost", "40", "90"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(data_rows(merge_horizontally(TWO, mapping, c.include_unmapped, c.order)), c.want) << c.name;
}

TEST(MergeHorizontally, NothingToMerge) {
    const RowMapping none;
    const RowMapping empty_target = {{"Revenue", ""}};
    // Each of these gives no frame: no tables, or an empty mapping without union mode. A template
    // alone still gives none.
    EXPECT_FALSE(merge_horizontally({}, none, true));
    EXPECT_FALSE(merge_horizontally(TWO, none));
    EXPECT_FALSE(merge_horizontally(TWO, none, false, std::vector<std::string>{"Revenue"}));
    // A mapping whose target is empty counts as no mapping, so no labels are produced.
    EXPECT_FALSE(merge_horizontally(TWO, empty_target));
    const DetectedTable no_rows = make_table("c.xlsx", "S", {"Account", "2023"}, {});
    // A table without data rows yields nothing even in union mode.
    EXPECT_FALSE(merge_horizontally({no_rows}, none, true));
}

TEST(MergeHorizontally, MetadataRowsAndCompanyFallbackNumbers) {
    // a.xlsx has only its label column, so it contributes no output column. b.csv has no sheet
    // name and no company hint.
    const std::vector<DetectedTable> tables = {
        make_table("dir/a.xlsx", "BS", {"Account"}, {{"Cash"}}, std::nullopt, 0),
        make_table("b.csv", std::nullopt, {"Account", "2023 | Audited", "2024"}, {{"Cash", 1, 2}}, std::nullopt, 1),
        make_table("c.xlsx", "BS", {"Account", "2023"}, {{"Cash", 3}}, "ACME Ltd", 2),
    };
    const std::optional<Frame> merged = merge_horizontally(tables, {}, true);
    ASSERT_TRUE(merged);
    // "Source Sheet" falls back to "CSV" when the sheet is absent. "Table Index" shows table_index
    // + 1, so table_index 1 becomes "2". "Company" falls back to "Table " plus that number. "Row
    // Labels" carries each value column's heading.
    const Texts want = {
        {"Source File", "b.csv", "b.csv", "c.xlsx"},
        {"Source Sheet", "CSV", "CSV", "BS"},
        {"Table Index", "2", "2", "3"},
        {"Company", "Table 2", "Table 2", "ACME Ltd"},
        {"Row Labels", "2023 | Audited", "2024", "2023"},
        {"Cash", "1", "2", "3"},
    };
    EXPECT_EQ(cell_texts(*merged), want);
}

TEST(MergeHorizontally, SeveralRowsOfOneLabelAreSummedAsTheWorkbookSumsThem) {
    const DetectedTable t = make_table("a.xlsx", "IS", {"Account", "A", "B", "C", "D"},
                                       {{"X", 100, 100, "", "n/a"}, {"Y", 200, "", 7, "n/a"}, {"Z", 1.5, 1, 2, 3}});
    const RowMapping mapping = {{"X", "Z"}, {"Y", "Z"}};
    // Z gathers X, Y and its own row: 100+200+1.5; 100+1; 7+2; 3.
    EXPECT_EQ(data_rows(merge_horizontally({t}, mapping)), (Texts{{"Z", "301.5", "101.0", "9.0", "3"}}));
    const RowMapping two = {{"X", "W"}, {"Y", "W"}};
    // With only X and Y feeding W, column A sums 100 + 200 to "300.0". Column B has 100 and an
    // empty cell, so the single number stays "100". Column C keeps "7". Column D has no number, so
    // the text "n/a" is kept.
    EXPECT_EQ(data_rows(merge_horizontally({t}, two)), (Texts{{"W", "300.0", "100", "7", "n/a"}}));
}

TEST(MergeHorizontally, ARowCountsForOneLabelOnly) {
    // Cash is sent to Bank, so it no longer counts for Cash, which Petty cash now feeds.
    const DetectedTable t = make_table("a.xlsx", "BS", {"Account", "2023"}, {{"Cash", 10}, {"Petty cash", 1}});
    const RowMapping mapping = {{"Petty cash", "Cash"}, {"Cash", "Bank"}};
    EXPECT_EQ(data_rows(merge_horizontally({t}, mapping)), (Texts{{"Bank", "10"}, {"Cash", "1"}}));
}

TEST(MergeHorizontally, LeavesItsInputsAlone) {
    // The merge is run on a copy, and each copied frame's cells are then compared with the
    // untouched originals.
    const std::vector<DetectedTable> copy = TWO;
    const RowMapping mapping = {{"Sales", "Revenue"}};
    ASSERT_TRUE(merge_horizontally(copy, mapping, true));
    for (std::size_t i = 0; i < TWO.size(); ++i) EXPECT_EQ(cell_texts(copy[i].dataframe), cell_texts(TWO[i].dataframe));
}

TEST(FindSourceRowsForLabel, RowsBelowAHeaderRow) {
    // Returned rows are numbered with the header as row 1, so the data rows are Cash 2, Petty cash
    // 3, Debt 4 and Cash on hand 5.
    const Frame f = make_frame({"Account", "2023"}, {{"Cash", 1}, {"Petty cash", 2}, {"Debt", 3}, {"Cash on hand", 4}});
    struct Case {
        const char* target;
        RowMapping mapping;
        std::vector<int> want;
    };
    // When Cash maps to "", that is no mapping, so the Cash row still counts for itself: Cash,
    // Petty cash and Cash on hand give {2, 3, 5}. "Equity" has no row and no source, so the result
    // is empty.
    const Case cases[] = {
        // the Cash row is sent to Bank: only Petty cash counts for Cash
        {"Cash", {{"Petty cash", "Cash"}, {"Cash", "Bank"}}, {3}},
        {"Cash", {{"Petty cash", "Cash"}}, {2, 3}},
        {"Cash", {{"Petty cash", "Cash"}, {"Cash on hand", "Cash"}, {"Cash", ""}}, {2, 3, 5}},
        {"Bank", {{"Petty cash", "Cash"}, {"Cash", "Bank"}}, {2}},
        {"Equity", {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(find_source_rows_for_label(c.target, f, c.mapping), c.want) << c.target;
}

TEST(CombineSourceValues, OneRuleForEveryOutput) {
    // No values gives "". A single value is kept as it is, text included. Two numbers are summed
    // as a real ("300.0"). Empty text is ignored, leaving one number kept as an integer. With no
    // number at all, the first text is kept.
    const std::vector<std::pair<std::vector<CellValue>, std::string>> cases = {
        {{}, ""},
        {{CellValue::integer(100)}, "100"},
        {{CellValue::text("1,234")}, "1,234"},
        {{CellValue::integer(100), CellValue::integer(200)}, "300.0"},
        {{CellValue::integer(100), CellValue::text("")}, "100"},
        {{CellValue::text(""), CellValue::integer(100)}, "100"},
        {{CellValue::text("1,234"), CellValue::text("x")}, "1,234"},
        {{CellValue::missing(), CellValue::missing()}, ""},
    };
    for (const auto& [values, want] : cases) EXPECT_EQ(to_text(combine_source_values(values)), want);
}

}  // namespace
