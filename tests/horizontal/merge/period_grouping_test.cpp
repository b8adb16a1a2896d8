// Value columns grouped by period, and the period-grouped merged table.
#include <gtest/gtest.h>

#include "dodedir/horizontal/merge/horizontal_merge.h"
#include "dodedir/horizontal/merge/period_grouping.h"
#include "table_fixture.h"

using namespace dodedir;
using namespace dodedir::hmerge;
using namespace dodedir::hmerge::testing;

namespace {

// "period: sheet/column, ..." for each period of the order, "-" for a period without columns.
std::string describe(const PeriodGroups& g) {
    std::string out;
    for (const std::string& p : g.order) {
        out += p + ":";
        // group() returns null for a period in the order that gathered no column.
        const auto* group = g.group(p);
        if (!group) out += " -";
        if (group)
            for (const ColumnSource& s : *group) out += " " + s.sheet_name + "/" + s.col_name;
        out += "; ";
    }
    return out;
}

// export_sheet_list turns the tables into the SheetInfo that the period builders read.
SheetInfo info_of(const std::vector<DetectedTable>& tables) { return export_sheet_list(tables); }

TEST(BuildPeriodSources, AssignsColumnsToPeriods) {
    // Headings like "Unnamed: 3" and "nan" are not taken as periods, and d.xlsx has no rows. None
    // of these three contributes a column to any expected group. Each source is printed by its
    // company hint ("A", "B", "C").
    const std::vector<DetectedTable> tables = {
        make_table("a.xlsx", "IS", {"Account", "FY2023", "FY2024", "2024 restated"}, {{"Revenue", 1, 2, 3}}, "A"),
        make_table("b.xlsx", "IS", {"Account", "2023", "2024", "Unnamed: 3"}, {{"Revenue", 4, 5, 6}}, "B"),
        make_table("c.xlsx", "IS", {"Account", "2023", "nan"}, {{"Revenue", 7, 8}}, "C"),
        make_table("d.xlsx", "IS", {"Account", "2023"}, {}, "D"),
    };
    const SheetInfo info = info_of(tables);
    struct Case {
        const char* name;
        ColumnMappings global;
        std::vector<std::string> order;
        ColumnMappingsBySource by_source;
        std::string want;
    };
    // Without an order, periods appear in the order their columns are first met: table A's, then
    // B's new ones.
    const Case cases[] = {
        {"headers are the periods", {}, {}, {},
         "FY2023: A/FY2023; FY2024: A/FY2024; 2024 restated: A/2024 restated; 2023: B/2023 C/2023; 2024: B/2024; "},
        {"global mappings join FY2023 and 2023",
         {{"FY2023", "2023"}, {"FY2024", "2024"}}, {}, {},
         "2023: A/FY2023 B/2023 C/2023; 2024: A/FY2024 B/2024; 2024 restated: A/2024 restated; "},
        {"a table gives one column per period, the first",
         {{"FY2024", "2024"}, {"2024 restated", "2024"}}, {}, {},
         "FY2023: A/FY2023; 2024: A/FY2024 B/2024; 2023: B/2023 C/2023; "},
        {"order first, periods without columns kept",
         {{"FY2023", "2023"}, {"FY2024", "2024"}}, {"2025", "2024", "2023"}, {},
         "2025: -; 2024: A/FY2024 B/2024; 2023: A/FY2023 B/2023 C/2023; 2024 restated: A/2024 restated; "},
        {"a per-table mapping overrides the global one",
         {{"FY2023", "2023"}, {"FY2024", "2024"}}, {}, {{"a.xlsx|IS|0", {{1, "Forecast"}, {0, ""}}}},
         "2023: A/FY2023 B/2023 C/2023; Forecast: A/FY2024; 2024 restated: A/2024 restated; 2024: B/2024; "},
        {"the older key without index still counts",
         {}, {}, {{"b.xlsx|IS", {{0, "Base"}}}},
         "FY2023: A/FY2023; FY2024: A/FY2024; 2024 restated: A/2024 restated; Base: B/2023; 2024: B/2024; 2023: C/2023; "},
        {"an empty period name is no mapping",
         {{"FY2023", ""}}, {}, {},
         "FY2023: A/FY2023; FY2024: A/FY2024; 2024 restated: A/2024 restated; 2023: B/2023 C/2023; 2024: B/2024; "},
    };
    for (const Case& c : cases) EXPECT_EQ(describe(build_period_sources(info, c.global, c.order, c.by_source)), c.want) << c.name;
}

TEST(BuildPeriodSources, FilesOfOneNameInDifferentFoldersBothContribute) {
    const std::vector<DetectedTable> tables = {
        make_table("q.xlsx", "IS", {"Account", "2023"}, {{"Revenue", 1}}),  // from a/q.xlsx
        make_table("q.xlsx", "IS", {"Account", "2023"}, {{"Revenue", 2}}),  // from b/q.xlsx
    };
    // Without a company hint, a source is printed as file and sheet joined by "_". The second
    // table with the same name gets "_1" so both remain.
    EXPECT_EQ(describe(build_period_sources(info_of(tables), {}, {})), "2023: q.xlsx_IS/2023 q.xlsx_IS_1/2023; ");
}

TEST(BuildPeriodSources, SourceFields) {
    const std::vector<DetectedTable> tables = {
        make_table("dir/Q4 report.xlsx", std::nullopt, {"Account", "2023"}, {{"Revenue", 1}}, std::nullopt, 2)};
    const PeriodGroups g = build_period_sources(info_of(tables), {}, {});
    ASSERT_NE(g.group("2023"), nullptr);
    const ColumnSource& s = g.group("2023")->front();
    // sheet_idx and col_offset are both 0: the first sheet, and the first value column after the
    // label column.
    EXPECT_EQ(s.sheet_idx, 0);
    EXPECT_EQ(s.col_offset, 0);
    // With no hint, the company is the file name without its folder and extension. source_file
    // keeps the extension but drops "dir/". A missing sheet reads "CSV", and the key ends in the
    // table index 2.
    EXPECT_EQ(s.company, "Q4 report");
    EXPECT_EQ(s.source_file, "Q4 report.xlsx");
    EXPECT_EQ(s.source_sheet, "CSV");
    EXPECT_EQ(source_key(*s.table), "Q4 report.xlsx|CSV|2");
}

TEST(GroupedByPeriodFrame, MetadataRowsLabelsAndSums) {
    const std::vector<DetectedTable> tables = {
        make_table("a.xlsx", "IS", {"Account", "FY2023 | Audited"}, {{"Revenue", 100}, {"Sales", 200}, {"Tax", 5}}, "A"),
        make_table("b.xlsx", "IS", {"Account", "2023"}, {{"Revenue", 100}, {"Other", ""}, {"Fees", 9}}),
    };
    const RowMapping mapping = {{"Sales", "Revenue"}, {"Other", "Fees"}};
    const std::optional<Frame> f =
        build_merged_dataframe_grouped_by_column(info_of(tables), mapping, {{"FY2023 | Audited", "2023"}}, {});
    ASSERT_TRUE(f);
    // Five metadata rows head each column. Company falls back to the file stem ("b"), and Row
    // Label keeps only the part of "FY2023 | Audited" before " | ". Both columns share period
    // "2023" because of the mapping.
    const std::vector<std::vector<std::string>> want = {
        {"Period", "2023", "2023"},
        {"Company", "A", "b"},
        {"Source File", "a.xlsx", "b.xlsx"},
        {"Source Sheet", "IS", "IS"},
        {"Row Label", "FY2023", "2023"},
        {"Revenue", "300.0", "100"},
        {"Tax", "5", ""},
        {"Fees", "", "9"},  // the empty Other row and Fees itself: one number
    };
    EXPECT_EQ(cell_texts(*f), want);
}

TEST(GroupedByPeriodFrame, NothingWithoutLabelsOrColumns) {
    const std::vector<DetectedTable> no_rows = {make_table("a.xlsx", "IS", {"Account", "2023"}, {})};
    // A table without rows gives no labels, so there is no frame.
    EXPECT_FALSE(build_merged_dataframe_grouped_by_column(info_of(no_rows), {}, {}, {}));
    const std::vector<DetectedTable> no_values = {make_table("a.xlsx", "IS", {"Account"}, {{"Revenue"}})};
    // A table with only its label column gives no period columns, so there is no frame.
    EXPECT_FALSE(build_merged_dataframe_grouped_by_column(info_of(no_values), {}, {}, {}));
}

}  // namespace
