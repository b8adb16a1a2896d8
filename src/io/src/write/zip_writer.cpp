/*
 * Writes a ZIP archive front to back into an AtomicFile, deflating every entry. add() compresses a
 * small entry in memory, so its local header carries the real CRC and sizes. A streamed entry goes
 * begin(), then write() or append() with pieces already deflated, then end(), with its CRC and
 * sizes following in a data descriptor. Every entry's offset, sizes and CRC are kept so that
 * finish() can write the central directory and end records, using ZIP64 fields wherever a value
 * reaches the threshold. Entries must not overlap, and nothing can be added after finish().
 */
#include "write/zip_writer.h"

#include <zlib.h>

#include <algorithm>

#include "dodedir/core/error.h"
#include "dodedir/io/atomic_file.h"

namespace dodedir::io {
namespace {

constexpr std::uint32_t LOCAL_SIG = 0x04034b50;
constexpr std::uint32_t DESCRIPTOR_SIG = 0x08074b50;
constexpr std::uint32_t CENTRAL_SIG = 0x02014b50;
constexpr std::uint32_t ZIP64_END_SIG = 0x06064b50;
constexpr std::uint32_t ZIP64_LOCATOR_SIG = 0x07064b50;
constexpr std::uint32_t END_SIG = 0x06054b50;
constexpr std::uint16_t ZIP64_EXTRA_ID = 0x0001;
constexpr std::uint16_t VERSION_20 = 20;
constexpr std::uint16_t VERSION_ZIP64 = 45;
constexpr std::uint16_t FLAG_DESCRIPTOR = 0x0008;
constexpr std::uint16_t METHOD_DEFLATE = 8;
constexpr std::uint16_t DOS_DATE_1980 = 0x0021;  // 1980-01-01, 00:00:00
constexpr std::uint32_t MAX32 = 0xFFFFFFFFu;
constexpr std::uint16_t MAX16 = 0xFFFF;
// The central directory is written out each time it reaches this many bytes, so it never sits
// whole in memory.
constexpr std::size_t CD_BUFFER = 1 << 18;

// ZIP fields are little-endian: le16 of 0x0102 appends 0x02, then 0x01.
void le16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}
void le32(std::string& s, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) s += static_cast<char>((v >> (8 * k)) & 0xFF);
}
void le64(std::string& s, std::uint64_t v) {
    for (int k = 0; k < 8; ++k) s += static_cast<char>((v >> (8 * k)) & 0xFF);
}
std::uint32_t low32(std::uint64_t v) { return static_cast<std::uint32_t>(v); }

}  // namespace

ZipWriter::ZipWriter(AtomicFile& out, std::uint64_t zip64_threshold)
    : out_(out), threshold_(std::min<std::uint64_t>(zip64_threshold, ZIP32_LIMIT)) {}

ZipWriter::~ZipWriter() = default;

void ZipWriter::fail(const std::string& what) const { throw Error("Cannot write " + out_.target() + ": " + what); }

void ZipWriter::put(std::string_view bytes) {
    out_.write(bytes);
    offset_ += bytes.size();
}

void ZipWriter::write_local_header(const Entry& e) {
    const bool streamed = e.streamed;
    std::string h;
    le32(h, LOCAL_SIG);
    le16(h, e.zip64_local ? VERSION_ZIP64 : VERSION_20);
    // A streamed entry sets the descriptor flag and leaves its CRC at 0, because CRC and sizes
    // follow in the descriptor.
    le16(h, streamed ? FLAG_DESCRIPTOR : 0);
    le16(h, METHOD_DEFLATE);
    le16(h, 0);
    le16(h, DOS_DATE_1980);
    le32(h, streamed ? 0 : e.crc);
    le32(h, e.zip64_local ? MAX32 : low32(e.compressed));
    le32(h, e.zip64_local ? MAX32 : low32(e.size));
    le16(h, static_cast<std::uint16_t>(e.name.size()));
    // The extra field is 20 bytes: a 2-byte id, a 2-byte length and two 8-byte sizes.
    le16(h, e.zip64_local ? 20 : 0);
    h += e.name;
    if (e.zip64_local) {
        le16(h, ZIP64_EXTRA_ID);
        le16(h, 16);
        le64(h, e.size);  // zero for a streamed entry: the descriptor has them
        le64(h, e.compressed);
    }
    put(h);
}

