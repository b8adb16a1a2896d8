#pragma once
// Runs the service in-process on a free loopback port with its own data folder and a
// clock the test can move.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "dodedir/service/service.h"

namespace dodedir::service::testing {

// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Verified "ada@example.com" and unverified "bob@example.com", both with PASSWORD.
inline const std::string PASSWORD = "correct horse 1";

class ServiceTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // Restarts the service with this settings.json (the database is kept).
    void restart_with_settings(const std::string& settings_json);
    void stop();

    nlohmann::json post(const std::string& path, const nlohmann::json& body, int expected_status = 200);
    nlohmann::json get(const std::string& path, int expected_status = 200);
    // A sign-in body as the program sends it.
    static nlohmann::json login_body(const std::string& email, const std::string& password,
                                     const std::string& version = "1.5.2");
    void advance(std::chrono::seconds by) { offset_seconds_ += by.count(); }
    std::filesystem::path database() const { return dir_.path() / "service.sqlite3"; }
    std::string log_text() const { return log_.str(); }

    std::unique_ptr<httplib::Client> client;

private:
    void start();

    TempDir dir_;
    std::atomic<long long> offset_seconds_{0};
    std::ostringstream log_;
    std::unique_ptr<Service> service_;
    std::thread thread_;
};

// Runs a statement's first column of the first row on a database file, as text.
std::string query_text(const std::filesystem::path& database, const std::string& sql);

}  // namespace dodedir::service::testing
