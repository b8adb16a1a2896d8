/*
 * Opens a zip package read-only with libzip and streams named entries to a caller's sink in 256
 * KiB chunks. Entries that are encrypted or inflate too far are refused. Entry names are looked up
 * case-insensitively. inflated_ keeps a running total of bytes read from entries that finished
 * reading, so the total-bytes limit spans every read on this archive, not a single entry.
 */
#include "xlsx/zip_archive.h"

#include <zip.h>

#include <memory>
#include <vector>

#include "dodedir/core/error.h"

namespace dodedir::io::xlsx {
namespace {

// Turns a libzip error code into its text; the zip_error_t is initialised before the lookup and
// released after it.
std::string libzip_message(int code) {
    zip_error_t err;
    zip_error_init_with_code(&err, code);
    std::string msg = zip_error_strerror(&err);
    zip_error_fini(&err);
    return msg;
}

// Closes the entry on every exit path, including throws from the sink or from the limit checks.
struct FileCloser {
    void operator()(zip_file_t* f) const { zip_fclose(f); }
};

}  // namespace

ZipArchive::ZipArchive(const std::string& path, ZipLimits limits) : path_(path), limits_(limits) {
    int code = 0;
    archive_ = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!archive_) {
        // A missing or unopenable file gets a different message from a damaged archive.
        if (code == ZIP_ER_NOENT || code == ZIP_ER_OPEN)
            throw ReadError(path, "cannot open the file: " + libzip_message(code));
        throw ReadError(path, "corrupt or truncated zip archive (" + libzip_message(code) + ")");
    }
}

ZipArchive::~ZipArchive() {
    if (archive_) zip_discard(archive_);
}

std::optional<std::uint64_t> ZipArchive::locate(std::string_view name) const {
    std::string n(name);
    // ZIP_FL_NOCASE makes the lookup ignore letter case.
    zip_int64_t idx = zip_name_locate(archive_, n.c_str(), ZIP_FL_NOCASE);
    if (idx < 0) return std::nullopt;
    return static_cast<std::uint64_t>(idx);
}

bool ZipArchive::contains(std::string_view name) const { return locate(name).has_value(); }

void ZipArchive::read(std::string_view name, const std::function<bool(const char*, std::size_t)>& sink) {
    std::string entry(name);
    auto idx = locate(name);
    if (!idx) throw ReadError(path_, "the package has no part " + entry);
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive_, *idx, 0, &st) != 0)
        throw ReadError(path_, "damaged zip entry " + entry + " (" + zip_strerror(archive_) + ")");
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE)
        throw ReadError(path_, "encrypted zip entry " + entry + ", cannot be read");
    // An unknown compressed size counts as 0, so the ratio test then refuses any entry above the
    // floor once it reaches entry_ratio bytes.
    std::uint64_t compressed = (st.valid & ZIP_STAT_COMP_SIZE) ? st.comp_size : 0;
    // There are two limits: the total across the archive, including earlier entries, and, above
    // entry_ratio_floor, the ratio to the compressed size. For example, with a ratio of 100 and
    // 1024 compressed bytes, 102500 inflated bytes are refused.
    auto too_big = [&](std::uint64_t inflated) {
        if (inflated_ + inflated > limits_.total_bytes) return true;
        return inflated > limits_.entry_ratio_floor && inflated / limits_.entry_ratio > compressed;
    };
    // Refuse early when the declared size already breaks the limits; the bytes
    // actually inflated are counted below all the same.
    if ((st.valid & ZIP_STAT_SIZE) && too_big(st.size))
        throw ReadError(path_, "zip entry " + entry + " inflates beyond the allowed size (zip bomb?)");

    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(archive_, *idx, 0));
    if (!file) throw ReadError(path_, "cannot open zip entry " + entry + " (" + zip_strerror(archive_) + ")");
    std::vector<char> buf(256 * 1024);
    std::uint64_t got = 0;
    for (;;) {
        zip_int64_t n = zip_fread(file.get(), buf.data(), buf.size());
        if (n < 0)
            throw ReadError(path_, "damaged zip entry " + entry + " (" + zip_file_strerror(file.get()) + ")");
        if (n == 0) break;
        got += static_cast<std::uint64_t>(n);
        // The running count is checked on every chunk, so a wrong declared size cannot get past
        // the limits.
        if (too_big(got))
            throw ReadError(path_, "zip entry " + entry + " inflates beyond the allowed size (zip bomb?)");
        // A sink that returns false ends the read early; the bytes read so far still count toward
        // the total.
        if (!sink(buf.data(), static_cast<std::size_t>(n))) break;
    }
    inflated_ += got;
}

std::uint64_t ZipArchive::declared_size(std::string_view name) const {
    auto idx = locate(name);
    zip_stat_t st;
    zip_stat_init(&st);
    // Returns 0 when the entry is missing or its size is unknown, so a 0 does not prove the entry
    // is empty.
    if (!idx || zip_stat_index(archive_, *idx, 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE)) return 0;
    return st.size;
}

// Collects a whole entry in memory under the same limits as read.
std::string ZipArchive::read_all(std::string_view name) {
    std::string out;
    read(name, [&](const char* p, std::size_t n) {
        out.append(p, n);
        return true;
    });
    return out;
}

}  // namespace dodedir::io::xlsx
