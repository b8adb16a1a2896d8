// Sheet records from detection and tables built from records.
#include <gtest/gtest.h>

#include "../../support/temp_folder.h"
#include "dodedir/horizontal/merge/sheet_records.h"
#include "table_fixture.h"

using namespace dodedir;
using namespace dodedir::hmerge;
using namespace dodedir::hmerge::testing;
using detection::SheetData;
using detection::testing::make_sheet;
using detection::testing::make_values;

namespace {

using Texts = std::vector<std::vector<std::string>>;
using Names = std::vector<std::string>;

Names column_names(const Frame& f) {
    Names out;
    for (const Label& l : f.columns()) out.push_back(label_text(l));
    return out;
}

// detect_sheet and the sheet cache both take the sheet as a shared pointer to const data.
std::shared_ptr<const SheetData> shared(SheetData s) { return std::make_shared<const SheetData>(std::move(s)); }

// Two tables side by side that are not one statement.
SheetData two_tables() {
    // The empty column 3 separates two tables. Their value headings differ ("2021" and "FY2021"),
    // so they are not read as one double-entry statement.
    return make_sheet({{"Assets", "2021", "2022", nullptr, "Staff", "FY2021", "FY2022"},
                       {"Cash", 1, 2, nullptr, "Sales", 5, 6},
                       {"Stock", 2, 3, nullptr, "Admin", 7, 8},
                       {"Land", 3, 4, nullptr, "IT", 9, 10}},
                      "BS");
}

// A balance sheet: assets left, liabilities right, the same value headings.
SheetData double_entry() {
    // The same layout as two_tables, but both sides have the value headings "2021" and "2022",
    // which makes it a double-entry statement.
    return make_sheet({{"Assets", "2021", "2022", nullptr, "Liabilities", "2021", "2022"},
                       {"Cash", 1, 2, nullptr, "Debt", 5, 6},
                       {"Stock", 2, 3, nullptr, "Bonds", 7, 8},
                       {"Land", 3, 4, nullptr, "Equity", 9, 10}},
                      "BS");
}

// Keys come back in entry order, so the order in the assertions is the segment order.
Names keys_of(const SheetRecords& r) {
    Names out;
    for (const auto& [k, rec] : r.entries()) out.push_back(k);
    return out;
}

TEST(DetectSheet, SideBySideTablesGiveOneRecordEach) {
    // The third argument is the display file name used in keys, and the last is sheet data given
    // up front instead of being loaded from the path.
    const SheetDetection d = detect_sheet("/data/q.xlsx", "BS", "q.xlsx", shared(two_tables()));
    // Each segment gets the key file::sheet::segN, with N counted from 0.
    ASSERT_EQ(keys_of(d.records), (Names{"q.xlsx::BS::seg0", "q.xlsx::BS::seg1"}));
    const SheetRecord& left = d.records.entries()[0].second;
    const SheetRecord& right = d.records.entries()[1].second;
    // Display names number the segments from 1, while segment_index counts from 0.
    EXPECT_EQ(left.name, "BS (Table 1)");
    EXPECT_EQ(right.name, "BS (Table 2)");
    EXPECT_EQ(right.original_sheet_name, "BS");
    EXPECT_EQ(right.row_headers, (Names{"Sales", "Admin", "IT"}));
    // Rows are counted over the whole sheet, so "Sales" sits at row 1 under the heading row 0.
    EXPECT_EQ(right.header_to_original_row, (std::map<std::string, int>{{"Sales", 1}, {"Admin", 2}, {"IT", 3}}));
    EXPECT_EQ(right.segment_index, 1);
    EXPECT_EQ(right.total_segments, 2);
    EXPECT_FALSE(right.is_double_entry);
    // The cache key is the pair (path, sheet name). build_tables later reads the sheet back
    // through it.
    EXPECT_EQ(d.cache.count({"/data/q.xlsx", "BS"}), 1u);

    // built twice (as when the user goes back), each table from its own segment
    for (int round = 0; round < 2; ++round) {
        // Building twice must give the same tables. Each table's table_index equals its segment
        // index, and each reads its own segment's columns.
        const std::vector<DetectedTable> tables = build_tables(d.records, d.results, &d.cache);
        ASSERT_EQ(tables.size(), 2u);
        EXPECT_EQ(tables[0].table_index, 0);
        EXPECT_EQ(tables[1].table_index, 1);
        EXPECT_EQ(tables[1].display_name, "BS (Table 2)");
        // The label column is renamed "Account", whatever its heading was ("Staff").
        EXPECT_EQ(column_names(tables[1].dataframe), (Names{"Account", "FY2021", "FY2022"}));
        EXPECT_EQ(cell_texts(tables[1].dataframe), (Texts{{"Sales", "5", "6"}, {"Admin", "7", "8"}, {"IT", "9", "10"}}));
        EXPECT_EQ(cell_texts(tables[0].dataframe), (Texts{{"Cash", "1", "2"}, {"Stock", "2", "3"}, {"Land", "3", "4"}}));
    }
}

TEST(DetectSheet, DoubleEntryStatementGivesOneRecordAndOneTable) {
    const SheetDetection d = detect_sheet("/data/q.xlsx", "BS", "q.xlsx", shared(double_entry()));
    // A double-entry sheet gets the plain file::sheet key with no segment suffix.
    ASSERT_EQ(keys_of(d.records), (Names{"q.xlsx::BS"}));
    const SheetRecord& rec = d.records.entries()[0].second;
    EXPECT_TRUE(rec.is_double_entry);
    EXPECT_EQ(rec.name, "BS");
    // Row headers list the left block's labels, then the right block's.
    EXPECT_EQ(rec.row_headers, (Names{"Cash", "Stock", "Land", "Debt", "Bonds", "Equity"}));
    EXPECT_EQ(rec.header_to_original_row.at("Cash"), 1);
    EXPECT_EQ(rec.header_to_original_row.count("Debt"), 0u);  // not in column 0 of the sheet

    const std::vector<DetectedTable> tables = build_tables(d.records, d.results, &d.cache);
    ASSERT_EQ(tables.size(), 1u);
    // The single table takes the left block's headings and stacks all six rows.
    EXPECT_EQ(column_names(tables[0].dataframe), (Names{"Account", "2021", "2022"}));
    EXPECT_EQ(cell_texts(tables[0].dataframe), (Texts{{"Cash", "1", "2"}, {"Stock", "2", "3"}, {"Land", "3", "4"},
                                                      {"Debt", "5", "6"}, {"Bonds", "7", "8"}, {"Equity", "9", "10"}}));
    // No company hint is found above the tables.
    EXPECT_EQ(tables[0].company_hint, std::nullopt);
    EXPECT_EQ(tables[0].source_sheet, "BS");
}

TEST(DetectSheet, AnUnreadableSheetBecomesAnUndetectableRecordWithoutTable) {
    dodedir::testing::TempFolder dir;
    // The file's contents are not a workbook. With no sheet data passed, detect_sheet must load
    // the file and fails.
    const std::string path = dir.write("broken.xlsx", "not a workbook");
    const SheetDetection d = detect_sheet(path, "BS", "broken.xlsx");
    ASSERT_EQ(keys_of(d.records), (Names{"broken.xlsx::BS"}));
    const SheetRecord& rec = d.records.entries()[0].second;
    EXPECT_EQ(rec.detection_status, "undetectable");
    EXPECT_EQ(rec.confidence_level, "low");
    ASSERT_TRUE(rec.undetectable_reason);
    // rfind(prefix, 0) returns 0 only when the reason starts with the prefix.
    EXPECT_EQ(rec.undetectable_reason->rfind("Error loading sheet: ", 0), 0u);
    // The warnings list holds the same reason once.
    EXPECT_EQ(rec.warnings, (Names{*rec.undetectable_reason}));
    // An undetectable record produces no table.
    EXPECT_TRUE(build_tables(d.records, d.results, &d.cache).empty());
}

// One record over a cached sheet, with the given header bounds.
std::vector<DetectedTable> build_one(SheetData sheet, int header_row_end, int header_col_end) {
    // One record under key "k", with an empty processing result. The sheet is cached under
    // (file_path, original sheet name) so build_tables never opens the path. The file "sub/q.xlsx"
    // is expected to surface as source_file "q.xlsx".
    SheetRecords records;
    DetectionResults results;
    SheetDataCache cache;
    SheetRecord rec;
    rec.name = rec.original_sheet_name = sheet.sheet_name;
    rec.file = "sub/q.xlsx";
    rec.file_path = "/data/sub/q.xlsx";
    rec.header_row_end = header_row_end;
    rec.header_col_end = header_col_end;
    records.set("k", rec);
    results.set("k", detection::ProcessingResult{});
    cache[{rec.file_path, rec.original_sheet_name}] = shared(std::move(sheet));
    return build_tables(records, results, &cache);
}

TEST(BuildTables, HeadersLabelsAndCompanyHint) {
    struct Case {
        const char* name;
        detection::testing::Rows rows;
        int header_row_end, header_col_end;
        std::optional<std::string> company;
        Names columns;
        Texts cells;
    };
    // Case 1: a single text cell in row 0 above six value columns becomes the company hint, not a
    // heading. Rows 1 and 2 join with " | ", "FY2024" stays whole, and the empty last column is
    // named "Col_6". Case 2: three names above six columns are read as headings. Each name joins
    // only the column under it, and repeated "y" gets _2 and _3.
    const Case cases[] = {
        {"a lone name above six value columns is the company",
         {{nullptr, "ACME Ltd"},
          {"Item", "FY2022", "FY2022", "FY2023", "FY2023", "FY2024", nullptr},
          {nullptr, "Actual", "Budget", "Actual", "Forecast", nullptr, nullptr},
          {"Cash", 1, 2, 3, 4, 5, 6}},
         3, 1, "ACME Ltd",
         {"Account", "FY2022 | Actual", "FY2022 | Budget", "FY2023 | Actual", "FY2023 | Forecast", "FY2024", "Col_6"},
         {{"Cash", "1", "2", "3", "4", "5", "6"}}},
        {"three names above six columns are headers",
         {{nullptr, "A", nullptr, "B", nullptr, "C", nullptr},
          {"Item", "x", "y", "x", "y", "x", "y"},
          {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
          {"Cash", 1, 2, 3, 4, 5, 6}},
         3, 1, std::nullopt,
         {"Account", "A | x", "y", "B | x", "y_2", "C | x", "y_3"},
         {{"Cash", "1", "2", "3", "4", "5", "6"}}},
        {"repeated labels, signature lines and empty cells",
         {{"Item", "2023", "nan"},
          {"Cash", 1, nullptr},
          {"  Cash ", 2, "x"},
          {nullptr, 3, 3},
          {"Total", 3, 4},
          {"Prepared by: J. Smith", nullptr, nullptr}},
         1, 1, std::nullopt,
         {"Account", "2023", "Col_1"},
         {{"Cash", "1", ""}, {"Cash_2", "2", "x"}, {"Total", "3", "4"}}},
        {"no header rows and a second label column that is not carried",
         {{"Cash", "petty", 1}, {"Debt", "long", 2}}, 0, 2, std::nullopt,
         {"Account", "Col_2"}, {{"Cash", "1"}, {"Debt", "2"}}},
        {"a header named like the label column",
         {{"Item", "Account"}, {"Cash", 1}}, 1, 1, std::nullopt, {"Account", "Account_2"}, {{"Cash", "1"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<DetectedTable> tables = build_one(make_sheet(c.rows, "IS"), c.header_row_end, c.header_col_end);
        ASSERT_EQ(tables.size(), 1u);
        const DetectedTable& t = tables[0];
        EXPECT_EQ(t.company_hint, c.company);
        EXPECT_EQ(column_names(t.dataframe), c.columns);
        EXPECT_EQ(cell_texts(t.dataframe), c.cells);
        EXPECT_EQ(t.source_file, "q.xlsx");
        EXPECT_EQ(t.source_sheet, "IS");
        // Every remaining cell holds a value; missing cells have been replaced.
        for (const CellValue& v : t.dataframe.cells()) EXPECT_FALSE(v.is_missing());
    }
}

TEST(BuildTables, AmountsReadAsDatesForDetectionStayAmounts) {
    SheetData sheet = make_sheet({{"Item", "2023"}, {"Revenue", CellValue::date(1982, 2, 18)}}, "IS");
    // serial_originals keeps the integer that was read as a date at row 1, column 1. build_tables
    // writes that original back instead of the date.
    sheet.serial_originals.emplace_back(detection::position_key(1, 1), CellValue::integer(30000));
    const std::vector<DetectedTable> tables = build_one(std::move(sheet), 1, 1);
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(cell_texts(tables[0].dataframe), (Texts{{"Revenue", "30000"}}));
}

TEST(RowLabels, LabelsAndTheirRows) {
    const auto grid = make_values({{"Item", "2023"}, {"Cash", 1}, {"Cash", 2}, {nullptr, 3}, {"Approved by", nullptr},
                                   {"Total", 4}});
    // The null-label row and the "Approved by" footer give no label, and the second "Cash" becomes
    // "Cash_2".
    const Names labels = table_row_labels(grid, 1, std::nullopt);
    EXPECT_EQ(labels, (Names{"Cash", "Cash_2", "Total"}));
    const LabelPositions at = label_row_map(grid, 1, 1, grid.rows, labels);
    // Rows are sheet row indexes, so "Total" is at 5 after the skipped rows 3 and 4. Every label
    // came from column 0.
    EXPECT_EQ(at.rows, (std::map<std::string, int>{{"Cash", 1}, {"Cash_2", 2}, {"Total", 5}}));
    EXPECT_EQ(at.cols, (std::map<std::string, int>{{"Cash", 0}, {"Cash_2", 0}, {"Total", 0}}));
    EXPECT_TRUE(label_row_map(grid, 1, 1, grid.rows, {}).rows.empty());
    // with two label columns the joined texts are looked up
    const auto two = make_values({{"A", "x", 1}, {"A", "y", 2}});
    // With two label columns, both texts are joined with a space. Both rows start with "A", so a
    // plain "A" matches no row and is left out.
    EXPECT_EQ(label_row_map(two, 0, 2, two.rows, {"A y", "A"}).rows, (std::map<std::string, int>{{"A y", 1}}));
}

TEST(SheetKeys, FilesOfOneNameInDifferentFoldersKeepApart) {
    EXPECT_EQ(sheet_key("q.xlsx", "BS"), "q.xlsx::BS");
    EXPECT_EQ(segment_key("q.xlsx", "BS", 1), "q.xlsx::BS::seg1");
    // Only the folders the paths share are dropped. A deeper path keeps its own subfolder, and a
    // single path keeps just its file name.
    EXPECT_EQ(names_below_common_folder({"/d/a/q.xlsx", "/d/b/q.xlsx"}), (Names{"a/q.xlsx", "b/q.xlsx"}));
    EXPECT_EQ(names_below_common_folder({"/d/a/q.xlsx", "/d/a/r.xlsx"}), (Names{"q.xlsx", "r.xlsx"}));
    EXPECT_EQ(names_below_common_folder({"/d/a/x/q.xlsx", "/d/a/r.xlsx"}), (Names{"x/q.xlsx", "r.xlsx"}));
    EXPECT_EQ(names_below_common_folder({"/d/q.xlsx"}), (Names{"q.xlsx"}));
}

}  // namespace
