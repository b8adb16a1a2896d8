// The catalogue, mask, switch and header list operations.
#include <gtest/gtest.h>

#include "dodedir/vertical/header_catalogue.h"
#include "sheet_fixture.h"

using namespace dodedir;
using namespace dodedir::vertical;
using namespace dodedir::vertical::testing;

namespace {

// A mask of one row per entry: the address and its header strings.
Frame mask_of(const std::vector<TableHeaders>& tables) { return make_catalogue(tables); }

// Gathers a list's names, failing for any flag that is already set.
std::set<std::string> names(const HeaderMap& m) {
    std::set<std::string> out;
    for (const auto& [k, v] : m) {
        EXPECT_FALSE(v) << k;  // a fresh list has every flag off
        out.insert(k);
    }
    return out;
}

}  // namespace

// The header is split on "|" and its last k parts kept; k past the count returns the whole string,
// and empty parts count, so "a||c" at 2 gives "|c".
TEST(LastLevels, TakesTrailingPartsOrTheWholeString) {
    struct Case {
        std::string header;
        std::size_t k;
        std::string out;
    } cases[] = {
        {"Sales|Q1", 1, "Q1"}, {"Sales|Q1", 2, "Sales|Q1"}, {"Sales|Q1", 5, "Sales|Q1"},
        {"a|b|c", 2, "b|c"},   {"plain", 1, "plain"},       {"a||c", 2, "|c"},
    };
    for (const auto& c : cases) EXPECT_EQ(last_levels(c.header, c.k), c.out) << c.header << " " << c.k;
}

// Within one row the n-th repeat of a header gets "_n" on every level, so a second "A|x" becomes
// "A_1|x_1"; empty cells stay as they are, and an existing "A_1" stays even when the suffix makes
// a duplicate.
TEST(AddSuffix, RepeatsOfARowGetNumberedOnEveryLevel) {
    struct Case {
        std::vector<std::string> row, out;
    } cases[] = {
        {{"Date", "Date", "Date"}, {"Date", "Date_1", "Date_2"}},
        {{"A|x", "A|x"}, {"A|x", "A_1|x_1"}},
        {{"A", "A", "A_1"}, {"A", "A_1", "A_1"}},  // results are not checked again
        {{"Amount|USD", "B", "Amount|USD", "Amount|USD"}, {"Amount|USD", "B", "Amount_1|USD_1", "Amount_2|USD_2"}},
        {{"x", "", ""}, {"x", "", ""}},  // empty cells stay empty
    };
    for (const auto& c : cases) {
        Frame out = add_suffix(mask_of({{"f|s|1", c.row}}));
        EXPECT_EQ(row_texts(out, 0), c.out);
    }
}

