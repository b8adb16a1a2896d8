/*
 * Keeps the service's users, social logins, refresh tokens, stats records and pending social codes
 * in one SQLite file. The constructor creates the file with owner-only permissions, opens it in
 * serialized mode, turns on foreign keys and creates any missing tables. Each public method takes
 * mutex_ and then runs one or more Statement objects, which prepare, bind and step their SQL and
 * finalize it when they go out of scope; prepare, bind and step failures become StoreError. The
 * multi-step writes run inside transaction(), which does not lock, so it and insert_refresh_token
 * must only be called while mutex_ is held.
 */
#include "dodedir/service/store.h"

#include <sqlite3.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace dodedir::service {

// One prepared statement, finalized on scope exit.
class Store::Statement {
public:
    // The length -1 makes SQLite read the SQL up to its terminating NUL, so only one C string is
    // accepted.
    Statement(sqlite3* db, const char* sql) : db_(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) fail("prepare");
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // SQLITE_TRANSIENT makes SQLite copy the bytes, so temporaries may be bound. Indices start at
    // 1, and returning *this lets binds be chained.
    Statement& bind(int index, const std::string& text) {
        if (sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) !=
            SQLITE_OK) {
            fail("bind");
        }
        return *this;
    }
    Statement& bind(int index, std::int64_t value) {
        if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) fail("bind");
        return *this;
    }
    // True while a row is there.
    bool step() {
        const int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        // Every constraint failure (UNIQUE, primary key, NOT NULL, foreign key) gets this one
        // message, not only duplicates. Any other code throws with the connection's error text.
        if (rc == SQLITE_CONSTRAINT) throw StoreError("already exists");
        fail("step");
    }
    std::int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }
    // A NULL column gives an empty string. The length comes from sqlite3_column_bytes, called
    // after sqlite3_column_text, so embedded NUL bytes are kept.
    std::string text(int column) const {
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return data ? std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
    }

private:
    [[noreturn]] void fail(const char* what) const {
        throw StoreError(std::string("database ") + what + ": " + sqlite3_errmsg(db_));
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

namespace {

// Runs on every open, and IF NOT EXISTS leaves existing tables as they are. users.email may be
// NULL for social-only users; SQLite lets several NULLs share a UNIQUE column. A refresh token
// with revoked_at NULL has not been revoked.
constexpr const char* SCHEMA = R"sql(
CREATE TABLE IF NOT EXISTS users (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  email TEXT UNIQUE,
  password_hash TEXT NOT NULL DEFAULT '',
  verified INTEGER NOT NULL DEFAULT 0,
  created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS social_accounts (
  provider TEXT NOT NULL,
  subject TEXT NOT NULL,
  user_id INTEGER NOT NULL REFERENCES users(id),
  email TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (provider, subject));
CREATE TABLE IF NOT EXISTS refresh_tokens (
  token_hash TEXT PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id),
  issued_at INTEGER NOT NULL,
  expires_at INTEGER NOT NULL,
  revoked_at INTEGER);
CREATE TABLE IF NOT EXISTS stats (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  user_id INTEGER NOT NULL REFERENCES users(id),
  received_at INTEGER NOT NULL,
  record TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS social_codes (
  provider TEXT NOT NULL,
  state TEXT NOT NULL,
  code TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  PRIMARY KEY (provider, state));
)sql";

// A social account's record shows the provider's address when the account has none.
constexpr const char* USER_COLUMNS =
    "SELECT u.id, COALESCE(u.email, (SELECT s.email FROM social_accounts s WHERE s.user_id = u.id LIMIT 1), ''),"
    " u.verified, u.password_hash FROM users u ";

}  // namespace

Store::Store(const std::filesystem::path& file) {
    // Made owner-only before SQLite first writes to it.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, S_IRUSR | S_IWUSR);
    // The descriptor is closed at once; it only exists to create the file. The 0600 mode applies
    // only when open creates the file, so an existing file keeps its permissions.
    if (fd < 0) throw StoreError(file.string() + ": cannot be opened");
    ::close(fd);
    const int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                                   nullptr);
    // sqlite3_open_v2 may return a handle even when it fails, and that handle must still be
    // closed; a null handle means SQLite could not allocate one.
    if (rc != SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw StoreError(file.string() + ": " + message);
    }
    // Waits up to 5000 ms for another connection's lock before a statement fails with SQLITE_BUSY.
    sqlite3_busy_timeout(db_, 5000);
    // The destructor does not run for a constructor that throws, so the handle is closed here
    // before rethrowing.
    try {
        exec("PRAGMA foreign_keys = ON;");
        exec(SCHEMA);
    } catch (const StoreError& e) {
        sqlite3_close(db_);
        throw StoreError(file.string() + ": " + e.what());
    }
}

