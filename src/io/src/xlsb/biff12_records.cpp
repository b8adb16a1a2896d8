/*
 * Decodes the framing of BIFF12 records and their XLWideString values. RecordCursor::next reads a
 * variable-length type and length at the current position, returns a view of the body and moves
 * past it. wide_string reads a counted UTF-16LE string from a ByteReader into UTF-8. Each call
 * fails with PartError or ShortData rather than reading past its data.
 */
#include "biff12_records.h"

#include "../binary/binary_values.h"

namespace dodedir::io::xlsb {

Record RecordCursor::next() {
    Record r;
    r.offset = pos_;
    // Every header byte goes through this check, so a header cut off at the end of the part raises
    // PartError.
    auto byte = [&]() -> std::uint8_t {
        if (pos_ >= part_.size())
            throw PartError("the record at offset " + std::to_string(r.offset) + " is cut short");
        return static_cast<std::uint8_t>(part_[pos_++]);
    };
    // Type: one or two bytes, the high bit of the first saying a second follows.
    std::uint8_t b = byte();
    r.type = b & 0x7F;
    if (b & 0x80) {
        b = byte();
        if (b & 0x80) throw PartError("the record at offset " + std::to_string(r.offset) + " has an impossible type");
        // A two-byte type joins 7 bits from each byte. For example, 0x94 0x01 gives 0x14 | (1 <<
        // 7) = 148, the WS_DIM type.
        r.type |= std::uint32_t(b) << 7;
    }
    std::uint32_t length = 0;
    for (int i = 0;; ++i) {
        // At most four length bytes are taken, 28 bits in all; a fifth continuation is rejected.
        if (i == 4) throw PartError("the record at offset " + std::to_string(r.offset) + " has an impossible length");
        b = byte();
        length |= std::uint32_t(b & 0x7F) << (7 * i);
        if (!(b & 0x80)) break;
    }
    // pos_ never exceeds the part size here, so the subtraction cannot wrap.
    if (part_.size() - pos_ < length)
        throw PartError("the record at offset " + std::to_string(r.offset) + " claims " + std::to_string(length) +
                        " bytes but the part ends first");
    r.data = part_.substr(pos_, length);
    pos_ += length;
    return r;
}

std::string wide_string(binary::ByteReader& in) {
    const std::uint32_t count = in.u32();
    std::string out;
    if (count == 0xFFFFFFFFu) return out;
    // Comparing count with half the remaining bytes keeps count * 2 from overflowing before take.
    if (count > in.remaining() / 2) throw binary::ShortData();
    binary::append_utf16le(out, in.take(std::size_t(count) * 2), count);
    return out;
}

}  // namespace dodedir::io::xlsb
