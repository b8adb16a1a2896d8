// The .xlsb reader on small packages written record by record.
#include <gtest/gtest.h>

#include <zip.h>

#include "binary_builders.h"
#include "dodedir/core/error.h"
#include "dodedir/io/workbook.h"

namespace {

using namespace testbin;
using dodedir::CellValue;
using dodedir::io::read_xlsb;
using dodedir::io::ReadOptions;

// A type 0 row record that starts row r for the cells after it. The thirteen zero bytes fill out
// the rest of its body.
std::string row(std::uint32_t r) { return b12(0, u32(r) + std::string(13, '\0')); }
// A full cell record: cell_head puts the column first, and the value bytes of the given type
// follow.
std::string cell(std::uint32_t type, std::uint32_t col, const std::string& value) { return b12(type, cell_head(col) + value); }
// A short cell record has a zero four-byte field and no column, so the reader places it one column
// past the previous cell of the row.
std::string short_cell(std::uint32_t type, const std::string& value) { return b12(type, u32(0) + value); }
// Wraps the cells between records 145 and 146. With an empty string, the sheet has no cells.
std::string sheet_data(const std::string& cells) { return b12(145, "") + cells + b12(146, ""); }

TEST(XlsbCells, EveryCellRecordGivesItsValue) {
    // Row 2's full cells take columns 0 to 4, and the short ones continue at 5 to 10, so the grid
    // is 3 by 11. The short blank of type 12 would fall at column 11 and adds nothing. Row 1 has
    // no record and, like the blank at (0, 0), reads as empty text.
    const std::string cells =
        row(0) + cell(1, 0, "") +                                      // blank: nothing
        cell(2, 1, u32((std::uint32_t(-12) << 2) | 2)) +             // RK integer
        cell(2, 2, u32((std::uint32_t(250) << 2) | 3)) +             // RK 2.50
        cell(3, 3, u8(0x2A)) +                                         // #N/A
        cell(4, 4, u8(1)) +                                            // TRUE
        cell(5, 5, f64(45366.75)) +                                    // a date stays a serial
        cell(6, 6, wide(u"inline \u00e9")) +
        cell(7, 7, u32(1)) +                                           // shared string 1
        row(2) + cell(8, 0, wide(u"formula text") + u16(0) + u32(0)) +
        cell(9, 1, f64(44927.0)) +                                     // whole serial: an integer
        cell(10, 2, u8(0)) + cell(11, 3, u8(0x07)) +
        cell(62, 4, u8(1) + wide(u"rich \u4e2d") + u32(0)) +
        short_cell(16, f64(0.5)) +                                     // column 5 from the previous cell
        short_cell(13, u32((std::uint32_t(9) << 2) | 2)) +            // column 6
        short_cell(17, wide(u"short")) + short_cell(18, u32(0)) +      // columns 7 and 8
        short_cell(15, u8(0)) + short_cell(14, u8(0x17)) + short_cell(12, "");
    TempDir dir;
    // The shared strings are "zero" and "one ü". The type 7 cell's index 1 and the short type 18
    // cell's index 0 pick them.
    const std::string path = xlsb_file(dir, "cells.xlsb", {{u"Data", sheet_data(cells)}}, {u"zero", u"one \u00fc"});
    const auto sheets = read_xlsb(path, {});
    ASSERT_EQ(sheets.size(), 1u);
    const auto& f = sheets[0].frame;
    EXPECT_EQ(sheets[0].name, "Data");
    ASSERT_EQ(f.rows(), 3u);
    ASSERT_EQ(f.cols(), 11u);
    EXPECT_EQ(f.at(0, 0), CellValue::text(""));
    EXPECT_EQ(f.at(0, 1), CellValue::integer(-12));
    EXPECT_EQ(f.at(0, 2), CellValue::real(2.5));
    EXPECT_TRUE(f.at(0, 3).is_missing());
    EXPECT_EQ(f.at(0, 4), CellValue::boolean(true));
    // No date conversion happens here: 45366.75 stays real, and the formula number 44927.0, being
    // whole, becomes the integer 44927.
    EXPECT_EQ(f.at(0, 5), CellValue::real(45366.75));
    EXPECT_EQ(f.at(0, 6), CellValue::text("inline é"));
    EXPECT_EQ(f.at(0, 7), CellValue::text("one ü"));
    EXPECT_EQ(f.at(1, 0), CellValue::text(""));
    EXPECT_EQ(f.at(2, 0), CellValue::text("formula text"));
    EXPECT_EQ(f.at(2, 1), CellValue::integer(44927));
    EXPECT_EQ(f.at(2, 2), CellValue::boolean(false));
    EXPECT_TRUE(f.at(2, 3).is_missing());
    EXPECT_EQ(f.at(2, 4), CellValue::text("rich 中"));
    EXPECT_EQ(f.at(2, 5), CellValue::real(0.5));
    EXPECT_EQ(f.at(2, 6), CellValue::integer(9));
    EXPECT_EQ(f.at(2, 7), CellValue::text("short"));
    EXPECT_EQ(f.at(2, 8), CellValue::text("zero"));
    EXPECT_EQ(f.at(2, 9), CellValue::boolean(false));
    EXPECT_TRUE(f.at(2, 10).is_missing());

    ReadOptions as_text;
    as_text.errors_as_text = true;
    // Reading again with errors_as_text turns the error codes 0x2A, 0x07 and 0x17 into "#N/A",
    // "#DIV/0!" and "#REF!".
    const auto g = read_xlsb(path, as_text)[0].frame;
    EXPECT_EQ(g.at(0, 3), CellValue::text("#N/A"));
    EXPECT_EQ(g.at(2, 3), CellValue::text("#DIV/0!"));
    EXPECT_EQ(g.at(2, 10), CellValue::text("#REF!"));
}

TEST(XlsbSheets, WorksheetsOnlyInWorkbookOrder) {
    TempDir dir;
    // The sheets are listed starting with Z, so the result follows workbook order, not name order.
    // The entry with the "chartsheet" field is left out.
    const std::string path = xlsb_file(dir, "order.xlsb",
                                       {{u"Z last first", sheet_data(row(1) + cell(5, 2, f64(1.25)))},
                                        {u"Chart", "", "chartsheet"},
                                        {u"空", sheet_data("")},
                                        {u"A", sheet_data(row(0) + cell(6, 0, wide(u"x")) + cell(6, 3, wide(u"")))}});
    const auto sheets = read_xlsb(path, {});
    ASSERT_EQ(sheets.size(), 3u);
    EXPECT_EQ(sheets[0].name, "Z last first");
    // The one number at row 1, column 2 gives 2 rows by 3 columns.
    EXPECT_EQ(sheets[0].frame.rows(), 2u);
    EXPECT_EQ(sheets[0].frame.cols(), 3u);
    EXPECT_EQ(sheets[1].name, "空");
    EXPECT_TRUE(sheets[1].frame.empty());
    EXPECT_EQ(sheets[2].name, "A");
    EXPECT_EQ(sheets[2].frame.cols(), 1u);  // the empty text at D1 does not count
}

TEST(XlsbRefused, DamagedPartsNameFileAndPlace) {
    struct Case {
        std::string records;
        const char* says;
    };
    // Row 1048576 is one past the last row index, and column 16384 one past the last column. Row
    // 1000000 with column 16000 stays within both but needs 1,000,001 by 16,001 cells, about
    // 1.6e10, and is refused as too large. The raw byte strings follow valid records, and each
    // must give its listed message.
    const Case cases[] = {
        {row(0) + cell(7, 1, u32(5)), "B1 refers to shared string 5"},
        {row(0) + cell(5, 0, u32(1)), "too short"},
        {row(0) + cell(5, 16384, f64(1)), "beyond the last column"},
        {row(1048576), "beyond the last row"},
        {row(0) + short_cell(16, f64(1)) + std::string("\x05\xFF\xFF\xFF\x7F", 5), "claims"},
        {row(0) + std::string("\x05\xFF\xFF\xFF\xFF\x01", 6), "impossible length"},
        {row(0) + std::string("\x85\x85", 2), "impossible type"},
        {row(0) + std::string("\x05", 1), "cut short"},
        {row(0) + cell(6, 0, u32(0x7FFFFFFF) + "ab"), "too short"},
        {row(1000000) + cell(5, 16000, f64(1)), "too large"},
    };
    // Each case writes its own package in its own TempDir. A read that succeeds is recorded as a
    // failure, and every error must carry the path and name sheet 'S'.
    for (const Case& c : cases) {
        TempDir dir;
        const std::string path = xlsb_file(dir, "bad.xlsb", {{u"S", c.records}}, {u"one"});
        try {
            read_xlsb(path, {});
            ADD_FAILURE() << "read without error: " << c.says;
        } catch (const dodedir::ReadError& e) {
            EXPECT_EQ(e.file(), path);
            EXPECT_NE(e.detail().find(c.says), std::string::npos) << e.detail();
            EXPECT_NE(e.detail().find("sheet 'S'"), std::string::npos) << e.detail();
        }
    }
}

TEST(XlsbRefused, PackageProblems) {
    TempDir dir;
    const std::string not_zip = dir.file("plain.xlsb", "just text");
    EXPECT_THROW(read_xlsb(not_zip, {}), dodedir::ReadError);
    // A sheet whose relationship is missing.
    try {
        // rId9 does not exist: build a workbook part by hand.
        const std::string wb = b12(156, u32(0) + u32(1) + wide(u"rId9") + wide(u"Lost"));
        // Builds a package with no sheets, then swaps in a workbook part whose only sheet refers
        // to rId9, which no relationship defines.
        TempDir d2;
        const std::string p = xlsb_file(d2, "lost.xlsb", {});
        int err = 0;
        // libzip edits the package in place, and ZIP_FL_OVERWRITE replaces the existing
        // xl/workbook.bin. The final 0 tells libzip not to free the buffer, so wb must outlive
        // zip_close, which writes the archive.
        zip_t* z = zip_open(p.c_str(), 0, &err);
        ASSERT_NE(z, nullptr);
        zip_file_add(z, "xl/workbook.bin", zip_source_buffer(z, wb.data(), wb.size(), 0), ZIP_FL_OVERWRITE);
        ASSERT_EQ(zip_close(z), 0);
        read_xlsb(p, {});
        ADD_FAILURE() << "a sheet without its relationship was read";
    } catch (const dodedir::ReadError& e) {
        EXPECT_NE(e.detail().find("no relationship 'rId9'"), std::string::npos) << e.detail();
    }
}

}  // namespace

