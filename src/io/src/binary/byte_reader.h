#pragma once
// Little-endian reading of a byte range that never reads past its end: every
// read checks the remaining length and throws ShortData when it is too short.
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string_view>

namespace dodedir::io::binary {

// Thrown when a record or stream holds fewer bytes than its layout needs;
// the readers turn it into a ReadError that names the file and the place.
struct ShortData : std::runtime_error {
    ShortData() : std::runtime_error("data ends too early") {}
};

inline std::uint16_t le16(const unsigned char* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
inline std::uint32_t le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}
inline std::uint64_t le64(const unsigned char* p) { return le32(p) | (std::uint64_t(le32(p + 4)) << 32); }
inline double le_double(const unsigned char* p) {
    std::uint64_t bits = le64(p);
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

class ByteReader {
public:
    ByteReader() = default;
    ByteReader(const unsigned char* data, std::size_t size) : p_(data), end_(data + size) {}
    explicit ByteReader(std::string_view s)
        : ByteReader(reinterpret_cast<const unsigned char*>(s.data()), s.size()) {}

    std::size_t remaining() const { return std::size_t(end_ - p_); }
    const unsigned char* pos() const { return p_; }

    const unsigned char* take(std::size_t n) {
        if (remaining() < n) throw ShortData();
        const unsigned char* q = p_;
        p_ += n;
        return q;
    }
    void skip(std::size_t n) { take(n); }
    std::uint8_t u8() { return *take(1); }
    std::uint16_t u16() { return le16(take(2)); }
    std::uint32_t u32() { return le32(take(4)); }
    double f64() { return le_double(take(8)); }

private:
    const unsigned char* p_ = nullptr;
    const unsigned char* end_ = nullptr;
};

}  // namespace dodedir::io::binary
