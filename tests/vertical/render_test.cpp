// Cutting sheets into tables and the render as a whole.
#include <gtest/gtest.h>

#include "dodedir/vertical/render.h"
#include "dodedir/vertical/table_split.h"
#include "sheet_fixture.h"

using namespace dodedir;
using namespace dodedir::vertical;
using namespace dodedir::vertical::testing;

namespace {

// Fills in every file and every sheet name of the dataset when the request names none, so a test
// only has to set the key and the head sizes; render_tables then runs without a progress callback.
RenderResult render(const DatasetAll& files, RenderRequest request) {
    if (request.files.empty())
        for (const auto& f : files) request.files.push_back(f.file);
    if (request.sheets.empty())
        for (const auto& f : files)
            for (const auto& s : f.sheets) request.sheets.insert(s.name);
    return render_tables(request, files);
}

// Wraps one sheet as sheet "S" of a file "a.xlsx" and renders it with the given keyword and the
// given upper and lower head rows.
RenderResult render_one(const Frame& sheet, const std::string& key, std::size_t upper, std::size_t lower) {
    DatasetAll files{{"a.xlsx", {{"S", sheet}}}};
    RenderRequest request;
    request.key = key;
    request.upper = upper;
    request.lower = lower;
    return render(files, request);
}

// Body rows keep the sheet's row numbers as integer labels, so this turns a body back into the
// sheet rows it came from.
std::vector<std::int64_t> row_labels(const Frame& f) {
    std::vector<std::int64_t> out;
    for (const Label& l : f.index()) out.push_back(std::get<std::int64_t>(l));
    return out;
}

// A sheet of n rows whose keyword "K" stands in the given rows; every other row
// holds its own number so that each row can be traced into the bodies.
Frame numbered_sheet(std::size_t n, const std::vector<std::size_t>& keyword_rows) {
    Rows rows;
    for (std::size_t r = 0; r < n; ++r) {
        const bool key = std::find(keyword_rows.begin(), keyword_rows.end(), r) != keyword_rows.end();
        // The second column holds "x" in every row, so no row is ever empty; the first holds
        // either the keyword or the row number.
        rows.push_back({key ? Cell("K") : Cell(static_cast<int>(r)), "x"});
    }
    return make_sheet(rows);
}

}  // namespace

// Two head rows are asked for. A gap in the top row takes the head to its left, the gap under
// Region takes the level above, and the levels are joined with a bar, so column 3 becomes
// Sales|Q2.
TEST(CutTable, HeaderMergeOfTheWorkedExample) {
    Frame sheet = make_sheet({{"Region", "", "Sales", ""}, {"", "City", "Q1", "Q2"}, {"North", "Oslo", 1, 2}});
    CutTable t = cut_table(sheet, 0, sheet.rows(), 2);
    EXPECT_EQ(t.headers, (std::vector<std::string>{"Region|Region", "Region|City", "Sales|Q1", "Sales|Q2"}));
    EXPECT_EQ(label_texts(t.body.columns()), t.headers);
    ASSERT_EQ(t.body.rows(), 1u);
    EXPECT_EQ(row_texts(t.body, 0), (std::vector<std::string>{"North", "Oslo", "1", "2"}));
}

TEST(CutTable, ColumnsWithAnEmptyHeadAreUnnamedOrDroppedByTheirFirstTenBodyRows) {
    // Head of two rows, then twelve body rows. Column 1 has a value in its
    // third body row, column 2 only in its twelfth, column 3 nothing at all.
    Rows rows = {{"K", "", "", ""}, {"a", "", "", ""}};
    for (int r = 0; r < 12; ++r) rows.push_back({r, r == 2 ? "v" : "", r == 11 ? "w" : "", ""});
    CutTable t = cut_table(make_sheet(rows), 0, rows.size(), 2);
    // Column 1 stays, unnamed at both levels, because its value falls in the third body row.
    // Column 2 goes because its only value lies past the first ten, and column 3 goes because it
    // has none.
    EXPECT_EQ(t.headers, (std::vector<std::string>{"K|a", "Unnamed|Unnamed"}));
    ASSERT_EQ(t.body.rows(), 12u);
    EXPECT_EQ(to_text(t.body.at(2, 1)), "v");
    EXPECT_TRUE(t.body.at(0, 1).is_missing());  // empty text becomes missing
}

