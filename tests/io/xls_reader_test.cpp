// The .xls reader on small workbooks written record by record.
#include <gtest/gtest.h>

#include "binary_builders.h"
#include "dodedir/core/error.h"
#include "dodedir/io/workbook.h"

namespace {

using namespace testbin;
using dodedir::CellValue;
using dodedir::ReadError;
using dodedir::io::read_xls;
using dodedir::io::ReadOptions;

// The SST record: counts, then the given string bodies.
std::string sst(const std::vector<std::string>& bodies) {
    // Both leading counts are set to the number of bodies, and the bodies follow back to back,
    // each already in xl_string form, so index i of a LABELSST cell picks bodies[i].
    std::string b = u32(std::uint32_t(bodies.size())) + u32(std::uint32_t(bodies.size()));
    for (const auto& s : bodies) b += s;
    return b;
}

// XF records: index 0 general, 1 the built-in date format 14, 2 a custom time format 164.
std::string date_styles() {
    // Each XF carries a zero font field, the given format number and sixteen zero bytes. An XF's
    // index is its position among the XF records, so the order of the three calls below fixes what
    // xf 0, 1 and 2 mean in the date cases.
    auto xf = [](std::uint16_t fmt) { return biff(0x00E0, u16(0) + u16(fmt) + std::string(16, '\0')); };
    // The format record that defines 164 as "hh:mm" comes before the XF that uses it. Format 14 is
    // built in and needs no such record.
    return biff(0x041E, u16(164) + xl_string("hh:mm")) + xf(0) + xf(14) + xf(164);
}

// The file lives in a TempDir that exists only for this call, so each read gets its own file.
std::vector<dodedir::io::SheetValues> read_bytes(const std::string& bytes, const ReadOptions& opts = {}) {
    TempDir dir;
    return read_xls(dir.file("book.xls", bytes), opts);
}

// Gives the ReadError's detail after checking that it carries the path. It gives "no error" when
// the read succeeds, which the last check of DamagedRecordsNameThePlace expects from an intact
// file.
std::string error_of(const std::string& bytes) {
    TempDir dir;
    const std::string path = dir.file("bad.xls", bytes);
    try {
        read_xls(path, {});
    } catch (const ReadError& e) {
        EXPECT_EQ(e.file(), path);
        return e.detail();
    }
    return "no error";
}

TEST(XlsCells, EveryValueRecordGivesItsCell) {
    // The low two bits of an RK say how to read the upper 30. With 2, they are a signed integer.
    // With 3, that integer is also divided by 100, so 1234 gives 12.34 and 500 gives 5.00, which
    // the reader returns as the integer 5.
    const std::string rk_int = u32((std::uint32_t(-7) << 2) | 2);       // -7 as an integer RK
    const std::string rk_x100 = u32((std::uint32_t(1234) << 2) | 3);    // 12.34
    const std::string rk_whole_x100 = u32((std::uint32_t(500) << 2) | 3);  // 5.00 -> 5
    // The values reach row 2 and column 3, so the grid is 3 by 4. The BLANK at row 5, column 9 and
    // the MULBLANK at row 6 add no cells. (0, 3) has no record and is filled with empty text, and
    // the whole double 3.0 comes back as an integer.
    std::string cells =
        number_rec(0, 0, 2.5) + number_rec(0, 1, 3.0) +
        biff(0x027E, u16(0) + u16(2) + u16(0) + rk_int) +
        biff(0x00BD, u16(1) + u16(0) + u16(0) + rk_x100 + u16(0) + rk_whole_x100 + u16(2)) +
        biff(0x0205, u16(1) + u16(2) + u16(0) + u8(1) + u8(0)) +   // TRUE
        biff(0x0205, u16(1) + u16(3) + u16(0) + u8(0x07) + u8(1)) + // #DIV/0!
        biff(0x0204, u16(2) + u16(0) + u16(0) + xl_wide_string(u"\u4e2d\u6587")) +
        labelsst_rec(2, 1, 1) +
        biff(0x0201, u16(5) + u16(9) + u16(0)) +                    // BLANK far away: ignored
        biff(0x00BE, u16(6) + u16(0) + u16(0) + u16(0) + u16(1));   // MULBLANK: ignored
    // The SST holds "zero" and "one", so the LABELSST index 1 at (2, 1) reads "one".
    const auto sheets = read_bytes(xls_file(biff(0x00FC, sst({xl_string("zero"), xl_string("one")})), {{"S", cells}}));
    ASSERT_EQ(sheets.size(), 1u);
    const auto& f = sheets[0].frame;
    ASSERT_EQ(f.rows(), 3u);
    ASSERT_EQ(f.cols(), 4u);
    EXPECT_EQ(f.at(0, 0), CellValue::real(2.5));
    EXPECT_EQ(f.at(0, 1), CellValue::integer(3));
    EXPECT_EQ(f.at(0, 2), CellValue::integer(-7));
    EXPECT_EQ(f.at(0, 3), CellValue::text(""));
    EXPECT_EQ(f.at(1, 0), CellValue::real(12.34));
    EXPECT_EQ(f.at(1, 1), CellValue::integer(5));
    EXPECT_EQ(f.at(1, 2), CellValue::boolean(true));
    // An error cell reads as missing unless errors_as_text is set; the second read below checks
    // that case.
    EXPECT_TRUE(f.at(1, 3).is_missing());
    EXPECT_EQ(f.at(2, 0), CellValue::text("中文"));
    EXPECT_EQ(f.at(2, 1), CellValue::text("one"));

    ReadOptions as_text;
    as_text.errors_as_text = true;
    // The same bytes are read again with errors_as_text, and the error at (1, 3) comes back as its
    // text instead of missing.
    EXPECT_EQ(read_bytes(xls_file(biff(0x00FC, sst({xl_string("zero"), xl_string("one")})), {{"S", cells}}), as_text)[0]
                  .frame.at(1, 3),
              CellValue::text("#DIV/0!"));
}

// The record carries value8 as the cached result, then zeroed fields, a length of 3 and a
// three-byte expression. Only the cached result reaches the grid.
std::string formula(std::uint16_t row, std::uint16_t col, std::string value8) {
    return biff(0x0006, u16(row) + u16(col) + u16(0) + value8 + u16(0) + u32(0) + u16(3) + std::string("\x1e\x01\x00", 3));
}
// These eight result bytes are not a double: the kind is in the first byte, v in the third, and
// 0xFFFF fills the last two, which keeps them from reading as a number. Below, kind 0 takes its
// text from the next STRING record, 1 gives a boolean, 2 an error and 3 an empty text.
std::string special(std::uint8_t kind, std::uint8_t v) { return u8(kind) + u8(0) + u8(v) + std::string(3, '\0') + u16(0xFFFF); }

TEST(XlsCells, FormulasGiveTheirCachedResults) {
    // The STRING record for (0, 1) comes only after another record, so the reader must carry the
    // pending text result past it.
    const std::string cells =
        formula(0, 0, f64(42.0)) +
        formula(0, 1, special(0, 0)) + biff(0x04BC, std::string(10, '\0')) + biff(0x0207, xl_string("shared text")) +
        formula(0, 2, special(1, 1)) + formula(0, 3, special(2, 0x2A)) + formula(0, 4, special(3, 0)) +
        formula(0, 5, f64(0.125)) +
        // A text result whose STRING record runs on into a CONTINUE record, now as UTF-16.
        formula(1, 0, special(0, 0)) + biff(0x0207, u16(6) + u8(0) + "abc") + biff(0x003C, u8(1) + utf16(u"\u00e9\u4e00z"));
    const auto f = read_bytes(xls_file("", {{"F", cells}}))[0].frame;
    ASSERT_EQ(f.rows(), 2u);
    ASSERT_EQ(f.cols(), 6u);
    EXPECT_EQ(f.at(0, 0), CellValue::integer(42));
    EXPECT_EQ(f.at(0, 1), CellValue::text("shared text"));
    EXPECT_EQ(f.at(0, 2), CellValue::boolean(true));
    EXPECT_TRUE(f.at(0, 3).is_missing());
    EXPECT_EQ(f.at(0, 4), CellValue::text(""));
    EXPECT_EQ(f.at(0, 5), CellValue::real(0.125));
    // The STRING record declares 6 characters but holds only the three compressed "abc". The
    // CONTINUE's leading flag byte 1 makes the remaining three UTF-16, and all six are joined into
    // one text.
    EXPECT_EQ(f.at(1, 0), CellValue::text("abcé一z"));
}

TEST(XlsCells, DateFormatsFollowTheXfAndTheDateSystem) {
    struct Case {
        bool mac;
        std::uint16_t xf;
        double serial;
        CellValue want;
    };
    // 45366.5 is noon on 2024-03-15 in the 1900 system. In the 1904 system, 1.5 is noon on
    // 1904-01-02, and 366.25 lands on 1905-01-01 at 06:00 because 1904 has 366 days. 0.6041666… is
    // 14.5/24 of a day, shown as 14:30 through the hh:mm XF. xf 0 is general, so the serial stays
    // real.
    const Case cases[] = {
        {false, 1, 45366.5, CellValue::datetime({2024, 3, 15, 12, 0, 0})},
        {false, 1, 1.0, CellValue::datetime({1900, 1, 1})},
        {true, 1, 1.5, CellValue::datetime({1904, 1, 2, 12, 0, 0})},
        {true, 1, 366.25, CellValue::datetime({1905, 1, 1, 6, 0, 0})},
        {false, 2, 0.6041666666666666, CellValue::time(14, 30, 0)},
        {false, 0, 45366.5, CellValue::real(45366.5)},
    };
    for (const Case& c : cases) {
        // The 0x0022 record is written only for mac cases. date_styles is added to every case, so
        // xf 1 and 2 always exist.
        const std::string globals = (c.mac ? biff(0x0022, u16(1)) : std::string()) + date_styles();
        const auto f = read_bytes(xls_file(globals, {{"D", number_rec(0, 0, c.serial, c.xf)}}))[0].frame;
        EXPECT_EQ(f.at(0, 0), c.want) << c.serial << " xf " << c.xf << " mac " << c.mac << " got " << dodedir::to_text(f.at(0, 0));
        // An RK of the same serial goes the same way.
        if (c.serial == 1.0) {
            // (1 << 2) | 2 is the integer RK 1, so only the non-mac case with serial 1.0 and xf 1
            // is also checked through an RK. It must give 1900-01-01 too.
            const auto g = read_bytes(xls_file(globals, {{"D", biff(0x027E, u16(0) + u16(0) + u16(c.xf) + u32((1u << 2) | 2))}}))[0].frame;
            EXPECT_EQ(g.at(0, 0), c.want);
        }
    }
}

TEST(XlsStrings, SharedStringsSplitAcrossContinueRecords) {
    // "abcdef" starts compressed in the SST and goes on as UTF-16 after the flag
    // byte of the CONTINUE; the next string starts inside the CONTINUE; a rich
    // string's runs and an extended string's data are skipped.
    const std::string first = u32(4) + u32(4) + u16(6) + u8(0) + "abc";
    // After "déf" come three strings. "hi" has flag 0x08, a run count of 1 and one four-byte run
    // after its text. "xyz" has flag 0x04, an extension size of 2 and the two bytes "PP" after its
    // text. Last is an empty compressed string, making the four both counts promise.
    const std::string cont = u8(1) + utf16(u"d\u00e9f") + u16(2) + u8(0x08) + u16(1) + "hi" + u32(0) +
                             u16(3) + u8(0x04) + u32(2) + "xyz" + "PP" + u16(0) + u8(0);
    const std::string globals = biff(0x00FC, first) + biff(0x003C, cont);
    const std::string cells = labelsst_rec(0, 0, 0) + labelsst_rec(0, 1, 1) + labelsst_rec(0, 2, 2) + labelsst_rec(0, 3, 3);
    const auto f = read_bytes(xls_file(globals, {{"S", cells}}))[0].frame;
    // The fourth string is empty, so the grid ends at the third.
    ASSERT_EQ(f.cols(), 3u);
    EXPECT_EQ(f.at(0, 0), CellValue::text("abcdéf"));
    EXPECT_EQ(f.at(0, 1), CellValue::text("hi"));
    EXPECT_EQ(f.at(0, 2), CellValue::text("xyz"));
}

TEST(XlsStrings, CodepageDecidesEightBitCharacters) {
    struct Case {
        std::string globals;
        const char* want;
    };
    const Case cases[] = {
        {"", "\xc2\x80\xc3\xa9"},                                // Latin-1: U+0080, é
        {biff(0x0042, u16(1200)), "\xc2\x80\xc3\xa9"},           // UTF-16 workbook: compressed is Latin-1
        {biff(0x0042, u16(1252)), "\xe2\x82\xac\xc3\xa9"},       // Windows-1252: € and é
        {biff(0x0042, u16(1251)), "\xd0\x82\xd0\xb9"},           // Windows-1251: Ђ and й
    };
    for (const Case& c : cases) {
        // The two bytes 0x80 and 0xE9 are written as a compressed string cell. Without a codepage
        // record they decode as Latin-1, and code page 1200 leaves compressed strings as Latin-1
        // too.
        const std::string cells = biff(0x0204, u16(0) + u16(0) + u16(0) + xl_string("\x80\xe9"));
        EXPECT_EQ(read_bytes(xls_file(c.globals, {{"C", cells}}))[0].frame.at(0, 0).as_text(), c.want);
    }
}

TEST(XlsSheets, WorksheetsOnlyInOrderWithTheirGrids) {
    // "Chart" is built with a third field of 2 and is not a worksheet, so three of the four sheets
    // come back, in their order.
    const std::vector<XlsSheet> sheets = {
        {"First", number_rec(4, 2, 1.0)},
        {"Chart", "", 2},
        {"Blank", ""},
        {"Trailing", number_rec(0, 0, 1.0) + biff(0x0204, u16(3) + u16(5) + u16(0) + xl_string(""))},
    };
    const auto got = read_bytes(xls_file("", sheets));
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].name, "First");
    // The single number at row 4, column 2 gives a 5 by 3 grid, and its other cells, such as (0,
    // 0), hold empty text.
    EXPECT_EQ(got[0].frame.rows(), 5u);
    EXPECT_EQ(got[0].frame.cols(), 3u);
    EXPECT_EQ(got[0].frame.at(0, 0), CellValue::text(""));
    EXPECT_EQ(got[1].name, "Blank");
    // "Blank" has no cells, yet it is kept, with an empty grid of zero columns.
    EXPECT_TRUE(got[1].frame.empty());
    EXPECT_EQ(got[1].frame.cols(), 0u);
    // An empty text does not stretch the grid.
    EXPECT_EQ(got[2].frame.rows(), 1u);
    EXPECT_EQ(got[2].frame.cols(), 1u);
}