// Repeats are counted per row, so "A" in row 0 does not suffix row 1's first "A"; row labels are
// copied and the input frame keeps its cells.
TEST(AddSuffix, RowsAreHandledApartAndLabelsKept) {
    Frame cat = mask_of({{"f|s|1", {"A", "B"}}, {"f|s|2", {"A", "A"}}});
    Frame out = add_suffix(cat);
    EXPECT_EQ(row_texts(out, 0), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(row_texts(out, 1), (std::vector<std::string>{"A", "A_1"}));
    EXPECT_EQ(out.index(), cat.index());
    EXPECT_EQ(to_text(cat.at(1, 1)), "A");  // the catalogue is not changed
}

// Names are headers cut to the given level; shared names occur in every table, other names in
// some; with no tables both lists are empty.
TEST(HeaderList, SharedAndOtherNames) {
    struct Case {
        const char* name;
        std::vector<TableHeaders> tables;
        std::size_t level;
        std::set<std::string> shared, other;
    } cases[] = {
        {"one table: all shared", {{"f|s|1", {"a", "b"}}}, 1, {"a", "b"}, {}},
        {"two tables", {{"f|s|1", {"a", "b"}}, {"f|s|2", {"b", "c"}}}, 1, {"b"}, {"a", "c"}},
        {"level 1 folds years", {{"f|s|1", {"2023|Sales", "2024|Sales"}}}, 1, {"Sales"}, {}},
        {"level 2 keeps them", {{"f|s|1", {"2023|Sales", "2024|Sales"}}, {"f|s|2", {"2023|Sales"}}}, 2,
         {"2023|Sales"}, {"2024|Sales"}},
        {"no tables", {}, 1, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto [shared, other] = generate_header_list(mask_of(c.tables), c.level);
        EXPECT_EQ(names(shared), c.shared);
        EXPECT_EQ(names(other), c.other);
    }
}

// A header is dropped only when its level name is in a list with its flag off; names in neither
// list are kept, like "Unknown", or "2023|Sales" at level 2.
TEST(DropList, KeepsCheckedNamesAndNamesOfNeitherList) {
    const HeaderMap shared{{"Sales", true}, {"Date", false}};
    const HeaderMap other{{"Note", false}, {"Cost", true}};
    struct Case {
        std::vector<std::string> headers;
        std::size_t level;
        std::vector<std::string> drop;
    } cases[] = {
        {{"2023|Sales", "2024|Sales", "x|Date"}, 1, {"x|Date"}},
        {{"Note", "Cost", "Unknown"}, 1, {"Note"}},
        {{"Sales", "Sales"}, 1, {}},
        {{"2023|Sales"}, 2, {}},  // "2023|Sales" is in neither list at level 2
    };
    for (const auto& c : cases) EXPECT_EQ(generate_drop_list(c.headers, shared, other, c.level), c.drop);
}

// Settings rows whose label is in the mask and whose width matches are copied by position,
// whatever their column labels; unknown labels such as "t9" and rows of another width are ignored,
// and the input mask keeps its cells.
TEST(UpdateMask, CopiesKnownRowsPositionallyWhenWidthsMatch) {
    const Frame mask = make_table({"0", "1"}, {"t1", "t2"}, {{"a", "b"}, {"c", "d"}});
    struct Case {
        const char* name;
        Frame settings;
        std::vector<std::vector<std::string>> rows;
    } cases[] = {
        {"same width", make_table({"x", "y"}, {"t2", "t9"}, {{"C", "D"}, {"?", "?"}}), {{"a", "b"}, {"C", "D"}}},
        {"other width", make_table({"0", "1", "2"}, {"t1"}, {{"A", "B", "Z"}}), {{"a", "b"}, {"c", "d"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Frame out = update_df_mask(mask, c.settings);
        EXPECT_EQ(out.index(), mask.index());
        for (std::size_t r = 0; r < c.rows.size(); ++r) EXPECT_EQ(row_texts(out, r), c.rows[r]);
    }
    EXPECT_EQ(row_texts(mask, 1), (std::vector<std::string>{"c", "d"}));
}

// The toggle has one "include" column, true for every row; an update copies flags from settings
// rows with matching labels into a new frame, and the active mask keeps only rows still included.
TEST(MaskToggle, SettingsFlagsAndTheActiveMask) {
    const Frame mask = make_table({"0"}, {"t1", "t2", "t3"}, {{"a"}, {"b"}, {"c"}});
    const Frame toggle = make_mask_toggle(mask);
    ASSERT_EQ(label_texts(toggle.columns()), (std::vector<std::string>{"include"}));
    for (std::size_t r = 0; r < 3; ++r) EXPECT_TRUE(toggle.at(r, 0).as_boolean());

    Frame settings({Label(INCLUDE_COLUMN)}, {Label("t2"), Label("t9")});
    settings.at(0, 0) = CellValue::boolean(false);
    settings.at(1, 0) = CellValue::boolean(false);
    Frame updated = update_df_mask_toggle(toggle, settings);
    EXPECT_EQ(row_texts(updated, 0)[0], "True");
    EXPECT_EQ(row_texts(updated, 1)[0], "False");
    EXPECT_EQ(updated.rows(), 3u);
    EXPECT_TRUE(toggle.at(1, 0).as_boolean());  // the input is not changed

    Frame active = active_mask(mask, updated);
    EXPECT_EQ(label_texts(active.index()), (std::vector<std::string>{"t1", "t3"}));
}

// The counts are distinct files, file and sheet pairs, and tables; the file is the first part and
// the table number the last, so a sheet name may hold "|", as "a|b" does.
TEST(Summary, CountsFilesSheetsAndTables) {
    struct Case {
        std::vector<std::string> addresses;
        std::array<std::size_t, 3> summary;
    } cases[] = {
        {{"f.xlsx|S1|1", "f.xlsx|S1|2", "f.xlsx|S2|1", "g.csv|g|1"}, {2, 3, 4}},
        {{"f.xlsx|a|b|1", "f.xlsx|a|b|2", "f.xlsx|a|1"}, {1, 2, 3}},  // a sheet named a|b
        {{}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        std::vector<TableHeaders> tables;
        for (const auto& a : c.addresses) tables.push_back({a, {"h"}});
        EXPECT_EQ(generate_summary(mask_of(tables)), c.summary);
    }
}

// Each cell that differs maps its origin text to its mask text; empty origin cells are skipped,
// and later cells overwrite earlier ones, so "A" maps to "A_1" in row 0 but to "X" once row 1 is
// read.
TEST(MappingStat, MapsChangedCellsAndLaterCellsWin) {
    const Frame origin = make_table({"0", "1", "2"}, {"t1", "t2"}, {{"A", "A", "B"}, {"A", "C", ""}});
    const Frame mask = make_table({"0", "1", "2"}, {"t1", "t2"}, {{"A", "A_1", "B"}, {"X", "C", "Z"}});
    const std::map<std::string, std::string> expected{{"A", "X"}};
    EXPECT_EQ(generate_mapping_stat(origin, mask), expected);
    const std::map<std::string, std::string> suffixed{{"A", "A_1"}};
    EXPECT_EQ(generate_mapping_stat(origin.slice_rows(0, 1), mask.slice_rows(0, 1)), suffixed);
}
