/*
 * Compresses one piece per call with a single zlib stream in raw deflate mode, resetting it each
 * time. deflate() records the piece's size and CRC-32 and primes the stream with up to 32 KiB of
 * preceding bytes. It then compresses with a sync flush, so the output stops on a byte boundary
 * without a final block. final_block() resets the stream and finishes it with no input, giving the
 * closing empty block.
 */
#include "write/piece_deflater.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace dodedir::io {

struct PieceDeflater::Stream {
    z_stream s{};
};

PieceDeflater::PieceDeflater() : z_(new Stream) {
    if (deflateInit2(&z_->s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        // The destructor does not run when the constructor throws, so the stream is freed here.
        delete z_;
        throw std::runtime_error("cannot start compression");
    }
}

PieceDeflater::~PieceDeflater() {
    deflateEnd(&z_->s);
    delete z_;
}

DeflatedPiece PieceDeflater::deflate(std::string_view dictionary, std::string_view data) {
    z_stream& s = z_->s;
    if (deflateReset(&s) != Z_OK) throw std::runtime_error("compression failed");
    // Given 100 KiB of context, only its last 32768 bytes are kept, the most the deflate window
    // can refer to.
    if (dictionary.size() > DEFLATE_WINDOW) dictionary.remove_prefix(dictionary.size() - DEFLATE_WINDOW);
    if (!dictionary.empty() &&
        deflateSetDictionary(&s, reinterpret_cast<const Bytef*>(dictionary.data()),
                             static_cast<uInt>(dictionary.size())) != Z_OK)
        throw std::runtime_error("compression failed");
    DeflatedPiece out;
    out.size = data.size();
    out.crc = 0;
    // zlib counts in 32-bit units: long pieces go in slices.
    constexpr std::size_t SLICE = std::size_t(1) << 30;
    for (std::size_t at = 0; at < data.size(); at += SLICE) {
        const std::size_t n = std::min(SLICE, data.size() - at);
        out.crc = static_cast<std::uint32_t>(
            crc32(out.crc, reinterpret_cast<const Bytef*>(data.data() + at), static_cast<uInt>(n)));
    }
    // An empty piece yields no compressed bytes, only crc 0 and size 0.
    if (data.empty()) return out;
    out.bytes.resize(deflateBound(&s, static_cast<uLong>(std::min(data.size(), SLICE))) + 64);
    std::size_t produced = 0;
    std::size_t at = 0;
    for (;;) {
        const std::size_t n = std::min(SLICE, data.size() - at);
        s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + at));
        s.avail_in = static_cast<uInt>(n);
        at += n;
        // Only the last slice is flushed, so earlier slices compress as one run with it.
        const int flush = at == data.size() ? Z_SYNC_FLUSH : Z_NO_FLUSH;
        do {
            if (out.bytes.size() - produced < 64) out.bytes.resize(out.bytes.size() * 2);
            s.next_out = reinterpret_cast<Bytef*>(out.bytes.data() + produced);
            s.avail_out = static_cast<uInt>(std::min(out.bytes.size() - produced, SLICE));
            const uInt before = s.avail_out;
            const int rc = ::deflate(&s, flush);
            if (rc == Z_STREAM_ERROR) throw std::runtime_error("compression failed");
            produced += before - s.avail_out;
        } while (s.avail_in > 0 || s.avail_out == 0);
        if (at == data.size()) break;
    }
    out.bytes.resize(produced);
    return out;
}

std::string PieceDeflater::final_block() {
    z_stream& s = z_->s;
    if (deflateReset(&s) != Z_OK) throw std::runtime_error("compression failed");
    char buf[16];
    s.next_in = nullptr;
    s.avail_in = 0;
    s.next_out = reinterpret_cast<Bytef*>(buf);
    s.avail_out = sizeof buf;
    if (::deflate(&s, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("compression failed");
    return std::string(buf, sizeof buf - s.avail_out);
}

}  // namespace dodedir::io
