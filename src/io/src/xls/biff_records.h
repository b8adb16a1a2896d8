#pragma once
// BIFF8 records of a workbook stream: the record cursor, and the reading of
// Unicode strings that may run on into CONTINUE records.
#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dodedir::io::xls {

// A damaged record stream; the reader adds the file and the sheet.
struct RecordError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

namespace rec {
constexpr std::uint16_t FORMULA = 0x0006, EOF_ = 0x000A, DATEMODE = 0x0022, FILEPASS = 0x002F,
                        CONTINUE = 0x003C, CODEPAGE = 0x0042, BOUNDSHEET = 0x0085, MULRK = 0x00BD,
                        MULBLANK = 0x00BE, RSTRING = 0x00D6, XF = 0x00E0, SST = 0x00FC, LABELSST = 0x00FD,
                        DIMENSION = 0x0200, BLANK = 0x0201, NUMBER = 0x0203, LABEL = 0x0204, BOOLERR = 0x0205, STRING = 0x0207,
                        ARRAY = 0x0221, TABLE = 0x0236, RK = 0x027E, FORMAT = 0x041E, SHRFMLA = 0x04BC,
                        BOF = 0x0809;
}

struct Record {
    std::uint16_t type = 0;
    std::string_view data;
    std::size_t offset = 0;  // of the record header in the stream
};

class RecordCursor {
public:
    explicit RecordCursor(std::string_view stream, std::size_t start = 0) : stream_(stream), pos_(start) {}
    bool at_end() const { return pos_ >= stream_.size(); }
    // The next record; throws RecordError when its header or body runs past the stream.
    Record next();
    // The record that follows, without moving (at_end() must be false).
    std::uint16_t peek_type() const;
    // The bodies of the CONTINUE records that follow the current position.
    std::vector<std::string_view> take_continues();

private:
    std::string_view stream_;
    std::size_t pos_;
};

// Turns the 8-bit characters of compressed strings into code points: Latin-1
// unless the workbook names a single-byte code page of its own.
class ByteDecoder {
public:
    ByteDecoder();
    void set_codepage(std::uint16_t codepage);
    std::uint32_t operator()(unsigned char b) const { return table_[b]; }

private:
    std::array<std::uint32_t, 256> table_{};
};

// Reads across a record and its CONTINUE records. Plain fields cross record
// boundaries as they are; a character array split by a boundary resumes after
// a one-byte option flag that says whether the rest is compressed.
class ContinuedReader {
public:
    explicit ContinuedReader(std::vector<std::string_view> segments) : segs_(std::move(segments)) {}
    bool at_end();
    std::uint8_t u8();
    std::uint16_t u16();
    std::uint32_t u32();
    void skip(std::uint64_t n);
    // An XLUnicodeRichExtendedString (SST entries and the STRING record):
    // character count of 16 bits (8 when short_count), flags, optional runs and
    // extension, the characters. Returns UTF-8.
    std::string unicode_string(const ByteDecoder& decode, bool short_count = false);

private:
    std::size_t avail();
    std::vector<std::string_view> segs_;
    std::size_t seg_ = 0, pos_ = 0;
};

}  // namespace dodedir::io::xls
