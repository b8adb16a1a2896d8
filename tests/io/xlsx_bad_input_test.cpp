// Broken, hostile and foreign files: each gives a ReadError naming the file.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <functional>

#include "dodedir/core/error.h"
#include "dodedir/io/workbook.h"
#include "dodedir/io/xlsx_styled.h"
#include "xlsx/zip_archive.h"
#include "xlsx_builder.h"

namespace dodedir::io {
namespace {

using test::SheetPart;
using test::XlsxPackage;

// Writes in binary mode, so no bytes are translated, to a fresh numbered path and returns it; the
// temporary stream is flushed and closed at the end of the statement, before any caller reads the
// file.
std::string write_bytes(const std::string& name, const std::string& bytes) {
    std::string path = test::temp_path(name);
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

// Builds the package into a real file and reads every byte back, so cases can cut or alter the
// bytes of a valid archive.
std::string xlsx_bytes(const XlsxPackage& pkg) {
    std::string path = test::write_xlsx(test::temp_path("src.xlsx"), pkg);
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The sheet is named "Data", the name the malformed-worksheet case expects in its message.
XlsxPackage one_sheet(const std::string& rows) {
    XlsxPackage pkg;
    pkg.sheets = {SheetPart{"Data", rows}};
    return pkg;
}

// A minimal compound document whose root holds streams of the given names.
std::string compound_document(const std::vector<std::u16string>& streams) {
    // The file is the 512-byte header followed by sector 0 at offset 512 and sector 1 at offset
    // 1024, all zero until filled below.
    std::string file(512 * 3, '\0');
    // Both helpers copy the host's representation of the value, so fields come out in
    // little-endian order only on a little-endian host.
    auto put32 = [&](std::size_t off, std::uint32_t v) { std::memcpy(&file[off], &v, 4); };
    auto put16 = [&](std::size_t off, std::uint16_t v) { std::memcpy(&file[off], &v, 2); };
    const unsigned char sig[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    std::memcpy(&file[0], sig, 8);
    put16(0x18, 0x3E);
    put16(0x1A, 3);
    put16(0x1C, 0xFFFE);
    put16(0x1E, 9);
    put16(0x20, 6);
    put32(0x2C, 1);           // one FAT sector
    put32(0x30, 1);           // directory in sector 1
    put32(0x38, 4096);
    put32(0x3C, 0xFFFFFFFE);  // no mini FAT
    put32(0x44, 0xFFFFFFFE);  // no DIFAT sectors
    // Of the 109 four-byte slots from 0x4C, the first names sector 0 and every other one holds
    // 0xFFFFFFFF.
    for (int i = 0; i < 109; ++i) put32(0x4C + 4 * i, i == 0 ? 0 : 0xFFFFFFFF);
    const std::size_t fat = 512, dir = 1024;
    for (int i = 0; i < 128; ++i) put32(fat + 4 * i, 0xFFFFFFFF);
    put32(fat, 0xFFFFFFFD);      // sector 0 is the FAT
    put32(fat + 4, 0xFFFFFFFE);  // sector 1 (directory) ends its chain
    std::vector<std::u16string> names = {u"Root Entry"};
    names.insert(names.end(), streams.begin(), streams.end());
    // Entries are 128 bytes, so sector 1 holds at most four: the root and the first three streams;
    // any further names are not written.
    for (std::size_t e = 0; e < names.size() && e < 4; ++e) {
        std::size_t base = dir + 128 * e;
        // Names are stored as UTF-16 code units from the entry's start, and the length at 0x40
        // counts bytes with a terminator: "Root Entry" has 10 units, giving (10 + 1) * 2 = 22.
        for (std::size_t k = 0; k < names[e].size(); ++k) put16(base + 2 * k, names[e][k]);
        put16(base + 0x40, static_cast<std::uint16_t>((names[e].size() + 1) * 2));
        file[base + 0x42] = e == 0 ? 5 : 2;
        put32(base + 0x44, 0xFFFFFFFF);
        // Entry e points at entry e + 1 through the field at 0x48 while another name follows in
        // the list; the entry for the last name holds 0xFFFFFFFF.
        put32(base + 0x48, e + 1 < names.size() ? static_cast<std::uint32_t>(e + 1) : 0xFFFFFFFF);
        put32(base + 0x4C, 0xFFFFFFFF);
    }
    return file;
}

// An empty message matches any detail, since find("") returns 0, so such a case only checks that
// the error names the file.
struct BadCase {
    const char* what;
    std::function<std::string()> make;  // returns the path
    const char* message;                // part of the expected message
};

TEST(XlsxBadInput, ClearErrorNamingTheFile) {
    // Valid one-cell workbook bytes, captured by reference by the cases that truncate or alter
    // them.
    const std::string good = xlsx_bytes(one_sheet(R"(<row r="1"><c r="A1"><v>1</v></c></row>)"));
    // Cases at the sheet limits rest on the last column XFD and last row 1048576: XFE1 and row
    // 1048577 are one past them, and a lone cell at XFD1048576 would make a grid of 1048576 *
    // 16384 = 17179869184 cells.
    const BadCase cases[] = {
        {"empty file", [] { return write_bytes("empty.xlsx", ""); }, "empty"},
        {"truncated zip", [&] { return write_bytes("cut.xlsx", good.substr(0, good.size() / 2)); }, "zip"},
        {"zip with its entries damaged",
         [&] {
             std::string bytes = good;
             // Flip bytes inside the compressed data of the first entries, keep the directory.
             for (std::size_t i = 60; i < bytes.size() / 2; i += 7) bytes[i] = static_cast<char>(bytes[i] ^ 0x5A);
             return write_bytes("damaged.xlsx", bytes);
         },
         ""},
        {"HTML named .xls", [] { return write_bytes("page.xls", "<html><body><table><tr><td>1</td></tr></table></body></html>"); },
         "not a spreadsheet file"},
        {"text named .xlsx", [] { return write_bytes("notes.xlsx", "just some text\n"); }, "not a spreadsheet file"},
        {"zip that is no workbook", [] { return test::write_zip(test::temp_path("a.xlsx"), {{"hello.txt", "hi"}}); },
         "not a spreadsheet file"},
        {"encrypted workbook",
         [] { return write_bytes("secret.xlsx", compound_document({u"EncryptionInfo", u"EncryptedPackage"})); },
         "encrypted workbook, cannot be read"},
        {"DTD in a worksheet",
         [] {
             XlsxPackage pkg = one_sheet("");
             // Entity b would expand to four copies of a, 40 characters; the case expects the
             // DOCTYPE itself to be refused, with "DTD" in the detail.
             pkg.sheets[0].full_xml =
                 "<?xml version=\"1.0\"?><!DOCTYPE worksheet [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;\">]>"
                 "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&b;</t></is></c></row>"
                 "</sheetData></worksheet>";
             return test::write_xlsx(test::temp_path("dtd.xlsx"), pkg);
         },
         "DTD"},
        {"DTD in the shared strings",
         [] {
             // shared_strings stays empty, so xlsx_parts writes no shared-strings part or
             // relationship of its own; both come through extra_parts and extra_rels, and A1
             // refers to string 0 of that part.
             XlsxPackage pkg = one_sheet(R"(<row r="1"><c r="A1" t="s"><v>0</v></c></row>)");
             pkg.extra_parts = {{"xl/sharedStrings.xml",
                                  "<?xml version=\"1.0\"?><!DOCTYPE sst SYSTEM \"file:///etc/passwd\"><sst><si><t>x</t></si></sst>"}};
             pkg.extra_rels = R"(<Relationship Id="rIdX" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>)";
             return test::write_xlsx(test::temp_path("dtd2.xlsx"), pkg);
         },
         "DTD"},
        {"undeclared entity", [] { return test::write_xlsx(test::temp_path("ent.xlsx"), one_sheet(R"(<row r="1"><c r="A1" t="str"><v>&xxe;</v></c></row>)")); },
         "malformed XML"},
        {"malformed worksheet XML", [] { return test::write_xlsx(test::temp_path("bad.xlsx"), one_sheet(R"(<row r="1"><c r="A1"><v>1</c></row>)")); },
         "sheet 'Data'"},
        {"column beyond XFD", [] { return test::write_xlsx(test::temp_path("col.xlsx"), one_sheet(R"(<row r="1"><c r="XFE1"><v>1</v></c></row>)")); },
         "XFE1"},
        {"row beyond the sheet", [] { return test::write_xlsx(test::temp_path("row.xlsx"), one_sheet(R"(<row r="1048577"><c><v>1</v></c></row>)")); },
         "outside the sheet limits"},
        {"cells running past the last column",
         [] {
             // The cell without a reference follows XFD1 and so falls one column past the last.
             std::string row = R"(<row r="1"><c r="XFD1"><v>1</v></c><c><v>2</v></c></row>)";
             return test::write_xlsx(test::temp_path("run.xlsx"), one_sheet(row));
         },
         "outside the sheet limits"},
        {"a grid too large to hold", [] { return test::write_xlsx(test::temp_path("huge.xlsx"), one_sheet(R"(<row r="1048576"><c r="XFD1048576"><v>1</v></c></row>)")); },
         "too large"},
        {"shared string that does not exist", [] { return test::write_xlsx(test::temp_path("sst.xlsx"), one_sheet(R"(<row r="1"><c r="B1" t="s"><v>3</v></c></row>)")); },
         "cell B1: shared string 3 does not exist"},
        {"number that is no number", [] { return test::write_xlsx(test::temp_path("num.xlsx"), one_sheet(R"(<row r="1"><c r="C1"><v>12abc</v></c></row>)")); },
         "cell C1: bad number"},
        {"package without its workbook part",
         [] {
             // The workbook part is removed and two look-alike names are added, differing in case
             // or suffix; the case expects neither to stand in for it.
             auto parts = test::xlsx_parts(one_sheet(""));
             parts.erase(std::remove_if(parts.begin(), parts.end(), [](const test::ZipPart& p) { return p.name == "xl/workbook.xml"; }), parts.end());
             parts.push_back({"xl/Workbook.xml.bak", "x"});
             parts.push_back({"xl/workbook.bin.missing", "x"});
             return test::write_zip(test::temp_path("nowb.xlsx"), parts);
         },
         "not a spreadsheet file"},
    };
    // Each file is made just before it is read. The error must be a ReadError whose file() is the
    // exact path, whose what() contains that path and whose detail() contains the expected text;
    // any other std::exception fails that case and the loop goes on.
    for (const auto& c : cases) {
        std::string path = c.make();
        try {
            read_workbook(path);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const ReadError& e) {
            EXPECT_EQ(e.file(), path) << c.what;
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << c.what;
            EXPECT_NE(std::string(e.detail()).find(c.message), std::string::npos) << c.what << ": " << e.detail();
        } catch (const std::exception& e) {
            ADD_FAILURE() << c.what << ": not a ReadError: " << e.what();
        }
    }
}

// Streams other than the two encryption streams make a compound document a legacy .xls; a missing
// file throws ReadError rather than yielding a kind.
TEST(XlsxBadInput, CompoundDocumentsWithoutEncryptionAreLegacyWorkbooks) {
    std::string path = write_bytes("legacy.xls", compound_document({u"Workbook", u"SummaryInformation"}));
    EXPECT_EQ(detect_workbook_kind(path), WorkbookKind::Xls);
    EXPECT_THROW(detect_workbook_kind(test::temp_path("does-not-exist.xlsx")), ReadError);
}

// Plain text under a .xlsx name must be refused by both readers; then a valid file asked for a
// sheet it lacks must fail with a detail naming that sheet.
TEST(XlsxBadInput, StyledAndTextReadersRefuseTheSameFiles) {
    std::string dtd = write_bytes("plain.txt.xlsx", "not a zip");
    EXPECT_THROW(read_xlsx_sheet_styled(dtd), ReadError);
    EXPECT_THROW(read_first_sheet_as_text(dtd), ReadError);
    std::string ok = test::write_xlsx(test::temp_path("ok.xlsx"), one_sheet(R"(<row r="1"><c r="A1"><v>1</v></c></row>)"));
    try {
        read_xlsx_sheet_styled(ok, "Nope");
        ADD_FAILURE() << "a missing sheet was found";
    } catch (const ReadError& e) {
        EXPECT_NE(e.detail().find("Nope"), std::string::npos) << e.detail();
    }
}

// Each entry is 2 << 20 = 2097152 zero bytes. Lowering the first limit to 3 MiB lets a.bin through
// but refuses b.bin once the total would reach 4 MiB; a third field of 100 refuses both, as zeros
// deflate far beyond 100:1; raising the second field to 4 MiB lets both pass, since neither entry
// inflates past it.
TEST(ZipLimits, InflatedBytesAreCountedAsTheyCome) {
    const std::string zeros(2 << 20, '\0');
    std::string path = test::write_zip(test::temp_path("zeros.zip"), {{"a.bin", zeros}, {"b.bin", zeros}});
    struct LimitCase {
        const char* what;
        xlsx::ZipLimits limits;
        bool refused_first, refused_second;
    };
    const LimitCase cases[] = {
        {"within the limits", {16u << 20, 1u << 20, 10000}, false, false},
        {"ratio above the cap", {16u << 20, 1u << 20, 100}, true, true},
        {"ratio cap applies only beyond its floor", {16u << 20, 4u << 20, 100}, false, false},
        {"total across entries", {3u << 20, 1u << 20, 10000}, false, true},
    };
    for (const auto& c : cases) {
        xlsx::ZipArchive zip(path, c.limits);
        std::size_t got = 0;
        // One count serves both reads and the sink returns true for every chunk; the count is
        // checked only when neither read was refused, where it must be 2 * 2097152 = 4194304.
        auto sink = [&](const char*, std::size_t n) {
            got += n;
            return true;
        };
        bool refused_first = false, refused_second = false;
        // Each read is tried on its own so a refused first entry does not hide the outcome of the
        // second.
        try {
            zip.read("a.bin", sink);
        } catch (const ReadError&) {
            refused_first = true;
        }
        try {
            zip.read("b.bin", sink);
        } catch (const ReadError&) {
            refused_second = true;
        }
        EXPECT_EQ(refused_first, c.refused_first) << c.what;
        EXPECT_EQ(refused_second, c.refused_second) << c.what;
        if (!c.refused_first && !c.refused_second) {
            EXPECT_EQ(got, 2 * zeros.size()) << c.what;
        }
    }
}

}  // namespace
}  // namespace dodedir::io
