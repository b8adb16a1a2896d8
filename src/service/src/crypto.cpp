#include "dodedir/service/crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <charconv>
#include <stdexcept>
#include <vector>

namespace dodedir::service {
namespace {

constexpr std::string_view SCHEME = "pbkdf2-sha256";
constexpr std::size_t SALT_BYTES = 16;
constexpr std::size_t HASH_BYTES = 32;
constexpr int MAX_ITERATIONS = 10'000'000;

std::string to_hex(const unsigned char* data, std::size_t size) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        out += DIGITS[data[i] >> 4];
        out += DIGITS[data[i] & 0x0f];
    }
    return out;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool from_hex(std::string_view hex, std::vector<unsigned char>& out) {
    if (hex.empty() || hex.size() % 2 != 0) return false;
    out.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = hex_digit(hex[i]);
        const int lo = hex_digit(hex[i + 1]);
        if (hi < 0 || lo < 0) return false;
        out.push_back(static_cast<unsigned char>(hi * 16 + lo));
    }
    return true;
}

std::vector<unsigned char> pbkdf2(std::string_view password, const std::vector<unsigned char>& salt,
                                  int iterations, std::size_t length) {
    std::vector<unsigned char> out(length);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(),
                          static_cast<int>(out.size()), out.data()) != 1) {
        throw std::runtime_error("password hashing failed");
    }
    return out;
}

// Splits "a$b$c$d" into its four parts.
bool split_hash(std::string_view stored, std::string_view (&parts)[4]) {
    for (int i = 0; i < 3; ++i) {
        const auto dollar = stored.find('$');
        if (dollar == std::string_view::npos) return false;
        parts[i] = stored.substr(0, dollar);
        stored.remove_prefix(dollar + 1);
    }
    parts[3] = stored;
    return stored.find('$') == std::string_view::npos;
}

}  // namespace

std::string random_hex(std::size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    if (RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) != 1) {
        throw std::runtime_error("the system's random generator failed");
    }
    return to_hex(buffer.data(), buffer.size());
}

std::string sha256_hex(std::string_view text) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr) != 1) {
        throw std::runtime_error("SHA-256 failed");
    }
    return to_hex(digest, length);
}

std::string hash_password(std::string_view password, int iterations) {
    if (iterations < 1 || iterations > MAX_ITERATIONS) throw std::invalid_argument("bad PBKDF2 round count");
    std::vector<unsigned char> salt;
    from_hex(random_hex(SALT_BYTES), salt);
    const auto hash = pbkdf2(password, salt, iterations, HASH_BYTES);
    return std::string(SCHEME) + "$" + std::to_string(iterations) + "$" + to_hex(salt.data(), salt.size()) +
           "$" + to_hex(hash.data(), hash.size());
}

bool verify_password(std::string_view password, std::string_view stored) {
    std::string_view parts[4];
    if (!split_hash(stored, parts) || parts[0] != SCHEME) return false;
    int iterations = 0;
    const auto [end, ec] = std::from_chars(parts[1].data(), parts[1].data() + parts[1].size(), iterations);
    if (ec != std::errc() || end != parts[1].data() + parts[1].size() || iterations < 1 ||
        iterations > MAX_ITERATIONS) {
        return false;
    }
    std::vector<unsigned char> salt;
    std::vector<unsigned char> expected;
    if (!from_hex(parts[2], salt) || !from_hex(parts[3], expected)) return false;
    const auto actual = pbkdf2(password, salt, iterations, expected.size());
    return CRYPTO_memcmp(actual.data(), expected.data(), expected.size()) == 0;
}

}  // namespace dodedir::service
