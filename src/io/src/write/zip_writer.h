#pragma once
// A zip archive written front to back on zlib, for packages whose largest
// part is generated as it is written.
//
// Why not libzip: it compresses only inside zip_close(), pulling each entry
// from its source on that one thread, so generating a part's XML and
// deflating it can never overlap. Here the caller feeds an entry piece by
// piece, and the pieces may be deflated on other threads (PieceDeflater)
// before they are appended in order.
//
// Entries are raw deflate. A streamed entry has a data descriptor after its
// data; it carries 64-bit sizes (and a ZIP64 extra field in the local header)
// when the caller says the entry may reach the 64-bit threshold. The central
// directory and the end records switch to ZIP64 fields for any size, offset
// or count at or past the threshold (4 GiB - 1 unless a test injects a
// smaller one).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "write/piece_deflater.h"

namespace dodedir::io {

class AtomicFile;

inline constexpr std::uint64_t ZIP32_LIMIT = 0xFFFFFFFFu;

class ZipWriter {
public:
    explicit ZipWriter(AtomicFile& out, std::uint64_t zip64_threshold = ZIP32_LIMIT);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // A whole entry at once.
    void add(std::string_view name, std::string_view data);

    // A streamed entry: begin, any number of writes, end. `size_bound` is an
    // upper bound of the uncompressed size; it decides whether the entry is
    // written with 64-bit sizes. end() throws when the entry outgrew a 32-bit
    // entry after all.
    void begin(std::string_view name, std::uint64_t size_bound);
    // Deflates and appends data here and now.
    void write(std::string_view data);
    // Appends a piece deflated elsewhere (the pieces of an entry in order,
    // each with the entry's preceding bytes as dictionary, at most).
    void append(const DeflatedPiece& piece);
    void end();

    // Writes the central directory and the end records. Nothing may follow.
    void finish();

    std::uint64_t bytes_written() const { return offset_; }

private:
    struct Entry {
        std::string name;
        std::uint32_t crc = 0;
        std::uint64_t compressed = 0, size = 0, offset = 0;
        bool zip64_local = false;  // local header and descriptor carry 64-bit sizes
        bool streamed = false;     // sizes and CRC in a data descriptor after the data
    };
    void put(std::string_view bytes);
    void write_local_header(const Entry& e);
    [[noreturn]] void fail(const std::string& what) const;

    AtomicFile& out_;
    std::uint64_t threshold_;
    std::uint64_t offset_ = 0;
    std::vector<Entry> entries_;
    PieceDeflater deflater_;
    std::string window_;  // the last bytes given to write(), its next dictionary
    bool open_ = false;
    bool finished_ = false;
};

}  // namespace dodedir::io
