#pragma once
// The service's SQLite database: accounts, refresh tokens, statistics records and the
// codes of social sign-ins. Safe to use from several threads.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>

struct sqlite3;

namespace dodedir::service {

class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct User {
    std::int64_t id = 0;
    std::string email;  // may be empty for a social account without address
    bool verified = false;
    std::string password_hash;  // empty for social accounts
};

class Store {
public:
    // Opens (and creates) the database file; the file is readable by its owner only.
    explicit Store(const std::filesystem::path& file);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // email must already be normalised. Throws StoreError when the address is taken.
    std::int64_t add_user(const std::string& email, const std::string& password_hash, bool verified,
                          std::int64_t now);
    std::optional<User> find_user_by_email(const std::string& email);
    std::optional<User> find_user(std::int64_t id);

    // The account linked to a provider's subject, made on first use.
    std::int64_t social_user(const std::string& provider, const std::string& subject,
                             const std::string& email, std::int64_t now);

    // Refresh tokens are kept as hashes only.
    void add_refresh_token(const std::string& token_hash, std::int64_t user_id, std::int64_t now,
                           std::int64_t expires);
    // True when token_hash is a token of user_id that is neither revoked nor expired.
    bool refresh_token_live(const std::string& token_hash, std::int64_t user_id, std::int64_t now);
    // Revokes old_hash and stores new_hash in one step, when old_hash is a live token of
    // user_id; false (and nothing changed) otherwise.
    bool rotate_refresh_token(const std::string& old_hash, std::int64_t user_id,
                              const std::string& new_hash, std::int64_t now, std::int64_t expires);
    // False when the token is unknown or already revoked.
    bool revoke_refresh_token(const std::string& token_hash, std::int64_t now);

    void add_stats(std::int64_t user_id, const std::string& stats_json, std::int64_t now);

    // Codes of social sign-ins, kept until fetched once or until they are older than max_age seconds.
    void put_social_code(const std::string& provider, const std::string& state, const std::string& code,
                         std::int64_t now);
    std::optional<std::string> take_social_code(const std::string& provider, const std::string& state,
                                                std::int64_t now, std::int64_t max_age);

private:
    class Statement;
    void exec(const char* sql);
    // Runs work in one transaction: committed when it returns true, rolled back when it
    // returns false or throws. The caller holds mutex_.
    bool transaction(const std::function<bool()>& work);
    void insert_refresh_token(const std::string& token_hash, std::int64_t user_id, std::int64_t now,
                              std::int64_t expires);
    template <class Key>
    std::optional<User> read_user(const char* where, const Key& key);

    std::mutex mutex_;
    sqlite3* db_ = nullptr;
};

}  // namespace dodedir::service