namespace {

// A record 148 holding first and last rows and columns. The "exact" case (0, 2, 0, 2) covers a 3
// by 3 grid, so the bounds are zero-based and inclusive.
std::string dimension(std::uint32_t first_row, std::uint32_t last_row, std::uint32_t first_col, std::uint32_t last_col) {
    return b12(148, u32(first_row) + u32(last_row) + u32(first_col) + u32(last_col));
}

}  // namespace

TEST(XlsbSheets, DimensionRecordNeverChangesTheCells) {
    // Cells reaching C3, with an empty text at E2 that does not count.
    const std::string cells = sheet_data(row(0) + cell(5, 0, f64(1.5)) + row(1) + cell(6, 4, wide(u"")) +
                                         row(2) + cell(6, 2, wide(u"end")));
    struct Case {
        const char* what;
        std::string head;
    };
    // A range that is smaller or wider than the cells, one covering the whole sheet, one with a
    // last row of 0xFFFFFFFF, and a record of only eight bytes must all leave the grid as read
    // without the record.
    const Case cases[] = {
        {"exact", dimension(0, 2, 0, 2)},
        {"smaller than the cells", dimension(0, 0, 0, 0)},
        {"wider than the cells", dimension(0, 2, 0, 9)},
        {"more cells than the part could hold", dimension(0, 1048575, 0, 16383)},
        {"beyond the last row", dimension(0, 0xFFFFFFFF, 0, 2)},
        {"cut short", b12(148, u32(0) + u32(2))},
    };
    TempDir plain_dir;
    // The empty text at E2 does not widen the grid, so the plain read ends at C3 with 3 by 3.
    const auto plain = read_xlsb(xlsb_file(plain_dir, "plain.xlsb", {{u"S", cells}}), {})[0].frame;
    ASSERT_EQ(plain.rows(), 3u);
    ASSERT_EQ(plain.cols(), 3u);
    for (const Case& c : cases) {
        TempDir dir;
        const auto f = read_xlsb(xlsb_file(dir, "dim.xlsb", {{u"S", c.head + cells}}), {})[0].frame;
        ASSERT_EQ(f.rows(), plain.rows()) << c.what;
        ASSERT_EQ(f.cols(), plain.cols()) << c.what;
        for (std::size_t r = 0; r < f.rows(); ++r)
            for (std::size_t col = 0; col < f.cols(); ++col) EXPECT_EQ(f.at(r, col), plain.at(r, col)) << c.what;
    }
}
