// Password sign-in, remembered sign-in with refresh tokens, sign-out and attempt limiting,
// spoken over HTTP to a running service.
#include <fstream>
#include <iterator>

#include "service_fixture.h"

namespace dodedir::service::testing {
namespace {

using nlohmann::json;
using SignIn = ServiceTest;

// Builds a remembered sign-in body. user_id is JSON so that tests can pass a string or null, and
// an empty token leaves the refresh_token key out.
json auto_login_body(const json& user_id, const std::string& token) {
    json body = {{"user_id", user_id},  {"mac_address", "00:11:22:33:44:55"}, {"system", "Linux Dodedir"},
                 {"hostname", "desk"}, {"version", "1.5.2"}};
    if (!token.empty()) body["refresh_token"] = token;
    return body;
}

TEST_F(SignIn, SuccessCarriesTheFieldsTheProgramReads) {
    // The address is given in mixed case; the answer reports it in lower case.
    const auto answer = post("/api/client_login", login_body("Ada@Example.com", PASSWORD));
    EXPECT_EQ(answer["category"], "success");
    ASSERT_TRUE(answer["user"].is_object());
    EXPECT_TRUE(answer["user"]["id"].is_number_integer());
    EXPECT_EQ(answer["user"]["email"], "ada@example.com");
    ASSERT_TRUE(answer["latest_version"].is_object());
    EXPECT_TRUE(answer["latest_version"]["number"].is_string());
    EXPECT_TRUE(answer["latest_version"]["mandatory"].is_boolean());
    EXPECT_TRUE(answer["latest_version"]["download_url"].is_string());
    ASSERT_TRUE(answer["refresh_token"].is_string());
    // Each refresh token is a 64-character string.
    EXPECT_EQ(answer["refresh_token"].get<std::string>().size(), 64u);
    // Each sign-in gets its own token.
    EXPECT_NE(post("/api/client_login", login_body("ada@example.com", PASSWORD))["refresh_token"],
              answer["refresh_token"]);
}

TEST_F(SignIn, EachFailureHasItsCode) {
    // With a minimum of 1.5.0, login_body's default version 1.5.2 passes and 1.4.9 fails.
    restart_with_settings(R"({"min_client_version": "1.5.0"})");
    const struct {
        json body;
        const char* message;
    } cases[] = {
        {login_body("nobody@example.com", PASSWORD), "no user"},
        {login_body("", PASSWORD), "no user"},
        {login_body("ada@example.com", "wrong"), "wrong password"},
        {login_body("ada@example.com", ""), "wrong password"},
        {login_body("bob@example.com", PASSWORD), "unverified email"},
        {login_body("ada@example.com", PASSWORD, "1.4.9"), "version too low"},
        {login_body("ada@example.com", PASSWORD, ""), "version too low"},
    };
    for (const auto& c : cases) {
        // These failures still come with status 200; only the category and the message tell them
        // apart.
        const auto answer = post("/api/client_login", c.body);
        EXPECT_EQ(answer["category"], "failure") << c.body;
        EXPECT_EQ(answer["message"], c.message) << c.body;
        // No failure hands out a token or user details.
        EXPECT_FALSE(answer.contains("refresh_token")) << c.body;
        EXPECT_FALSE(answer.contains("user")) << c.body;
    }
    // An unverified address learns nothing before its password is right.
    EXPECT_EQ(post("/api/client_login", login_body("bob@example.com", "wrong"))["message"], "wrong password");
    // A version equal to the minimum is accepted.
    EXPECT_EQ(post("/api/client_login", login_body("ada@example.com", PASSWORD, "1.5.0"))["category"], "success");
}

TEST_F(SignIn, BodiesThatAreNotJsonObjectsAreRefused) {
    // Empty text, malformed JSON, an array and a JSON string all get 400 with a failure category.
    for (const char* body : {"", "not json", "[1, 2]", "\"text\""}) {
        const auto res = client->Post("/api/client_login", body, "application/json");
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400) << body;
        EXPECT_EQ(json::parse(res->body)["category"], "failure") << body;
    }
}

TEST_F(SignIn, RememberedSignInNeedsALiveRefreshTokenAndRenewsIt) {
    const auto first = post("/api/client_login", login_body("ada@example.com", PASSWORD));
    // The id is kept as JSON so that it can be sent back unchanged.
    const auto id = first["user"]["id"];
    const std::string token = first["refresh_token"];

    const auto again = post("/api/auto_login", auto_login_body(id, token));
    EXPECT_EQ(again["category"], "success");
    EXPECT_EQ(again["user"]["id"], id);
    EXPECT_EQ(again["user"]["email"], "ada@example.com");
    EXPECT_TRUE(again["latest_version"].is_object());
    const std::string renewed = again["refresh_token"];
    // Every remembered sign-in spends the token it used and issues a new one.
    EXPECT_NE(renewed, token);

    // The used token is spent; the new one works once more.
    const struct {
        json body;
        const char* why;
    } refused[] = {
        {auto_login_body(id, ""), "no token: the user id alone is not enough"},
        {auto_login_body(id, token), "a token already used"},
        {auto_login_body(id, std::string(64, '0')), "an unknown token"},
        {auto_login_body(id.get<int>() + 1, renewed), "someone else's id"},
        {auto_login_body("1", renewed), "an id that is not a number"},
        {auto_login_body(nullptr, renewed), "no id"},
    };
    for (const auto& c : refused) {
        const auto answer = post("/api/auto_login", c.body, 401);
        EXPECT_EQ(answer["category"], "failure") << c.why;
        EXPECT_EQ(answer["message"], "invalid refresh token") << c.why;
        EXPECT_FALSE(answer.contains("user")) << c.why;
    }
    // The refused attempts above did not spend the renewed token.
    EXPECT_EQ(post("/api/auto_login", auto_login_body(id, renewed))["category"], "success");
}

TEST_F(SignIn, LogoutRevokesTheToken) {
    const auto first = post("/api/client_login", login_body("ada@example.com", PASSWORD));
    const std::string token = first["refresh_token"];
    // Logout takes only the token, not a user id.
    EXPECT_EQ(post("/api/logout", {{"refresh_token", token}})["category"], "success");
    EXPECT_EQ(post("/api/auto_login", auto_login_body(first["user"]["id"], token), 401)["message"],
              "invalid refresh token");
    // Revoking twice, or a token never issued, answers the same.
    EXPECT_EQ(post("/api/logout", {{"refresh_token", token}})["category"], "success");
    // A body without refresh_token is a malformed request, answered with 400.
    EXPECT_EQ(post("/api/logout", json::object(), 400)["category"], "failure");
}

TEST_F(SignIn, RefreshTokensExpireAfterThirtyDays) {
    const auto first = post("/api/client_login", login_body("ada@example.com", PASSWORD));
    // Exactly 30 days later the token is dead, so a token lives at most 30 days.
    advance(std::chrono::hours(24 * 30));
    EXPECT_EQ(post("/api/auto_login", auto_login_body(first["user"]["id"], first["refresh_token"]), 401)["message"],
              "invalid refresh token");
}

TEST_F(SignIn, RememberedSignInChecksTheVersionToo) {
    const auto first = post("/api/client_login", login_body("ada@example.com", PASSWORD));
    // The token survives the restart because the database is kept, but the new minimum version is
    // checked on remembered sign-in as well.
    restart_with_settings(R"({"min_client_version": "2.0"})");
    EXPECT_EQ(post("/api/auto_login", auto_login_body(first["user"]["id"], first["refresh_token"]))["message"],
              "version too low");
}

TEST_F(SignIn, RepeatedWrongPasswordsAreSlowedDown) {
    // Each of the five wrong guesses still gets the plain wrong-password answer.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(post("/api/client_login", login_body("ada@example.com", "guess"))["message"], "wrong password") << i;
    }
    // Blocked now, even with the right password and another spelling of the address.
    const auto res = client->Post("/api/client_login", login_body("ADA@example.com", PASSWORD).dump(), "application/json");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 429);
    EXPECT_EQ(json::parse(res->body)["category"], "failure");
    EXPECT_EQ(json::parse(res->body)["message"], "too many attempts");
    // Retry-After must be a positive number of seconds.
    EXPECT_GT(std::stoi(res->get_header_value("Retry-After")), 0);
    // Other addresses are not affected.
    EXPECT_EQ(post("/api/client_login", login_body("bob@example.com", PASSWORD))["message"], "unverified email");
    // After the back-off the right password works again.
    advance(std::chrono::minutes(15));
    EXPECT_EQ(post("/api/client_login", login_body("ada@example.com", PASSWORD))["category"], "success");
}