void ZipWriter::begin(std::string_view name, std::uint64_t size_bound) {
    if (open_ || finished_) fail("zip entry " + std::string(name) + " started out of turn");
    Entry e;
    e.name = std::string(name);
    e.offset = offset_;
    // Deflate may grow incompressible data by a few bytes per 16 KiB block.
    const std::uint64_t worst = size_bound + size_bound / 1000 + 1024;
    e.zip64_local = worst >= threshold_;
    e.streamed = true;
    entries_.push_back(std::move(e));
    // A new entry starts a new deflate stream, with no dictionary.
    window_.clear();
    write_local_header(entries_.back());
    open_ = true;
}

void ZipWriter::write(std::string_view data) {
    if (!open_) fail("zip data written outside an entry");
    if (data.empty()) return;
    // The previous data of this entry serves as the dictionary, so separate writes compress like
    // one stream.
    append(deflater_.deflate(window_, data));
    // Keeps only the last DEFLATE_WINDOW bytes: a long write replaces the window, and a short one
    // is appended and trimmed from the front.
    if (data.size() >= DEFLATE_WINDOW) {
        window_.assign(data.substr(data.size() - DEFLATE_WINDOW));
    } else {
        window_ += data;
        if (window_.size() > DEFLATE_WINDOW) window_.erase(0, window_.size() - DEFLATE_WINDOW);
    }
}

void ZipWriter::append(const DeflatedPiece& piece) {
    if (!open_) fail("zip data written outside an entry");
    Entry& e = entries_.back();
    put(piece.bytes);
    e.compressed += piece.bytes.size();
    // The CRC starts at 0, the CRC of no data, so combining it with the first piece gives that
    // piece's own CRC; the length passed is the piece's uncompressed size.
    e.crc = static_cast<std::uint32_t>(crc32_combine(e.crc, piece.crc, static_cast<z_off_t>(piece.size)));
    e.size += piece.size;
}

void ZipWriter::end() {
    if (!open_) fail("zip entry ended out of turn");
    // The final block ends the deflate stream and counts toward the compressed size.
    const std::string last = deflater_.final_block();
    put(last);
    entries_.back().compressed += last.size();
    open_ = false;
    const Entry& e = entries_.back();
    // A 32-bit header cannot be rewritten once it has been written, so an entry that reached the
    // threshold without ZIP64 fails.
    if (!e.zip64_local && (e.size >= threshold_ || e.compressed >= threshold_))
        fail(e.name + " grew past the size announced for it");
    std::string d;
    le32(d, DESCRIPTOR_SIG);
    le32(d, e.crc);
    if (e.zip64_local) {
        le64(d, e.compressed);
        le64(d, e.size);
    } else {
        le32(d, low32(e.compressed));
        le32(d, low32(e.size));
    }
    put(d);
}

void ZipWriter::add(std::string_view name, std::string_view data) {
    if (open_ || finished_) fail("zip entry " + std::string(name) + " added out of turn");
    // Compressed in memory first, so that the local header has the sizes.
    DeflatedPiece piece = deflater_.deflate({}, data);
    std::string packed = std::move(piece.bytes) + deflater_.final_block();
    Entry e;
    e.name = std::string(name);
    e.offset = offset_;
    e.size = data.size();
    e.compressed = packed.size();
    e.crc = piece.crc;
    // Here the real sizes are known, so ZIP64 is used only if a size reaches the threshold.
    e.zip64_local = e.size >= threshold_ || e.compressed >= threshold_;
    entries_.push_back(e);
    write_local_header(e);
    put(packed);
}

