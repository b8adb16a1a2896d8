// The compound document container under damage: every fault is a ReadError
// naming the file, never a crash, a hang or a huge allocation.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "binary_builders.h"
#include "dodedir/core/error.h"
#include "dodedir/io/workbook.h"

namespace {

using namespace testbin;

std::string fixture() {
    std::ifstream in(std::string(FIXTURE_DIR) + "/xls/mixed.xls", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void put32(std::string& bytes, std::size_t offset, std::uint32_t v) { bytes.replace(offset, 4, u32(v)); }

// The ReadError's detail, checking that it names the file.
std::string detail_of(const std::string& bytes) {
    TempDir dir;
    const std::string path = dir.file("damaged.xls", bytes);
    try {
        dodedir::io::read_xls(path, {});
    } catch (const dodedir::ReadError& e) {
        EXPECT_EQ(e.file(), path);
        EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
        return e.detail();
    }
    return "read without error";
}

TEST(XlsContainer, DamagedHeaderFields) {
    struct Case {
        std::size_t offset;
        std::uint32_t value;
        const char* says;
    };
    const Case cases[] = {
        {0x2C, 0x40000000u, "FAT claims"},              // a FAT of a gigabyte
        {0x48, 0x7FFFFFFFu, "DIFAT claims"},
        {0x4C, 0x00FFFFF0u, "outside the file"},        // first FAT sector
        {0x30, 0x00FFFFF0u, "outside the file"},        // first directory sector
        {0x3C, 0x00FFFFF0u, "outside the file"},        // first mini FAT sector
        {0x1C, 0x000CFFFEu, "unknown version or sector size"},  // sector shift 12 in a version 3 file
    };
    const std::string good = fixture();
    ASSERT_GT(good.size(), 4096u);
    for (const Case& c : cases) {
        std::string bytes = good;
        put32(bytes, c.offset, c.value);
        const std::string detail = detail_of(bytes);
        EXPECT_NE(detail.find(c.says), std::string::npos) << "offset " << c.offset << ": " << detail;
    }
    EXPECT_EQ(detail_of(good), "read without error");
}

TEST(XlsContainer, CutShortAnywhere) {
    const std::string good = fixture();
    for (std::size_t keep : {std::size_t(8), std::size_t(511), std::size_t(1024), good.size() / 3, good.size() / 2,
                             good.size() - 700}) {
        const std::string detail = detail_of(good.substr(0, keep));
        EXPECT_NE(detail, "read without error") << "kept " << keep << " bytes";
    }
}

TEST(XlsContainer, SectorChainsThatLoopOrLeaveTheFile) {
    const auto layout = compound_file({{"Workbook", workbook_stream("", {{"S", number_rec(0, 0, 1.0)}})}});
    const std::uint32_t start = layout.first_sector[0];
    const std::size_t fat = 512 * (layout.fat_sector + 1);
    struct Case {
        std::uint32_t at, next;
        const char* says;
    };
    const Case cases[] = {
        {start, start, "loops"},                  // points at itself
        {start + 3, start, "loops"},              // back to the start later on
        {start + 1, 0x00FFFFFFu, "outside the file"},
        {start, 0xFFFFFFFEu, "cut short"},        // ends after one sector of eight
    };
    for (const Case& c : cases) {
        std::string bytes = layout.bytes;
        put32(bytes, fat + 4 * c.at, c.next);
        const std::string detail = detail_of(bytes);
        EXPECT_NE(detail.find(c.says), std::string::npos) << detail;
    }
    EXPECT_EQ(detail_of(layout.bytes), "read without error");
}

TEST(XlsContainer, DirectoryTreeThatLoops) {
    auto layout = compound_file({{"Other", "x"}, {"Workbook", workbook_stream("", {{"S", number_rec(0, 0, 1.0)}})}});
    // The directory follows the FAT sector; entry 1's right sibling is entry 2: point it back at 1.
    const std::size_t entry1 = 512 * 2 + 128;
    put32(layout.bytes, entry1 + 0x48, 1);
    EXPECT_NE(detail_of(layout.bytes).find("directory tree is damaged"), std::string::npos);
}

TEST(XlsContainer, StreamLargerThanTheFile) {
    auto layout = compound_file({{"Workbook", workbook_stream("", {{"S", number_rec(0, 0, 1.0)}})}});
    put32(layout.bytes, 512 * 2 + 128 + 0x78, 0xF0000000u);  // the Workbook entry's size
    EXPECT_NE(detail_of(layout.bytes).find("claims more bytes than the file holds"), std::string::npos);
}

}  // namespace