TEST(XlsRefused, UnreadableKindsSayWhy) {
    struct Case {
        std::string bytes;
        const char* says;
    };
    const std::string cells = number_rec(0, 0, 1.0);
    // Each case is refused before any cell is read. A version of 0x0500 passed to workbook_stream
    // is named BIFF5 whether the stream is called Workbook or Book. A stream holding only a 0x0409
    // record is named BIFF4.
    const Case cases[] = {
        {xls_file(biff(0x002F, u16(1) + std::string(52, '\0')), {{"S", cells}}), "encrypted"},
        {compound_file({{"Workbook", workbook_stream("", {{"S", cells}}, 0x0500)}}).bytes, "BIFF5"},
        {compound_file({{"Book", workbook_stream("", {{"S", cells}}, 0x0500)}}).bytes, "BIFF5"},
        {compound_file({{"Workbook", biff(0x0409, u16(0) + u16(0x10))}}).bytes, "BIFF4"},
        {compound_file({{"EncryptionInfo", "x"}, {"EncryptedPackage", "y"}}).bytes, "encrypted"},
        {compound_file({{"Other", "x"}}).bytes, "no workbook stream"},
        {"plain text, not a workbook at all", "not a compound document"},
    };
    // error_of runs a second time only to print the detail when the check fails.
    for (const Case& c : cases) EXPECT_NE(error_of(c.bytes).find(c.says), std::string::npos) << error_of(c.bytes);
}