Store::~Store() { sqlite3_close(db_); }

// sqlite3_exec runs every statement in the text, which is how the several CREATEs in SCHEMA run in
// one call.
void Store::exec(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw StoreError("database: " + message);
    }
}

// BEGIN IMMEDIATE takes the write lock at the start. When work returns false, or throws,
// everything it wrote is rolled back; an exception is rethrown after the rollback. The return
// value tells the caller whether the changes were committed.
bool Store::transaction(const std::function<bool()>& work) {
    exec("BEGIN IMMEDIATE");
    bool commit = false;
    try {
        commit = work();
    } catch (...) {
        exec("ROLLBACK");
        throw;
    }
    exec(commit ? "COMMIT" : "ROLLBACK");
    return commit;
}

std::int64_t Store::add_user(const std::string& email, const std::string& password_hash, bool verified,
                             std::int64_t now) {
    std::lock_guard lock(mutex_);
    Statement insert(db_, "INSERT INTO users (email, password_hash, verified, created_at) VALUES (?, ?, ?, ?)");
    insert.bind(1, email).bind(2, password_hash).bind(3, std::int64_t{verified}).bind(4, now);
    // Every StoreError from this step, whatever its cause, is reported as an existing account. The
    // rowid read afterwards belongs to this insert because mutex_ is still held.
    try {
        insert.step();
    } catch (const StoreError&) {
        throw StoreError(email + " already has an account");
    }
    return sqlite3_last_insert_rowid(db_);
}

// Appends the WHERE text to USER_COLUMNS and binds key to the single placeholder, so Key must
// match one of Statement's bind overloads. Only the first row is read; id and email are both
// unique.
template <class Key>
std::optional<User> Store::read_user(const char* where, const Key& key) {
    std::lock_guard lock(mutex_);
    Statement query(db_, (std::string(USER_COLUMNS) + where).c_str());
    query.bind(1, key);
    if (!query.step()) return std::nullopt;
    return User{query.integer(0), query.text(1), query.integer(2) != 0, query.text(3)};
}

// The comparison is exact and case-sensitive, because the column declares no collation.
std::optional<User> Store::find_user_by_email(const std::string& email) { return read_user("WHERE u.email = ?", email); }

std::optional<User> Store::find_user(std::int64_t id) { return read_user("WHERE u.id = ?", id); }

// An existing link returns its user unchanged, and the email it stored is not updated. Otherwise a
// new verified user with a NULL email and its link are written in one transaction, so if the link
// insert fails the user row is rolled back too.
std::int64_t Store::social_user(const std::string& provider, const std::string& subject, const std::string& email,
                                std::int64_t now) {
    std::lock_guard lock(mutex_);
    Statement find(db_, "SELECT user_id FROM social_accounts WHERE provider = ? AND subject = ?");
    find.bind(1, provider).bind(2, subject);
    if (find.step()) return find.integer(0);
    std::int64_t id = 0;
    transaction([&] {
        Statement user(db_, "INSERT INTO users (email, verified, created_at) VALUES (NULL, 1, ?)");
        user.bind(1, now).step();
        id = sqlite3_last_insert_rowid(db_);
        Statement link(db_, "INSERT INTO social_accounts (provider, subject, user_id, email) VALUES (?, ?, ?, ?)");
        link.bind(1, provider).bind(2, subject).bind(3, id).bind(4, email).step();
        return true;
    });
    return id;
}

void Store::add_refresh_token(const std::string& token_hash, std::int64_t user_id, std::int64_t now,
                              std::int64_t expires) {
    std::lock_guard lock(mutex_);
    insert_refresh_token(token_hash, user_id, now, expires);
}

