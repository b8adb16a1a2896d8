// The sheet grid that writes cells straight into the frame's array, checked
// against CellGrid (a list of entries placed at the end) on the same cells,
// whatever extent it was told to expect beforehand.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <vector>

#include "binary/cell_grid.h"
#include "binary/dense_grid.h"
#include "cell_print.h"

namespace {

using dodedir::CellValue;
using dodedir::Frame;
using dodedir::io::binary::CellGrid;
using dodedir::io::binary::DenseGrid;

// One cell to write, given by 0-based row and column.
struct Put {
    std::uint32_t row, col;
    CellValue value;
};

// The shapes are compared with ASSERT first, because the cell loop indexes want and would go out
// of range if they differ.
void expect_same(const Frame& got, const Frame& want, const char* name) {
    ASSERT_EQ(got.rows(), want.rows()) << name;
    ASSERT_EQ(got.cols(), want.cols()) << name;
    EXPECT_EQ(got.columns(), want.columns()) << name;
    EXPECT_EQ(got.index(), want.index()) << name;
    for (std::size_t r = 0; r < want.rows(); ++r)
        for (std::size_t c = 0; c < want.cols(); ++c) EXPECT_EQ(got.at(r, c), want.at(r, c)) << name << " at " << r << "," << c;
}

// Each case feeds the same puts, in the same order, to CellGrid and to DenseGrid. DenseGrid
// optionally gets a size hint first, through reserve. The hint may be exact, too small (the grid
// must grow), too large (the result must not keep the extra size) or absent; the counts and the
// built frame must match the entry list every time.
TEST(DenseGrid, SameFrameAsTheEntryListWhateverTheExtentItExpected) {
    const CellValue one = CellValue::integer(1), two = CellValue::real(2.5), word = CellValue::text("w"),
                    blank = CellValue::text(""), gone = CellValue::missing();
    const std::vector<Put> row_by_row = {{0, 0, one}, {0, 1, word}, {1, 0, two}, {1, 2, one}, {2, 1, gone}};
    const std::vector<Put> late_wide = {{0, 0, one}, {300, 0, two}, {300, 200, word}, {5, 7, one}};
    const std::vector<Put> blank_corner = {{1, 1, one}, {900, 250, blank}, {2, 0, blank}};
    const std::vector<Put> overwritten = {{0, 0, one}, {0, 0, word}, {3, 3, two}, {3, 3, blank}, {1, 1, one}};
    const std::vector<Put> only_blanks = {{4, 4, blank}, {0, 0, blank}};
    struct Case {
        const char* name;
        const std::vector<Put>* puts;
        std::optional<std::pair<std::size_t, std::size_t>> expected;  // rows, cols told beforehand
    };
    const Case cases[] = {
        {"row by row, nothing expected", &row_by_row, std::nullopt},
        {"row by row, exact extent", &row_by_row, std::pair<std::size_t, std::size_t>{3, 3}},
        {"row by row, too small", &row_by_row, std::pair<std::size_t, std::size_t>{1, 1}},
        {"row by row, too large", &row_by_row, std::pair<std::size_t, std::size_t>{50, 40}},
        {"late wide cell, nothing expected", &late_wide, std::nullopt},
        {"late wide cell, narrow extent", &late_wide, std::pair<std::size_t, std::size_t>{400, 2}},
        {"blank at the far corner", &blank_corner, std::nullopt},
        {"blank at the far corner, inside the extent", &blank_corner, std::pair<std::size_t, std::size_t>{1000, 256}},
        {"overwritten cells", &overwritten, std::pair<std::size_t, std::size_t>{4, 4}},
        {"only blanks", &only_blanks, std::pair<std::size_t, std::size_t>{5, 5}},
        {"only blanks, nothing expected", &only_blanks, std::nullopt},
    };
    auto pool = std::make_shared<dodedir::StringPool>();
    for (const Case& c : cases) {
        CellGrid list;
        // The limit of 2^24 = 16,777,216 cells is far above the largest hinted grid, 1000 × 256 =
        // 256,000, so no case here reaches it.
        DenseGrid dense(std::size_t(1) << 24);
        if (c.expected) dense.reserve(c.expected->first, c.expected->second);
        for (const Put& p : *c.puts) {
            list.put(p.row, p.col, p.value);
            dense.put(p.row, p.col, p.value);
        }
        EXPECT_EQ(dense.rows_needed(), list.rows_needed()) << c.name;
        EXPECT_EQ(dense.cols_needed(), list.cols_needed()) << c.name;
        // build is called on an rvalue, so dense is not used after this. The entry list's build
        // takes the same limit.
        expect_same(std::move(dense).build(pool), list.build(pool, std::size_t(1) << 24), c.name);
    }
}

// The limit is 100 cells. A 1000 × 1000 hint is ignored without an error. A cell at (9, 9) needs
// 10 × 10 = 100 cells, which fits. Row 10 or column 10 would need 110, which throws
// std::length_error. The empty-text cell far outside takes no room, and the unset cell (0, 0)
// reads as empty text.
TEST(DenseGrid, RefusesAGridLargerThanItsLimitButNotABlankBeyondIt) {
    DenseGrid grid(100);
    grid.reserve(1000, 1000);  // larger than the limit: not taken
    grid.put(9, 9, CellValue::integer(1));
    grid.put(5000, 200, CellValue::text(""));  // counts for nothing, needs no room
    EXPECT_THROW(grid.put(10, 0, CellValue::integer(2)), std::length_error);
    EXPECT_THROW(grid.put(0, 10, CellValue::boolean(true)), std::length_error);
    const Frame f = std::move(grid).build(nullptr);
    EXPECT_EQ(f.rows(), 10u);
    EXPECT_EQ(f.cols(), 10u);
    EXPECT_EQ(f.at(9, 9), CellValue::integer(1));
    EXPECT_EQ(f.at(0, 0), CellValue::text(""));
}

}  // namespace