// Head cells of any kind are read in their text form, a missing one as nan, and a bar inside a
// cell turns into a tilde so it cannot be taken for the bar that joins levels.
TEST(CutTable, HeadCellsUseTheTextFormAndBarsBecomeTildes) {
    Frame sheet = make_sheet({{"A|B", 2024, 1.5, Cell::na()}, {"x", "y", "z", "w"}});
    CutTable t = cut_table(sheet, 0, 2, 1);
    EXPECT_EQ(t.headers, (std::vector<std::string>{"A~B", "2024", "1.5", "nan"}));
}

TEST(CutTable, EmptyBodyRowsGoAndRowsWithAZeroStay) {
    Frame sheet = make_sheet({{"K", "L"}, {"", ""}, {0, ""}, {"", ""}, {"", "q"}});
    CutTable t = cut_table(sheet, 0, sheet.rows(), 1);
    // Sheet rows 1 and 3 are all empty and dropped; row 2 stays because 0 is a value, row 4
    // because it holds q, and both keep their sheet numbers.
    EXPECT_EQ(row_labels(t.body), (std::vector<std::int64_t>{2, 4}));
    // Empty text in a kept body row reads back as nan.
    EXPECT_EQ(row_texts(t.body, 0), (std::vector<std::string>{"0", "nan"}));
}

TEST(CutTable, ATableWithoutBodyKeepsOnlyColumnsWithAHead) {
    Frame sheet = make_sheet({{"K", "", "M"}});
    // The range holds one row although three head rows are asked for. The empty middle column has
    // neither head nor body and is dropped.
    CutTable t = cut_table(sheet, 0, 1, 3);
    EXPECT_EQ(t.headers, (std::vector<std::string>{"K", "M"}));  // head shorter than H: one level
    EXPECT_EQ(t.body.rows(), 0u);
}

// Each table starts U rows above its keyword row and ends just before the next table's start. Its
// head has U+1+L rows, and its body runs from the row after the head.
TEST(Render, TablesRunFromTheirStartToTheNextStart) {
    struct Case {
        const char* name;
        std::size_t rows;
        std::vector<std::size_t> keyword_rows;
        std::size_t upper, lower;
        // Per table: the first and last body row (sheet rows), or {-1,-1} for no body; and its level count.
        std::vector<std::array<std::int64_t, 3>> tables;
    } cases[] = {
        {"keywords at 5 and 20, U=L=1", 30, {5, 20}, 1, 1, {{7, 18, 3}, {22, 29, 3}}},
        {"keywords at 5 and 6, U=1", 12, {5, 6}, 1, 0, {{-1, -1, 1}, {7, 11, 2}}},
        {"keyword at 0, U=2", 6, {0}, 2, 0, {{3, 5, 3}}},
    };
    // In the first case, the keyword at 5 with U=1 starts the table at 4 and the head takes rows 4
    // to 6. The next start is 20-1=19, so the body runs from 7 to 18, and the second table runs
    // from 19 to row 29. In the second case the first table holds only row 4, which is shorter
    // than its two head rows, so it has one level and no body.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RenderResult res = render_one(numbered_sheet(c.rows, c.keyword_rows), "K", c.upper, c.lower);
        const auto& tables = res.dataset_new.at(0).sheets.at(0).tables;
        ASSERT_EQ(tables.size(), c.tables.size());
        for (std::size_t k = 0; k < tables.size(); ++k) {
            // Tables are numbered from 1 within each sheet, as text.
            EXPECT_EQ(tables[k].number, std::to_string(k + 1));
            const auto labels = row_labels(tables[k].body);
            if (c.tables[k][0] < 0) {
                EXPECT_TRUE(labels.empty());
            } else {
                ASSERT_FALSE(labels.empty());
                EXPECT_EQ(labels.front(), c.tables[k][0]);
                EXPECT_EQ(labels.back(), c.tables[k][1]);
                // Every row between the first and the last must be present, since none of the
                // numbered rows is empty.
                EXPECT_EQ(labels.size(), static_cast<std::size_t>(c.tables[k][1] - c.tables[k][0] + 1));
            }
            // The first column's label carries one level per head row used.
            EXPECT_EQ(level_count(label_text(tables[k].body.columns().at(0))), static_cast<std::size_t>(c.tables[k][2]));
        }
    }
}