TEST_F(SignIn, DatabaseHoldsNeitherPasswordsNorTokens) {
    const auto answer = post("/api/client_login", login_body("ada@example.com", PASSWORD));
    const std::string token = answer["refresh_token"];
    // The service is stopped first, so it is no longer writing the file whose raw bytes are
    // scanned.
    stop();
    std::ifstream in(database(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Guards against scanning the wrong file, which would make the checks below pass for nothing.
    ASSERT_NE(bytes.find("ada@example.com"), std::string::npos) << "not the database of this test";
    EXPECT_EQ(bytes.find(PASSWORD), std::string::npos);
    EXPECT_EQ(bytes.find(token), std::string::npos);
    // rfind with position 0 tests for a prefix: the stored hash must start with "pbkdf2-sha256$".
    EXPECT_EQ(query_text(database(), "SELECT password_hash FROM users WHERE email = 'ada@example.com'").rfind(
                  "pbkdf2-sha256$", 0),
              0u);
}

TEST_F(SignIn, RequestLogLeavesOutPasswordsTokensAndQueries) {
    const auto answer = post("/api/client_login", login_body("ada@example.com", PASSWORD));
    const std::string token = answer["refresh_token"];
    post("/api/logout", {{"refresh_token", token}});
    // A query string holding the address; the log must show the path without it.
    client->Get("/account?email=ada%40example.com");
    stop();
    const auto log = log_text();
    EXPECT_NE(log.find("POST /api/client_login 200 "), std::string::npos) << log;
    EXPECT_NE(log.find("GET /account 200 "), std::string::npos) << log;
    // Neither the address nor its URL-encoded form may appear, besides the password and the token.
    for (const std::string& secret : {PASSWORD, token, std::string("ada@example.com"), std::string("ada%40")}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in\n" << log;
    }
}

}  // namespace
}  // namespace dodedir::service::testing
