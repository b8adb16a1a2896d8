// Double-entry statements: finding the two blocks in the header rows and
// stacking the right block under the left one.
#include <gtest/gtest.h>

#include "dodedir/horizontal/merge/double_entry.h"
#include "table_fixture.h"

using namespace dodedir;
using namespace dodedir::hmerge;
using namespace dodedir::hmerge::testing;
using detection::testing::make_values;

namespace {

using Texts = std::vector<std::vector<std::string>>;

std::vector<std::string> column_names(const Frame& f) {
    std::vector<std::string> out;
    for (const Label& l : f.columns()) out.push_back(label_text(l));
    return out;
}

// Column 3 repeats the heading of column 0 ("Item"), so the row splits into two blocks of three
// columns. The right block's rows follow the left block's rows, and the right block's all-null row
// next to "Land" adds no row: three left rows plus two right rows give five.
TEST(DoubleEntry, RepeatedLabelHeadingStacksTheRightBlock) {
    const auto grid = make_values({
        {"Item", "Closing", "Opening", "Item", "Closing", "Opening"},
        {"Cash", 10, 8, "Loans", 30, 20},
        {"Stock", 5, 4, "Equity", 15, 12},
        {"Land", 40, 40, nullptr, nullptr, nullptr},
    });
    // Headings are read from rows before header_row_end (1). Data comes from rows 1 up to
    // grid.rows.
    const std::optional<Frame> f = try_merge_double_entry(grid, 1, grid.rows);
    ASSERT_TRUE(f);
    // The merged frame keeps the left block's headings. The right block's "Item", "Closing",
    // "Opening" do not add columns.
    EXPECT_EQ(column_names(*f), (std::vector<std::string>{"Item", "Closing", "Opening"}));
    EXPECT_EQ(cell_texts(*f), (Texts{{"Cash", "10", "8"}, {"Stock", "5", "4"}, {"Land", "40", "40"},
                                     {"Loans", "30", "20"}, {"Equity", "15", "12"}}));
}

TEST(DoubleEntry, SharedValueHeadingsSplitTheRow) {
    const auto grid = make_values({
        {"Assets", "Line", "Closing", "Opening", "Liabilities and equity", "Line", "Closing", "Opening"},
        {"Cash", 1, 10, 8, "Loans", 20, 30, 20},
        {"Stock", 2, 5, 4, "Equity", 21, 15, 12},
    });
    // The first headings differ ("Assets" and "Liabilities and equity"), but the three headings
    // after each start match. So the split reports block starts 0 and 4 for row 0.
    ASSERT_EQ(shared_subheader_split(grid, 0), std::make_optional(std::make_pair(0, 4)));
    const std::optional<Frame> f = try_merge_double_entry(grid, 1, grid.rows);
    ASSERT_TRUE(f);
    // The label column is named by the left block's first heading, "Assets", not by the right
    // block's heading.
    EXPECT_EQ(column_names(*f), (std::vector<std::string>{"Assets", "Line", "Closing", "Opening"}));
    EXPECT_EQ(cell_texts(*f), (Texts{{"Cash", "1", "10", "8"}, {"Stock", "2", "5", "4"},
                                     {"Loans", "20", "30", "20"}, {"Equity", "21", "15", "12"}}));
}

TEST(DoubleEntry, LayoutsThatAreNotDoubleEntry) {
    struct Case {
        const char* name;
        detection::testing::Rows rows;
        int header_row_end;
    };
    // Each case must be rejected. "three headings" has an odd width that cannot hold two equal
    // blocks. "no header rows" has header_row_end 0, so no row is read as headings even though its
    // texts repeat. "plain statement" repeats nothing.
    const Case cases[] = {
        // the split search accepts k = 4 as a prefix, but the full blocks differ
        {"extra note column",
         {{"Assets", "Line", "Closing", "Opening", "Liabilities", "Line", "Closing", "Opening", "Note"},
          {"Cash", 1, 10, 8, "Loans", 20, 30, 20, "a"}},
         1},
        {"three headings", {{"Item", "Closing", "Item"}, {"Cash", 1, "Debt"}}, 1},
        {"no header rows", {{"Item", "Closing", "Item", "Closing"}, {"Cash", 1, "Debt", 2}}, 0},
        {"plain statement", {{"Account", "2022", "2023"}, {"Cash", 1, 2}}, 1},
    };
    for (const Case& c : cases) {
        const auto grid = make_values(c.rows);
        EXPECT_FALSE(try_merge_double_entry(grid, c.header_row_end, grid.rows)) << c.name;
    }
}

TEST(DoubleEntry, IsDoubleEntryComparesBlocksFullyOrAfterTheirFirstValue) {
    const auto grid = make_values({
        {"Item", "A", "B", "Item", "A", "B"},
        {"Assets", "A", "B", "Liabilities", "A", "B"},
        {"X", "A", nullptr, "X", "A", "B"},
        {"X", nullptr, nullptr, "X", nullptr, nullptr},
    });
    const std::vector<int> starts = {0, 3};
    // Row 0 is identical in both blocks. Row 1 differs only in its first value ("Assets" and
    // "Liabilities"), which the comparison may skip.
    EXPECT_TRUE(is_double_entry(grid, 0, starts, grid.rows));
    EXPECT_TRUE(is_double_entry(grid, 1, starts, grid.rows));
    // Row 2 has a null in the left block where the right block has "B", so the blocks differ after
    // the first value.
    EXPECT_FALSE(is_double_entry(grid, 2, starts, grid.rows));
    EXPECT_TRUE(is_double_entry(grid, 3, starts, grid.rows));  // one value each, equal
    // A single block start leaves nothing to compare, so the result is false.
    EXPECT_FALSE(is_double_entry(grid, 0, {0}, grid.rows));
}

TEST(DoubleEntry, MarkerRowAboveASecondHeaderRowAndUnnamedColumns) {
    const auto grid = make_values({
        {"Item", nullptr, "Opening", "Item", nullptr, "Opening"},
        {"", "2023", "2022", "", "2023", "2022"},
        {"Cash", 10, 8, "Loans", 30, 20},
    });
    const std::optional<Frame> f = try_merge_double_entry(grid, 2, grid.rows);
    ASSERT_TRUE(f);
    // the second header row reads as the first data row of each block
    EXPECT_EQ(column_names(*f), (std::vector<std::string>{"Item", "Col_1", "Opening"}));
    EXPECT_EQ(cell_texts(*f),
              (Texts{{"", "2023", "2022"}, {"Cash", "10", "8"}, {"", "2023", "2022"}, {"Loans", "30", "20"}}));
}

}  // namespace
