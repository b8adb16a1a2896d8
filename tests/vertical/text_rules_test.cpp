// Keyword entries, cell trimming and table starts.
#include <gtest/gtest.h>

#include "dodedir/vertical/keywords.h"
#include "dodedir/vertical/table_split.h"
#include "dodedir/vertical/white_space.h"

using namespace dodedir::vertical;

TEST(KeywordEntries, SplitAtBarsDropEmptyPiecesAndTurnTildesIntoBars) {
    struct Case {
        std::string key;
        std::vector<std::string> entries;
    } cases[] = {
        {"Date|Item~No", {"Date", "Item|No"}},
        {"||Date||", {"Date"}},
        {"", {}},
        {"a~b~c", {"a|b|c"}},
        {"Name | Date", {"Name ", " Date"}},  // entries are not trimmed
    };
    for (const auto& c : cases) EXPECT_EQ(keyword_entries(c.key), c.entries) << c.key;
}

TEST(WhiteSpace, TrimsUnicodeWhiteSpaceAndTheInformationSeparators) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"  Date \t\r\n", "Date"},
        {"\xC2\xA0x\xE3\x80\x80", "x"},               // no-break space, ideographic space
        {"\x1C" "A B" "\x1F", "A B"},                 // separators count, inner space stays
        {"\xE2\x80\x8B" "A", "\xE2\x80\x8B" "A"},     // zero-width space is not white space
        {"\xE2\x80\xAF" "A\xE2\x80\xA8", "A"},        // narrow no-break space, line separator
        {"\xC2\x85" "x\xC2\x85", "x"},                // next line
        {"   ", ""},
        {"\xFF ", "\xFF"},                            // a stray byte is kept as it is
        {" \xE3\x80", "\xE3\x80"},                    // a cut sequence is not mistaken for space
        {"Date", "Date"},                             // plain ends: nothing to trim
        {"A\xC2\xA0", "A"},                           // one plain end is not enough
        {"\xE3\x80\x80" "A", "A"},
        {"A\t", "A"},
    };
    for (const auto& c : cases) EXPECT_EQ(trim_white_space(c.in), c.out) << c.in;
}

TEST(TableStarts, StartUpperRowsAboveEachKeywordRowClampedAndUnique) {
    struct Case {
        std::vector<std::size_t> keyword_rows;
        std::size_t upper;
        std::vector<std::size_t> starts;
    } cases[] = {
        {{5, 20}, 1, {4, 19}},
        {{5, 6}, 1, {4, 5}},
        {{0}, 2, {0}},
        {{1, 2}, 2, {0}},      // both clamp to row 0: one table
        {{3, 3 + 0}, 0, {3}},  // a repeated start is dropped
        {{}, 1, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(table_starts(c.keyword_rows, c.upper), c.starts);
}

TEST(HeadGaps, FillDownThenRightThenUp) {
    struct Case {
        std::vector<std::vector<std::string>> head, filled;
    } cases[] = {
        // The worked example: Region, -, Sales, - over -, City, Q1, Q2.
        {{{"Region", "", "Sales", ""}, {"", "City", "Q1", "Q2"}},
         {{"Region", "Region", "Sales", "Sales"}, {"Region", "City", "Q1", "Q2"}}},
        // Down before right: the gap under "a" takes "a", not the "b" to its left.
        {{{"b", "a"}, {"", ""}}, {{"b", "a"}, {"b", "a"}}},
        // Up last: a column empty above its first value takes it from below.
        {{{"", ""}, {"x", "y"}}, {{"x", "y"}, {"x", "y"}}},
        // Right before up: the top-right gap takes its left neighbour.
        {{{"t", ""}, {"u", "v"}}, {{"t", "t"}, {"u", "v"}}},
    };
    for (auto& c : cases) {
        fill_head_gaps(c.head);
        EXPECT_EQ(c.head, c.filled);
    }
}
