#pragma once
// Raw deflate of one piece of a zip entry, independently of the others, so
// that several threads can compress the pieces of one entry at once. Each
// piece ends on a byte boundary (sync flush) and none is final; the pieces,
// concatenated in order and followed by final_block(), form the entry's
// deflate stream. The 32 KiB that precede a piece in the entry may be given
// as its dictionary, so that splitting costs next to nothing in size.
#include <cstdint>
#include <string>
#include <string_view>

namespace dodedir::io {

struct DeflatedPiece {
    std::string bytes;       // compressed
    std::uint32_t crc = 0;   // of the uncompressed piece
    std::uint64_t size = 0;  // uncompressed bytes
};

inline constexpr std::size_t DEFLATE_WINDOW = 32 * 1024;

class PieceDeflater {
public:
    PieceDeflater();
    ~PieceDeflater();
    PieceDeflater(const PieceDeflater&) = delete;
    PieceDeflater& operator=(const PieceDeflater&) = delete;

    // Throws std::runtime_error when zlib fails.
    DeflatedPiece deflate(std::string_view dictionary, std::string_view data);
    // The empty final block that closes a stream of pieces.
    std::string final_block();

private:
    struct Stream;
    Stream* z_;
};

}  // namespace dodedir::io
