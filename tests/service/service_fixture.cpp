/*
 * Implements the service test fixture. The two accounts are seeded once per process and copied
 * into each test's own folder. The service then runs in-process on a loopback port, on its own
 * thread, with a clock the test can move. SetUp copies the seed and then starts the service.
 * TearDown and restart_with_settings stop it before touching files. query_text reads one value
 * from a database file, read-only.
 */
#include "service_fixture.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <fstream>

#include "dodedir/service/accounts.h"
#include "dodedir/service/store.h"

namespace dodedir::service::testing {
namespace {

// Password hashing is slow on purpose, so the accounts are made once and copied per test.
std::filesystem::path& seeded_database() {
    // A function-local static, shared by every suite in the process; it is empty until the first
    // SetUpTestSuite.
    static std::filesystem::path path;
    return path;
}

}  // namespace

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dodedir-service-XXXXXX").string();
    // mkdtemp replaces the XXXXXX in place and creates the folder with owner-only access.
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    // Errors are swallowed so that the destructor never throws.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void ServiceTest::SetUpTestSuite() {
    // SetUpTestSuite runs once per suite, but the slow seeding happens once per process.
    if (!seeded_database().empty()) return;
    // Static so the seed folder outlives this call; a local TempDir would delete the seeded file
    // on return.
    static TempDir seed_dir;
    seeded_database() = seed_dir.path() / "service.sqlite3";
    Store store(seeded_database());
    add_account(store, "ada@example.com", PASSWORD, true, 0);
    add_account(store, "bob@example.com", PASSWORD, false, 0);
}

void ServiceTest::SetUp() {
    // copy_file refuses an existing target, but dir_ is fresh for each test. Each test therefore
    // starts from the seeded state and cannot see another test's changes.
    std::filesystem::copy_file(seeded_database(), database());
    start();
}

void ServiceTest::TearDown() { stop(); }

void ServiceTest::start() {
    ServiceOptions options;
    options.data_dir = dir_.path();
    // The offset is read atomically on every call, so advance() on the test thread shifts the
    // running service's time.
    options.clock = [this] { return system_now() + std::chrono::seconds(offset_seconds_.load()); };
    options.log = &log_;
    service_ = std::make_unique<Service>(options);
    // With port 0, bind reports the port the system picked, and the client connects to that port.
    const int port = service_->bind("127.0.0.1", 0);
    // serve blocks, so it runs on its own thread; stop() must join it before the fixture is
    // destroyed.
    thread_ = std::thread([this] { service_->serve(); });
    client = std::make_unique<httplib::Client>("127.0.0.1", port);
    // A 20-second read timeout leaves room for slow password hashing.
    client->set_read_timeout(20, 0);
}

void ServiceTest::stop() {
    // Calling stop twice is harmless, e.g. a test's own stop() followed by TearDown.
    if (!service_) return;
    service_->stop();
    // The service is stopped before joining, so serve has returned by the time the Service object
    // is destroyed.
    thread_.join();
    service_.reset();
    client.reset();
}

void ServiceTest::restart_with_settings(const std::string& settings_json) {
    stop();
    // The file is written while the service is down, so the new Service reads it when start builds
    // it.
    std::ofstream(dir_.path() / "settings.json") << settings_json;
    start();
}

nlohmann::json ServiceTest::post(const std::string& path, const nlohmann::json& body, int expected_status) {
    const auto res = client->Post(path.c_str(), body.dump(), "application/json");
    if (!res) throw std::runtime_error("POST " + path + " failed: " + httplib::to_string(res.error()));
    // EXPECT rather than ASSERT: a wrong status is recorded, but the body is still parsed, and a
    // body that is not JSON throws.
    EXPECT_EQ(res->status, expected_status) << "POST " << path << ": " << res->body;
    return nlohmann::json::parse(res->body);
}

nlohmann::json ServiceTest::get(const std::string& path, int expected_status) {
    const auto res = client->Get(path.c_str());
    if (!res) throw std::runtime_error("GET " + path + " failed: " + httplib::to_string(res.error()));
    EXPECT_EQ(res->status, expected_status) << "GET " << path << ": " << res->body;
    return nlohmann::json::parse(res->body);
}

nlohmann::json ServiceTest::login_body(const std::string& email, const std::string& password,
                                       const std::string& version) {
    return {{"email", email},         {"password", password},   {"mac_address", "00:11:22:33:44:55"},
            {"system", "Linux Dodedir"}, {"hostname", "desk"}, {"version", version}};
}

std::string query_text(const std::filesystem::path& database, const std::string& sql) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(database.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // sqlite3_open_v2 may create a handle even when it fails, so the handle is closed before
        // throwing.
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + database.string());
    }
    sqlite3_stmt* stmt = nullptr;
    std::string out;
    // Only the first column of the first row is read. A failed prepare, an empty result or a NULL
    // value all give an empty string.
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        out = text ? text : "";
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

}  // namespace dodedir::service::testing