// With U=2 the start would be row -2, so it is held at 0. The head still takes three rows,
// beginning with the keyword row itself.
TEST(Render, TheKeywordRowIsTheHeadsFirstRowWhenTheStartIsClamped) {
    Frame sheet = make_sheet({{"K"}, {"b"}, {"c"}, {"d"}});
    RenderResult res = render_one(sheet, "K", 2, 0);
    // df_origin holds one row per table, and its first cell is the first column's head.
    EXPECT_EQ(to_text(res.df_origin.at(0, 0)), "K|b|c");
}

TEST(Render, KeywordsMatchTrimmedTextCellsExactly) {
    struct Case {
        const char* name;
        Cell cell;
        std::string key;
        bool found;
    } cases[] = {
        {"spaces around the cell", "  Date ", "Date", true},
        {"case differs", "date", "Date", false},
        {"a number never matches", 2024, "2024", false},
        {"tilde stands for a bar", "A|B", "A~B", true},
        {"second entry", "No", "Date|No", true},
        {"part of a cell", "Date of sale", "Date", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The keyword candidate sits in row 1 under a row of other text, with no head rows above
        // or below, so each case yields one table or none.
        RenderResult res = render_one(make_sheet({{"x", "y"}, {c.cell, "h"}, {"1", "2"}}), c.key, 0, 0);
        EXPECT_EQ(res.tables, c.found ? 1u : 0u);
        // A sheet without a match yields no table and is listed once as missing the keyword.
        EXPECT_EQ(res.sheets_missing_keyword.size(), c.found ? 0u : 1u);
    }
}

TEST(Render, LeavesTheLoadedSheetsAloneAndHandsBackTrimmedCopies) {
    const Frame sheet = make_sheet({{" Date ", "  Amount"}, {" 5 ", "x "}});
    RenderResult res = render_one(sheet, "Date", 0, 0);
    // The loaded frame keeps its spaces; only res.trimmed and the catalogue see trimmed text.
    EXPECT_EQ(sheet.at(0, 0).as_text(), " Date ");
    EXPECT_EQ(sheet.at(1, 1).as_text(), "x ");
    ASSERT_EQ(res.trimmed.size(), 1u);
    EXPECT_EQ(res.trimmed[0].sheet, "S");
    EXPECT_EQ(row_texts(res.trimmed[0].frame, 1), (std::vector<std::string>{"5", "x"}));
    EXPECT_EQ(to_text(res.df_origin.at(0, 1)), "Amount");
}

// In a.xlsx, S1 has two keyword rows and yields two tables, while S2 has none. b.xlsx/S1 is left
// out through sheets_exl_files, which maps a sheet name to the files it is skipped in, and Skip is
// not among the chosen sheets. c.csv/c yields one table with an empty body.
TEST(Render, CountersMissingSheetsAndSelection) {
    DatasetAll files{
        {"a.xlsx", {{"S1", make_sheet({{"K", "v"}, {1, 2}, {"K", "w"}, {3, 4}})}, {"S2", make_sheet({{"none"}})}}},
        {"b.xlsx", {{"S1", make_sheet({{"K", "v"}, {5, 6}})}, {"Skip", make_sheet({{"K"}, {7}})}}},
        {"c.csv", {{"c", make_sheet({{"K", "v"}})}}},
    };
    RenderRequest request;
    request.key = "K";
    request.sheets = {"S1", "S2", "c"};
    request.sheets_exl_files = {{"S1", {"b.xlsx"}}};
    RenderResult res = render(files, request);
    EXPECT_EQ(res.files, 3u);   // b.xlsx counts although all its sheets are left out
    EXPECT_EQ(res.sheets, 3u);  // a/S1, a/S2, c/c
    EXPECT_EQ(res.tables, 3u);
    ASSERT_EQ(res.sheets_missing_keyword.size(), 1u);
    EXPECT_EQ(res.sheets_missing_keyword[0], std::make_pair(std::string("a.xlsx"), std::string("S2")));
    ASSERT_EQ(res.dataset_new.size(), 3u);
    // A file whose sheets are all left out keeps its place with no sheets, and a chosen sheet
    // without the keyword keeps its place with no tables.
    EXPECT_TRUE(res.dataset_new[1].sheets.empty());
    ASSERT_EQ(res.dataset_new[0].sheets.size(), 2u);
    EXPECT_TRUE(res.dataset_new[0].sheets[1].tables.empty());
    // Catalogue rows are labelled by file, sheet and table number joined with bars.
    EXPECT_EQ(label_texts(res.df_origin.index()),
              (std::vector<std::string>{"a.xlsx|S1|1", "a.xlsx|S1|2", "c.csv|c|1"}));
}

// a.xlsx has the heads Date, Amount, Amount and b.xlsx has Date, Note; each table has one head
// row.
TEST(Render, CatalogueMaskAndListsFollowTheTables) {
    DatasetAll files{
        {"a.xlsx", {{"S", make_sheet({{"Date", "Amount", "Amount"}, {1, 2, 3}})}}},
        {"b.xlsx", {{"S", make_sheet({{"Date", "Note"}, {4, "n"}})}}},
    };
    RenderRequest request;
    request.key = "Date";
    RenderResult res = render(files, request);
    // The catalogue is as wide as the widest table, and the shorter row of b.xlsx is padded with
    // empty text.
    ASSERT_EQ(res.df_origin.cols(), 3u);
    EXPECT_EQ(row_texts(res.df_origin, 1), (std::vector<std::string>{"Date", "Note", ""}));
    // The mask renames a repeated head with a numbered suffix, so the second Amount becomes
    // Amount_1.
    EXPECT_EQ(row_texts(res.df_mask, 0), (std::vector<std::string>{"Date", "Amount", "Amount_1"}));
    EXPECT_EQ(res.df_mask.index(), res.df_origin.index());
    EXPECT_EQ(res.total_level, 1u);
    // Date, which appears in both tables, lands in shared_head; the other heads of the mask land
    // in other_head.
    EXPECT_EQ(res.shared_head, (HeaderMap{{"Date", false}}));
    EXPECT_EQ(res.other_head, (HeaderMap{{"Amount", false}, {"Amount_1", false}, {"Note", false}}));
}

TEST(Render, NoTableGivesAnEmptyCatalogueAndLevelOne) {
    RenderResult res = render_one(make_sheet({{"a", "b"}}), "K", 1, 1);
    EXPECT_EQ(res.df_origin.rows(), 0u);
    EXPECT_EQ(res.df_mask.rows(), 0u);
    EXPECT_EQ(res.total_level, 1u);
    EXPECT_TRUE(res.shared_head.empty());
    EXPECT_TRUE(res.other_head.empty());
}

// Progress follows request.files, not the dataset, so both files are reported even though the
// dataset passed in is empty.
TEST(Render, ProgressReportsEachFileAndCanCancel) {
    DatasetAll files{{"a.xlsx", {}}, {"b.xlsx", {}}};
    RenderRequest request;
    request.key = "K";
    request.files = {"a.xlsx", "b.xlsx"};
    std::vector<std::string> seen;
    const DatasetAll none;
    // The callback gets the file, its 1-based position and the total, and returns true to go on.
    render_tables(request, none, [&](const std::string& f, int n, int total) {
        seen.push_back(f + " " + std::to_string(n) + "/" + std::to_string(total));
        return true;
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"a.xlsx 1/2", "b.xlsx 2/2"}));
    // A callback that returns false ends the render with Cancelled.
    EXPECT_THROW(render_tables(request, none, [](const std::string&, int, int) { return false; }), Cancelled);
}

TEST(CutTable, ReadsTheLoadedSheetAsIfTrimmed) {
    // White space alone is empty: column 1 is dropped, column 2 is unnamed.
    Frame sheet = make_sheet({{" K ", "  ", "\t"}, {" v ", " ", "w "}});
    CutTable t = cut_table(sheet, 0, 2, 1);
    EXPECT_EQ(t.headers, (std::vector<std::string>{"K", "Unnamed"}));
    EXPECT_EQ(row_texts(t.body, 0), (std::vector<std::string>{"v", "w"}));
    // The keyword search also trims, so " K " matches the key K in row 0.
    EXPECT_EQ(find_keyword_rows(sheet, {"K"}), (std::vector<std::size_t>{0}));
}
