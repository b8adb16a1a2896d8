#pragma once
// Password hashes and random tokens.
#include <cstddef>
#include <string>
#include <string_view>

namespace dodedir::service {

// PBKDF2-HMAC-SHA-256 rounds for new password hashes.
inline constexpr int PASSWORD_ITERATIONS = 210000;

// "pbkdf2-sha256$ROUNDS$SALT$HASH" with a fresh 16-byte salt; SALT and HASH in hex.
std::string hash_password(std::string_view password, int iterations = PASSWORD_ITERATIONS);

// True when password matches a hash made by hash_password (compared in constant time).
// A malformed stored hash never matches.
bool verify_password(std::string_view password, std::string_view stored);

// bytes random bytes from the system's generator, as lower-case hex.
std::string random_hex(std::size_t bytes);

// SHA-256 of text, as lower-case hex.
std::string sha256_hex(std::string_view text);

}  // namespace dodedir::service