TEST(XlsRefused, DamagedRecordsNameThePlace) {
    struct Case {
        std::string globals, cells;
        const char* says;
    };
    // Row 2, column 1 is B3, and index 1 lies past the single shared string. Column 300 is beyond
    // the 256 columns of an .xls sheet. The eight-byte 0x00BD record cannot fit an entry and its
    // trailing column after row and first column. The last SST string claims 50 characters but
    // holds five.
    const Case cases[] = {
        {biff(0x00FC, u32(1) + u32(1) + xl_string("only")), labelsst_rec(2, 1, 1), "B3 refers to shared string 1"},
        {"", biff(0x0203, u16(0) + u16(0)), "too short"},
        {"", number_rec(0, 300, 1.0), "beyond the last column"},
        {"", biff(0x00BD, u16(0) + u16(0) + u16(0) + u16(1)), "impossible length"},
        {biff(0x00FC, u32(1) + u32(1) + u16(50) + u8(0) + "short"), "", "too short"},
    };
    for (const Case& c : cases) {
        const std::string detail = error_of(xls_file(c.globals, {{"Sheet1", c.cells}}));
        EXPECT_NE(detail.find(c.says), std::string::npos) << detail;
    }
    // An intact file reads without error, so each failure above comes from its damage alone.
    EXPECT_NE(error_of(xls_file("", {{"Sheet1", number_rec(0, 0, 1)}})).find("no error"), std::string::npos);
}