void ZipWriter::finish() {
    if (open_ || finished_) fail("zip archive finished out of turn");
    const std::uint64_t cd_offset = offset_;
    std::string cd;
    for (const Entry& e : entries_) {
        // Only the fields that need it go in the extra field, in the order size, compressed size,
        // offset. A ZIP64 local entry always puts both sizes there.
        const bool big_size = e.zip64_local || e.size >= threshold_;
        const bool big_packed = e.zip64_local || e.compressed >= threshold_;
        const bool big_offset = e.offset >= threshold_;
        std::string extra;
        if (big_size) le64(extra, e.size);
        if (big_packed) le64(extra, e.compressed);
        if (big_offset) le64(extra, e.offset);
        const bool zip64 = !extra.empty();
        le32(cd, CENTRAL_SIG);
        le16(cd, zip64 ? VERSION_ZIP64 : VERSION_20);
        le16(cd, zip64 ? VERSION_ZIP64 : VERSION_20);
        le16(cd, e.streamed ? FLAG_DESCRIPTOR : 0);
        le16(cd, METHOD_DEFLATE);
        le16(cd, 0);
        le16(cd, DOS_DATE_1980);
        le32(cd, e.crc);
        le32(cd, big_packed ? MAX32 : low32(e.compressed));
        le32(cd, big_size ? MAX32 : low32(e.size));
        le16(cd, static_cast<std::uint16_t>(e.name.size()));
        // The extra length includes the 4-byte id and length header.
        le16(cd, zip64 ? static_cast<std::uint16_t>(4 + extra.size()) : 0);
        le16(cd, 0);  // comment
        le16(cd, 0);  // disk
        le16(cd, 0);  // internal attributes
        le32(cd, 0);  // external attributes
        le32(cd, big_offset ? MAX32 : low32(e.offset));
        cd += e.name;
        if (zip64) {
            le16(cd, ZIP64_EXTRA_ID);
            le16(cd, static_cast<std::uint16_t>(extra.size()));
            cd += extra;
        }
        // Flushes at CD_BUFFER, so the buffer holds about that much plus one record.
        if (cd.size() >= CD_BUFFER) {
            put(cd);
            cd.clear();
        }
    }
    put(cd);
    const std::uint64_t cd_size = offset_ - cd_offset;
    const std::uint64_t count = entries_.size();
    // ZIP64 end records are needed once there are 0xFFFF or more entries, or once the directory's
    // size or offset reaches the threshold.
    const bool zip64_end = count >= MAX16 || cd_size >= threshold_ || cd_offset >= threshold_;
    std::string end;
    if (zip64_end) {
        const std::uint64_t record_at = offset_;
        le32(end, ZIP64_END_SIG);
        // 44 bytes: the versions, two disk numbers, two counts, size and offset that follow this
        // field.
        le64(end, 44);  // the record's size after this field
        le16(end, VERSION_ZIP64);
        le16(end, VERSION_ZIP64);
        le32(end, 0);
        le32(end, 0);
        le64(end, count);
        le64(end, count);
        le64(end, cd_size);
        le64(end, cd_offset);
        // The locator records disk 0, the record's offset, and one disk in total.
        le32(end, ZIP64_LOCATOR_SIG);
        le32(end, 0);
        le64(end, record_at);
        le32(end, 1);
    }
    le32(end, END_SIG);
    le16(end, 0);
    le16(end, 0);
    // 0xFFFF and 0xFFFFFFFF tell readers to take the real values from the ZIP64 record.
    le16(end, count >= MAX16 ? MAX16 : static_cast<std::uint16_t>(count));
    le16(end, count >= MAX16 ? MAX16 : static_cast<std::uint16_t>(count));
    le32(end, cd_size >= threshold_ ? MAX32 : low32(cd_size));
    le32(end, cd_offset >= threshold_ ? MAX32 : low32(cd_offset));
    le16(end, 0);
    put(end);
    finished_ = true;
}

}  // namespace dodedir::io
