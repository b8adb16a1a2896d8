/*
 * Reads a whole file into memory and turns its decoded text into CSV records or a frame. read_csv
 * tries the encodings from csv_encodings() in order and keeps the first that decodes. The other
 * two readers take one given encoding and throw if it fails. Decoded text may view the raw bytes
 * (UTF-8) or a local storage string. It is safe to let both go after parse_csv, because parse_csv
 * copies the text into the records' pool.
 */
#include "dodedir/io/csv_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "dodedir/core/error.h"
#include "dodedir/io/text_encodings.h"

namespace dodedir::io {
namespace {

const std::string& name_or_path(const std::string& display_name, const std::string& path) {
    return display_name.empty() ? path : display_name;
}

}  // namespace

std::string read_file_bytes(const std::string& path, const std::string& display_name) {
    const std::string& shown = name_or_path(display_name, path);
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) throw ReadError(shown, std::string("cannot be opened: ") + std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        // st starts zeroed, so when fstat itself fails S_ISDIR is false and fstat's errno is
        // reported.
        int e = S_ISDIR(st.st_mode) ? EISDIR : errno;
        ::close(fd);
        throw ReadError(shown, std::string("cannot be opened: ") + std::strerror(e));
    }
    std::string bytes;
    // Only a capacity hint; the loop below reads until read returns 0 whatever the size said.
    if (st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
    char buf[1 << 16];
    for (;;) {
        ssize_t got = ::read(fd, buf, sizeof buf);
        if (got < 0) {
            // A read interrupted by a signal is retried, not reported.
            if (errno == EINTR) continue;
            int e = errno;
            ::close(fd);
            throw ReadError(shown, std::string("cannot be read: ") + std::strerror(e));
        }
        if (got == 0) break;
        bytes.append(buf, static_cast<std::size_t>(got));
    }
    ::close(fd);
    return bytes;
}

CsvTable read_csv(const std::string& path, const std::string& display_name, const EncodingAttempt& on_attempt) {
    const std::string& shown = name_or_path(display_name, path);
    // shown is passed as the display name, so read_file_bytes reports the same name.
    std::string bytes = read_file_bytes(path, shown);
    const std::string bom = bom_encoding(bytes);
    std::string storage;
    std::string_view text;
    auto attempt = [&](const std::string& enc) {
        const bool ok = decode_to_utf8(bytes, enc, storage, text);
        if (on_attempt) on_attempt(enc, ok);
        return ok;
    };
    for (const std::string& enc : csv_encodings()) {
        std::string chosen;
        // latin_1 accepts any bytes, so a file with a UTF-16 or UTF-32 byte-order mark gets its
        // mark's encoding tried first. Otherwise it would come out as Latin-1 text.
        if (enc == "latin_1" && !bom.empty() && attempt(bom)) chosen = bom;
        else if (attempt(enc)) chosen = enc;
        if (chosen.empty()) continue;
        // Parsing never fails once the text is decoded (quotes left open end
        // with the text, as Python's csv module reads them by default).
        CsvRecords records = parse_csv(text, ',');
        // The records keep their own copy of the text in the pool, so the decoded buffer can be
        // freed here.
        storage.clear();
        storage.shrink_to_fit();
        return CsvTable{records_to_frame(records), chosen};
    }
    throw ReadError("", "Cannot find encoding for " + shown);
}

CsvRecords read_csv_records(const std::string& path, const std::string& encoding, char separator,
                            std::size_t max_rows, const std::string& display_name) {
    const std::string& shown = name_or_path(display_name, path);
    std::string bytes = read_file_bytes(path, shown);
    std::string storage;
    std::string_view text;
    if (!decode_to_utf8(bytes, encoding, storage, text))
        throw ReadError(shown, "cannot be decoded as " + encoding);
    // text points into the local bytes or storage; the returned records do not depend on them
    // because parse_csv copies the text into its pool.
    return parse_csv(text, separator, max_rows);
}

Frame read_csv_with_encoding(const std::string& path, const std::string& encoding, char separator,
                             std::size_t max_rows, const std::string& display_name) {
    return records_to_frame(read_csv_records(path, encoding, separator, max_rows, display_name));
}

}  // namespace dodedir::io
