// Writes small seed inputs for the .xls and .xlsb fuzz targets into the folder
// given as argument (fuzz/seeds): every record kind the readers know, once.
#include <fstream>
#include <iostream>

#include "binary_builders.h"

using namespace testbin;

namespace {

// Writes the bytes as they are; std::ofstream creates no folders, so SEEDS_DIR/xls and
// SEEDS_DIR/xlsb must already exist.
void save(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
}

std::string xls_seed(bool mac) {
    // The xf records differ only in their second 16-bit field, the format number passed in; the
    // remaining 16 bytes are zero.
    auto xf = [](std::uint16_t fmt) { return biff(0x00E0, u16(0) + u16(fmt) + std::string(16, '\0')); };
    const std::string globals = biff(0x0042, u16(1200)) + (mac ? biff(0x0022, u16(1)) : "") +
                                biff(0x041E, u16(164) + xl_string("hh:mm")) + xf(0) + xf(14) + xf(164) +
                                biff(0x00FC, u32(3) + u32(3) + xl_string("one") + u16(5) + u8(0) + "ab") +
                                biff(0x003C, u8(1) + utf16(u"c\u4e2dd") + xl_wide_string(u"\u6587"));
    // The formula records differ only in their column and the 8 bytes of value8, which the calls
    // below vary: a number via f64, and three forms that start with a type byte and end in 0xFFFF.
    auto formula = [](std::uint16_t col, const std::string& value8) {
        return biff(0x0006, u16(1) + u16(col) + u16(0) + value8 + u16(0) + u32(0) + u16(3) + std::string("\x1e\x01\x00", 3));
    };
    const std::string cells =
        number_rec(0, 0, 2.5) + number_rec(0, 1, 45366.5, 1) + biff(0x027E, u16(0) + u16(2) + u16(2) + u32((3u << 2) | 2)) +
        biff(0x00BD, u16(0) + u16(3) + u16(0) + u32((1234u << 2) | 3) + u16(0) + u32(0x3FF00000) + u16(4)) +
        labelsst_rec(0, 5, 1) + biff(0x0204, u16(0) + u16(6) + u16(0) + xl_string("label")) +
        biff(0x0205, u16(0) + u16(7) + u16(0) + u8(1) + u8(0)) + biff(0x0205, u16(0) + u16(8) + u16(0) + u8(7) + u8(1)) +
        formula(0, f64(1.0)) + formula(1, u8(0) + std::string(5, '\0') + u16(0xFFFF)) + biff(0x0207, xl_string("text")) +
        formula(2, u8(1) + u8(0) + u8(1) + std::string(3, '\0') + u16(0xFFFF)) +
        formula(3, u8(2) + u8(0) + u8(0x2A) + std::string(3, '\0') + u16(0xFFFF)) +
        biff(0x0201, u16(2) + u16(0) + u16(0));
    return xls_file(globals, {{"Data", cells}, {"Empty", ""}, {"Chart", "", 2}});
}

// Builds the four .xlsb parts and joins them with "@@@@" in the order fuzz_xlsb expects: workbook,
// shared strings, sheet1, sheet2. The workbook lists two sheets, rId1 "Data" and rId2 "Other",
// matching that target's fixed relationships.
std::string xlsb_seed() {
    // row() and cell() wrap the record builders, so each sheet below reads as a row record
    // followed by its cells, each cell starting with cell_head(col).
    auto row = [](std::uint32_t r) { return b12(0, u32(r) + std::string(13, '\0')); };
    auto cell = [](std::uint32_t type, std::uint32_t col, const std::string& v) { return b12(type, cell_head(col) + v); };
    const std::string workbook = b12(131, "") + b12(156, u32(0) + u32(1) + wide(u"rId1") + wide(u"Data")) +
                                 b12(156, u32(1) + u32(2) + wide(u"rId2") + wide(u"Other")) + b12(132, "");
    const std::string sst = b12(159, u32(2) + u32(2)) + b12(19, u8(0) + wide(u"shared")) + b12(19, u8(1) + wide(u"\u4e2d") + u32(0)) + b12(160, "");
    const std::string sheet1 = b12(145, "") + row(0) + cell(2, 0, u32((5u << 2) | 2)) + cell(3, 1, u8(7)) + cell(4, 2, u8(1)) +
                               cell(5, 3, f64(0.5)) + cell(6, 4, wide(u"st")) + cell(7, 5, u32(1)) + row(1) +
                               cell(8, 0, wide(u"f") + u16(0) + u32(0)) + cell(9, 1, f64(2)) + cell(10, 2, u8(0)) +
                               cell(11, 3, u8(0x2A)) + cell(62, 4, u8(0) + wide(u"r")) + b12(16, u32(0) + f64(1.5)) +
                               b12(13, u32(0) + u32(9)) + b12(17, u32(0) + wide(u"s")) + b12(18, u32(0) + u32(0)) +
                               b12(15, u32(0) + u8(1)) + b12(14, u32(0) + u8(0)) + b12(12, u32(0)) + b12(146, "");
    const std::string sheet2 = b12(145, "") + row(3) + cell(1, 2, "") + cell(5, 2, f64(3)) + b12(146, "");
    return workbook + "@@@@" + sst + "@@@@" + sheet1 + "@@@@" + sheet2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: fuzz_make_seeds SEEDS_DIR\n";
        return 2;
    }
    const std::string dir = argv[1];
    save(dir + "/xls/records.xls", xls_seed(false));
    save(dir + "/xls/records1904.xls", xls_seed(true));
    save(dir + "/xlsb/parts.bin", xlsb_seed());
    return 0;
}
