#pragma once
// Small workbooks written byte by byte for the binary reader tests: BIFF8
// records in a compound document (.xls) and BIFF12 records in a zip (.xlsb),
// so each test shows exactly the records it is about.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testbin {

// Little-endian pieces of a record body.
std::string u8(std::uint8_t v);
std::string u16(std::uint16_t v);
std::string u32(std::uint32_t v);
std::string f64(double v);
std::string utf16(std::u16string_view s);

// A scratch folder removed with its files when the object goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string file(const std::string& name, std::string_view bytes) const;  // writes it, returns the path
    const std::filesystem::path& path() const { return dir_; }

private:
    std::filesystem::path dir_;
};

// ---- .xls ----
std::string biff(std::uint16_t type, std::string_view body);
// BIFF8 string bodies: 16-bit count, flag byte, characters (Latin-1 bytes when
// compressed, else UTF-16LE).
std::string xl_string(std::string_view latin1);
std::string xl_wide_string(std::u16string_view s);

struct XlsSheet {
    std::string name;
    std::string records;  // between the sheet's BOF and EOF
    std::uint8_t kind = 0;  // BOUNDSHEET type: 0 worksheet, 2 chart
};
// The whole workbook stream: globals (BOF, extra records, BOUNDSHEETs, EOF),
// then each sheet's substream.
std::string workbook_stream(const std::string& globals, const std::vector<XlsSheet>& sheets,
                            std::uint16_t version = 0x0600);

// Cell record bodies.
std::string number_rec(std::uint16_t row, std::uint16_t col, double v, std::uint16_t xf = 0);
std::string labelsst_rec(std::uint16_t row, std::uint16_t col, std::uint32_t index);

// A compound document (512-byte sectors, no mini stream: short streams are padded to 4096 bytes).
struct CompoundLayout {
    std::string bytes;
    std::vector<std::uint32_t> first_sector;  // of each stream
    std::uint32_t fat_sector = 0;             // the first FAT sector
};
CompoundLayout compound_file(const std::vector<std::pair<std::string, std::string>>& streams);
std::string xls_file(const std::string& globals, const std::vector<XlsSheet>& sheets);

// ---- .xlsb ----
std::string b12(std::uint32_t type, std::string_view body);
std::string wide(std::u16string_view s);  // XLWideString
std::string cell_head(std::uint32_t col);  // column, style and flags of a cell record
struct XlsbSheet {
    std::u16string name;
    std::string records;  // the sheet part's records
    std::string rel_type = "worksheet";
};
// Writes an .xlsb package; shared strings are written when strings is not empty.
std::string xlsb_file(const TempDir& dir, const std::string& name, const std::vector<XlsbSheet>& sheets,
                      const std::vector<std::u16string>& strings = {});

}  // namespace testbin