// Takes no lock, so the caller must hold mutex_. A hash already in the table throws "already
// exists".
void Store::insert_refresh_token(const std::string& token_hash, std::int64_t user_id, std::int64_t now,
                                 std::int64_t expires) {
    Statement insert(db_, "INSERT INTO refresh_tokens (token_hash, user_id, issued_at, expires_at) VALUES (?, ?, ?, ?)");
    insert.bind(1, token_hash).bind(2, user_id).bind(3, now).bind(4, expires).step();
}

bool Store::refresh_token_live(const std::string& token_hash, std::int64_t user_id, std::int64_t now) {
    std::lock_guard lock(mutex_);
    // Live means the hash belongs to this user, has not been revoked and has not yet expired. For
    // example, expires_at 100 at now 100 is already dead.
    Statement query(db_,
                    "SELECT 1 FROM refresh_tokens WHERE token_hash = ? AND user_id = ? AND revoked_at IS NULL"
                    " AND expires_at > ?");
    query.bind(1, token_hash).bind(2, user_id).bind(3, now);
    return query.step();
}

bool Store::rotate_refresh_token(const std::string& old_hash, std::int64_t user_id, const std::string& new_hash,
                                 std::int64_t now, std::int64_t expires) {
    std::lock_guard lock(mutex_);
    return transaction([&] {
        Statement revoke(db_,
                         "UPDATE refresh_tokens SET revoked_at = ? WHERE token_hash = ? AND user_id = ?"
                         " AND revoked_at IS NULL AND expires_at > ?");
        revoke.bind(1, now).bind(2, old_hash).bind(3, user_id).bind(4, now).step();
        // No single matching live row (unknown hash, another user, already revoked or expired)
        // rolls back and returns false without issuing a new token. A token can therefore be
        // rotated only once, and the old token is revoked only when the new one is inserted with
        // it.
        if (sqlite3_changes(db_) != 1) return false;
        insert_refresh_token(new_hash, user_id, now, expires);
        return true;
    });
}

bool Store::revoke_refresh_token(const std::string& token_hash, std::int64_t now) {
    std::lock_guard lock(mutex_);
    // Matches any user and any expiry. It returns false when the hash is unknown or was already
    // revoked.
    Statement revoke(db_, "UPDATE refresh_tokens SET revoked_at = ? WHERE token_hash = ? AND revoked_at IS NULL");
    revoke.bind(1, now).bind(2, token_hash).step();
    return sqlite3_changes(db_) == 1;
}

void Store::add_stats(std::int64_t user_id, const std::string& stats_json, std::int64_t now) {
    std::lock_guard lock(mutex_);
    Statement insert(db_, "INSERT INTO stats (user_id, received_at, record) VALUES (?, ?, ?)");
    insert.bind(1, user_id).bind(2, now).bind(3, stats_json).step();
}

void Store::put_social_code(const std::string& provider, const std::string& state, const std::string& code,
                            std::int64_t now) {
    std::lock_guard lock(mutex_);
    // A second code for the same provider and state replaces the first and resets its created_at.
    Statement insert(db_,
                     "INSERT OR REPLACE INTO social_codes (provider, state, code, created_at) VALUES (?, ?, ?, ?)");
    insert.bind(1, provider).bind(2, state).bind(3, code).bind(4, now).step();
}

std::optional<std::string> Store::take_social_code(const std::string& provider, const std::string& state,
                                                   std::int64_t now, std::int64_t max_age) {
    std::lock_guard lock(mutex_);
    // First removes stale codes of every provider. With now 1000 and max_age 300, codes created at
    // 700 or earlier are deleted, and a code from 701 survives.
    Statement expire(db_, "DELETE FROM social_codes WHERE created_at <= ?");
    expire.bind(1, now - max_age).step();
    Statement take(db_, "DELETE FROM social_codes WHERE provider = ? AND state = ? RETURNING code");
    take.bind(1, provider).bind(2, state);
    if (!take.step()) return std::nullopt;
    std::string code = take.text(0);
    // Steps on to SQLITE_DONE so the delete is finished before the statement is finalized. The
    // code is removed as it is returned, so it can be taken only once.
    while (take.step()) {
    }
    return code;
}

}  // namespace dodedir::service
