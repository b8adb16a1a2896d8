#pragma once
// BIFF12 records of the parts of a binary workbook: a record type of one or
// two bytes and a length of up to four bytes, each seven bits per byte.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "../binary/byte_reader.h"

namespace dodedir::io::xlsb {

// A damaged part; the reader adds the file and the part.
struct PartError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

namespace rec {
constexpr std::uint32_t ROW_HDR = 0, CELL_BLANK = 1, CELL_RK = 2, CELL_ERROR = 3, CELL_BOOL = 4, CELL_REAL = 5,
                        CELL_ST = 6, CELL_ISST = 7, FMLA_STRING = 8, FMLA_NUM = 9, FMLA_BOOL = 10,
                        FMLA_ERROR = 11,
                        // The short forms leave the column out: it is the previous cell's plus one.
                        SHORT_BLANK = 12, SHORT_RK = 13, SHORT_ERROR = 14, SHORT_BOOL = 15, SHORT_REAL = 16,
                        SHORT_ST = 17, SHORT_ISST = 18, SST_ITEM = 19, CELL_RSTRING = 62, WS_DIM = 148, BUNDLE_SH = 156;
}

struct Record {
    std::uint32_t type = 0;
    std::string_view data;
    std::size_t offset = 0;
};

class RecordCursor {
public:
    explicit RecordCursor(std::string_view part) : part_(part) {}
    bool at_end() const { return pos_ >= part_.size(); }
    // Throws PartError when the header is malformed or the body runs past the part.
    Record next();

private:
    std::string_view part_;
    std::size_t pos_ = 0;
};

// An XLWideString: a 32-bit character count and UTF-16 characters, as UTF-8.
// A nullable one with count 0xFFFFFFFF gives an empty text.
std::string wide_string(binary::ByteReader& in);

}  // namespace dodedir::io::xlsb
