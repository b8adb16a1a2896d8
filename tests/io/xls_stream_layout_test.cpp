// How the workbook stream lies in the file and what a sheet says of its own
// extent change nothing in what is read: a stream whose sectors are out of
// order reads like one stored in order, and a DIMENSION record that is exact,
// too small, too large, absurd or damaged gives the same cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "binary_builders.h"
#include "cell_print.h"
#include "dodedir/io/workbook.h"

namespace {

using namespace testbin;
using dodedir::CellValue;
using dodedir::io::SheetValues;

std::vector<SheetValues> read_bytes(const std::string& bytes) {
    TempDir dir;
    return dodedir::io::read_xls(dir.file("book.xls", bytes), {});
}

void expect_same(const std::vector<SheetValues>& got, const std::vector<SheetValues>& want, const std::string& name) {
    ASSERT_EQ(got.size(), want.size()) << name;
    for (std::size_t s = 0; s < want.size(); ++s) {
        EXPECT_EQ(got[s].name, want[s].name) << name;
        const auto &g = got[s].frame, &w = want[s].frame;
        ASSERT_EQ(g.rows(), w.rows()) << name;
        ASSERT_EQ(g.cols(), w.cols()) << name;
        for (std::size_t r = 0; r < w.rows(); ++r)
            for (std::size_t c = 0; c < w.cols(); ++c) EXPECT_EQ(g.at(r, c), w.at(r, c)) << name << " " << r << "," << c;
    }
}

// rows x 3 numbers, cell (r, c) holding r * 10 + c.
std::string number_rows(std::uint16_t rows) {
    std::string out;
    for (std::uint16_t r = 0; r < rows; ++r)
        for (std::uint16_t c = 0; c < 3; ++c) out += number_rec(r, c, r * 10.0 + c);
    return out;
}

std::string dimension(std::uint32_t end_row, std::uint16_t end_col) {
    return biff(0x0200, u32(0) + u32(end_row) + u16(0) + u16(end_col) + u16(0));
}

TEST(XlsStreamLayout, SectorsOutOfOrderReadLikeSectorsInOrder) {
    const std::string stream = workbook_stream("", {{"A", number_rows(120)}, {"B", number_rows(40)}});
    const auto layout = compound_file({{"Workbook", stream}});
    const std::vector<SheetValues> in_order = read_bytes(layout.bytes);
    ASSERT_EQ(in_order.size(), 2u);
    ASSERT_EQ(in_order[0].frame.rows(), 120u);
    EXPECT_EQ(in_order[0].frame.at(119, 2), CellValue::integer(1192));
    EXPECT_EQ(in_order[1].frame.at(39, 1), CellValue::integer(391));

    // Swap the second and third sectors of the stream, in the file and in the FAT.
    const std::uint32_t s = layout.first_sector[0];
    ASSERT_GT(stream.size(), 512u * 4);
    std::string bytes = layout.bytes;
    const std::size_t a = 512 * (std::size_t(s) + 2), b = 512 * (std::size_t(s) + 3);
    const std::string second = bytes.substr(a, 512);
    bytes.replace(a, 512, bytes.substr(b, 512));
    bytes.replace(b, 512, second);
    const std::size_t fat = 512 * (std::size_t(layout.fat_sector) + 1);
    bytes.replace(fat + 4 * s, 4, u32(s + 2));
    bytes.replace(fat + 4 * (s + 2), 4, u32(s + 1));
    bytes.replace(fat + 4 * (s + 1), 4, u32(s + 3));
    ASSERT_NE(bytes, layout.bytes);
    expect_same(read_bytes(bytes), in_order, "sectors swapped");
}

TEST(XlsStreamLayout, WhatASheetSaysOfItsExtentChangesNothing) {
    const std::string cells = number_rows(30) + number_rec(45, 6, 7.5) +
                              biff(0x0201, u16(60) + u16(9) + u16(0));  // formatted blank beyond the values
    const auto plain = read_bytes(xls_file("", {{"S", cells}}));
    ASSERT_EQ(plain.size(), 1u);
    ASSERT_EQ(plain[0].frame.rows(), 46u);
    ASSERT_EQ(plain[0].frame.cols(), 7u);
    EXPECT_EQ(plain[0].frame.at(45, 6), CellValue::real(7.5));
    EXPECT_EQ(plain[0].frame.at(29, 2), CellValue::integer(292));
    EXPECT_EQ(plain[0].frame.at(40, 4), CellValue::text(""));
    struct Case {
        const char* name;
        std::string head;
    };
    const Case cases[] = {
        {"exact", dimension(46, 7)},
        {"too few rows and columns", dimension(10, 2)},
        {"reaching the formatted blank", dimension(61, 10)},
        {"the whole sheet", dimension(65536, 256)},
        {"columns beyond the last", dimension(46, 0xFFFF)},
        {"cut short", biff(0x0200, u32(0) + u32(46))},
    };
    for (const Case& c : cases) expect_same(read_bytes(xls_file("", {{"S", c.head + cells}})), plain, c.name);
}

}  // namespace