TEST(XlsRefused, StreamCutShort) {
    // The workbook stream ends inside the sheet (the container pads it with zero bytes).
    const std::string stream = workbook_stream("", {{"Cut", number_rec(0, 0, 1.0) + number_rec(1, 0, 2.0)}});
    // Cutting 4, 10 or 18 bytes off the end leaves the sheet unfinished. The detail must name the
    // sheet and say it is cut short, even though the container pads the stream with zero bytes.
    for (std::size_t cut : {std::size_t(4), std::size_t(10), std::size_t(18)}) {
        const std::string detail = error_of(compound_file({{"Workbook", stream.substr(0, stream.size() - cut)}}).bytes);
        EXPECT_NE(detail.find("sheet 'Cut'"), std::string::npos) << detail;
        EXPECT_NE(detail.find("cut short"), std::string::npos) << detail;
    }
    // A sheet whose BOF offset lies beyond the stream.
    std::string bad = workbook_stream("", {{"Far", ""}});
    // The first bytes 0x85 0x00 mark the sheet's 0x0085 record. at + 4 passes its two-byte type
    // and two-byte length to reach the four-byte offset of the sheet's BOF, which is then moved
    // far past the stream's end.
    const std::size_t at = bad.find(std::string("\x85\x00", 2));
    bad.replace(at + 4, 4, u32(0x7FFFFFF0));
    EXPECT_NE(error_of(compound_file({{"Workbook", bad}}).bytes).find("outside the workbook stream"), std::string::npos);
}

}  // namespace
