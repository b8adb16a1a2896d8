#pragma once
// A zip archive written front to back on zlib, for packages whose largest
// part is generated as it is written.
//
// Why not libzip: it compresses only inside zip_close(), pulling each entry
// from its source on that one thread, so generating a part's XML and
// deflating it can never overlap. Here the caller feeds an entry piece by
// piece (from any one thread at a time) and each piece is deflated, summed
// and written at once.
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
    void write(std::string_view data);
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
    void deflate_into_file(const char* data, std::size_t len, int flush);
    void write_local_header(const Entry& e);
    [[noreturn]] void fail(const std::string& what) const;

    AtomicFile& out_;
    std::uint64_t threshold_;
    std::uint64_t offset_ = 0;
    std::vector<Entry> entries_;
    struct Deflater;
    std::unique_ptr<Deflater> z_;
    bool open_ = false;
    bool finished_ = false;
    std::string outbuf_;
};

}  // namespace dodedir::io
