/*
 * These tests check password hashing and random tokens. hash_password yields
 * "pbkdf2-sha256$rounds$salt$hash" with a fresh salt, and verify_password accepts only the same
 * password against a well-formed stored value. random_hex gives lowercase hex for a byte count,
 * and sha256_hex is checked against fixed digests.
 */
#include "dodedir/service/crypto.h"

#include <gtest/gtest.h>

#include <string>

namespace dodedir::service {
namespace {

TEST(PasswordHash, VerifiesOnlyTheSamePassword) {
    // 1000 rounds keep the test quick, while the default is PASSWORD_ITERATIONS.
    const auto stored = hash_password("Pa ss~1", 1000);
    EXPECT_TRUE(verify_password("Pa ss~1", stored));
    // The cases are a case change, a dropped character, a trailing space and the empty password.
    for (const std::string other : {"pa ss~1", "Pa ss~", "Pa ss~1 ", ""}) {
        EXPECT_FALSE(verify_password(other, stored)) << other;
    }
}

TEST(PasswordHash, SaltsEachHashAndUsesTheDefaultRounds) {
    const auto a = hash_password("same");
    const auto b = hash_password("same");
    // Two hashes of one password differ, so each must get its own salt.
    EXPECT_NE(a, b);
    EXPECT_EQ(a.rfind("pbkdf2-sha256$" + std::to_string(PASSWORD_ITERATIONS) + "$", 0), 0u) << a;
    EXPECT_GE(PASSWORD_ITERATIONS, 200000);
    EXPECT_EQ(a.find("same"), std::string::npos);
    // scheme$rounds$salt$hash with a 16-byte salt and a 32-byte hash, both in hex
    const auto salt_start = a.find('$', a.find('$') + 1) + 1;
    const auto hash_start = a.find('$', salt_start) + 1;
    EXPECT_EQ(hash_start - 1 - salt_start, 32u);
    EXPECT_EQ(a.size() - hash_start, 64u);
}

TEST(PasswordHash, MalformedStoredValuesNeverMatch) {
    const auto good = hash_password("pw", 1000);
    const auto tail = good.substr(good.find('$', good.find('$') + 1));  // "$salt$hash"
    // Refused forms are: no separators, a wrong scheme, zero, negative, suffixed or oversized
    // rounds, a non-hex or odd-length salt, an extra field, and a trailing empty field.
    const std::string cases[] = {
        "",
        "pw",
        "sha1$1000" + tail,
        "pbkdf2-sha256$0" + tail,
        "pbkdf2-sha256$-5" + tail,
        "pbkdf2-sha256$1000x" + tail,
        "pbkdf2-sha256$99999999999" + tail,
        "pbkdf2-sha256$1000$zz$00",
        "pbkdf2-sha256$1000$abc$00",
        "pbkdf2-sha256$1000$" + tail.substr(1) + "$00",
        good + "$",
    };
    for (const auto& stored : cases) EXPECT_FALSE(verify_password("pw", stored)) << stored;
}

TEST(RandomTokens, AreHexOfTheAskedLengthAndDiffer) {
    // 32 bytes come out as 64 hex characters.
    const auto a = random_hex(32);
    const auto b = random_hex(32);
    EXPECT_EQ(a.size(), 64u);
    EXPECT_NE(a, b);
    EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
}

TEST(Sha256, MatchesKnownDigests) {
    EXPECT_EQ(sha256_hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

}  // namespace
}  // namespace dodedir::service
