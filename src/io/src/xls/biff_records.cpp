/*
 * Splits a BIFF8 workbook stream into records and reads their contents across CONTINUE boundaries.
 * RecordCursor walks the 4-byte headers (type, then body length, both little-endian) and hands out
 * views into the stream, so the stream must outlive each Record. ByteDecoder maps the 8-bit
 * characters of compressed strings to code points through a 256-entry table that set_codepage
 * rebuilds. ContinuedReader takes a record body plus the bodies from take_continues() and reads
 * them as one run of bytes, except that unicode_string honours the option flag that opens each
 * continuation of a character array.
 */
#include "biff_records.h"

#include <unicode/ucnv.h>

#include <memory>

#include "../binary/binary_values.h"
#include "../binary/byte_reader.h"

namespace dodedir::io::xls {

Record RecordCursor::next() {
    // Fewer than 4 bytes left cannot hold a header, even when some bytes remain.
    if (stream_.size() - pos_ < 4)
        throw RecordError("the record at offset " + std::to_string(pos_) + " is cut short");
    const auto* p = reinterpret_cast<const unsigned char*>(stream_.data() + pos_);
    Record r;
    r.type = binary::le16(p);
    const std::size_t length = binary::le16(p + 2);
    r.offset = pos_;
    // The body length is checked against what follows the header: at pos_ 100 in a 110-byte
    // stream, 110 - 100 - 4 = 6, so a length of 6 fits and 7 throws.
    if (stream_.size() - pos_ - 4 < length)
        throw RecordError("the record at offset " + std::to_string(pos_) + " claims " + std::to_string(length) +
                          " bytes but the stream ends first");
    r.data = stream_.substr(pos_ + 4, length);
    pos_ += 4 + length;
    return r;
}

std::uint16_t RecordCursor::peek_type() const {
    // Returning 0 never matches CONTINUE, so take_continues stops at a trailing fragment.
    if (stream_.size() - pos_ < 2) return 0;
    return binary::le16(reinterpret_cast<const unsigned char*>(stream_.data() + pos_));
}

std::vector<std::string_view> RecordCursor::take_continues() {
    std::vector<std::string_view> out;
    while (!at_end() && peek_type() == rec::CONTINUE) out.push_back(next().data);
    return out;
}

ByteDecoder::ByteDecoder() {
    for (std::uint32_t i = 0; i < 256; ++i) table_[i] = i;
}

void ByteDecoder::set_codepage(std::uint16_t codepage) {
    // The table is reset to identity (Latin-1) first, so an unknown or multi-byte code page leaves
    // nothing from an earlier call.
    for (std::uint32_t i = 0; i < 256; ++i) table_[i] = i;
    // 1200 is UTF-16 (compressed strings are then Latin-1); 367 is ASCII.
    if (codepage == 1200 || codepage == 367 || codepage == 0) return;
    UErrorCode status = U_ZERO_ERROR;
    // ICU knows code pages under several spellings; the first that opens is used.
    const std::string names[] = {"windows-" + std::to_string(codepage), "cp" + std::to_string(codepage),
                                 "ibm-" + std::to_string(codepage)};
    UConverter* conv = nullptr;
    for (const auto& name : names) {
        status = U_ZERO_ERROR;
        conv = ucnv_open(name.c_str(), &status);
        if (U_SUCCESS(status) && conv) break;
        conv = nullptr;
    }
    if (!conv) return;
    // Closes the converter on every return below.
    std::unique_ptr<UConverter, void (*)(UConverter*)> owner(conv, ucnv_close);
    // Multi-byte code pages cannot describe one character per byte: keep Latin-1.
    if (ucnv_getMaxCharSize(conv) != 1) return;
    for (std::uint32_t i = 0; i < 256; ++i) {
        const char byte = char(i);
        UChar out[4];
        status = U_ZERO_ERROR;
        // The reset keeps state from the previous byte from affecting this one; a byte that does
        // not give exactly one UTF-16 unit becomes U+FFFD.
        ucnv_reset(conv);
        const int32_t n = ucnv_toUChars(conv, out, 4, &byte, 1, &status);
        table_[i] = (U_SUCCESS(status) && n == 1) ? out[0] : 0xFFFD;
    }
}

std::size_t ContinuedReader::avail() {
    // Skips exhausted segments, empty ones included, so the result is the bytes left in the first
    // segment that still has any.
    while (seg_ < segs_.size() && pos_ >= segs_[seg_].size()) {
        ++seg_;
        pos_ = 0;
    }
    return seg_ < segs_.size() ? segs_[seg_].size() - pos_ : 0;
}

bool ContinuedReader::at_end() { return avail() == 0; }

std::uint8_t ContinuedReader::u8() {
    if (avail() == 0) throw binary::ShortData();
    return static_cast<std::uint8_t>(segs_[seg_][pos_++]);
}

std::uint16_t ContinuedReader::u16() {
    const std::uint16_t lo = u8();
    // lo is read first, so a value whose two bytes straddle two segments is still assembled in
    // order.
    return std::uint16_t(lo | (u8() << 8));
}

std::uint32_t ContinuedReader::u32() {
    const std::uint32_t lo = u16();
    return lo | (std::uint32_t(u16()) << 16);
}

void ContinuedReader::skip(std::uint64_t n) {
    while (n > 0) {
        const std::size_t a = avail();
        if (a == 0) throw binary::ShortData();
        // One skip may span several segments.
        const std::size_t step = std::size_t(std::min<std::uint64_t>(a, n));
        pos_ += step;
        n -= step;
    }
}

std::string ContinuedReader::unicode_string(const ByteDecoder& decode, bool short_count) {
    std::size_t count = short_count ? u8() : u16();
    const std::uint8_t flags = u8();
    // Flag bits: 0x01 two-byte characters, 0x08 a 16-bit run count follows, 0x04 a 32-bit
    // extension size follows.
    bool wide = flags & 0x01;
    const std::uint16_t runs = (flags & 0x08) ? u16() : 0;
    const std::uint32_t ext = (flags & 0x04) ? u32() : 0;
    std::string out;
    out.reserve(count);
    // Example: 5 narrow characters with 3 bytes left in the segment take 3 here; the loop then
    // enters the next segment, reads its flag byte and takes the last 2 at whatever width that
    // flag gives.
    while (count > 0) {
        if (seg_ < segs_.size() && pos_ >= segs_[seg_].size()) {
            // The characters go on in the next CONTINUE record, which starts with its own flag.
            ++seg_;
            pos_ = 0;
            if (seg_ >= segs_.size() || segs_[seg_].empty()) throw binary::ShortData();
            wide = static_cast<std::uint8_t>(segs_[seg_][pos_++]) & 0x01;
        }
        if (seg_ >= segs_.size()) throw binary::ShortData();
        const std::size_t width = wide ? 2 : 1;
        const std::size_t n = std::min(count, (segs_[seg_].size() - pos_) / width);
        // n is 0 when fewer bytes remain than one character needs, such as a single byte of a wide
        // character, and that throws ShortData.
        if (n == 0) throw binary::ShortData();
        const auto* p = reinterpret_cast<const unsigned char*>(segs_[seg_].data() + pos_);
        if (wide) {
            binary::append_utf16le(out, p, n);
        } else {
            for (std::size_t i = 0; i < n; ++i) binary::append_utf8(out, decode(p[i]));
        }
        pos_ += n * width;
        count -= n;
    }
    // Formatting runs (4 bytes each) and the extension follow all the characters and are skipped,
    // possibly across segments.
    skip(std::uint64_t(runs) * 4 + ext);
    return out;
}

}  // namespace dodedir::io::xls
