// The other endpoints and pages, spoken over HTTP to a running service.
#include <algorithm>

#include "dodedir/service/pages.h"
#include "service_fixture.h"

namespace dodedir::service::testing {
namespace {

using nlohmann::json;
// ada_id signs in as the fixture's user with PASSWORD and returns the id from the answer.
class Endpoints : public ServiceTest {
protected:
    json ada_id() { return post("/api/client_login", login_body("ada@example.com", PASSWORD))["user"]["id"]; }
};

TEST_F(Endpoints, VersionCheckAnswersTheRecordForTheSystem) {
    // latest_version is the default record, and latest_version_by_system overrides it for one
    // named system.
    restart_with_settings(R"({"latest_version": {"number": "1.6.0", "download_url": "https://dl/x.deb"},
                              "latest_version_by_system": {"Windows Dodedir Store": {"number": "1.7.0", "mandatory": true}}})");
    const auto linux_answer = get("/api/version/check?system=Linux%20Dodedir");
    EXPECT_EQ(linux_answer["category"], "success");
    // Linux has no override, so it gets the default, with mandatory filled in as false.
    EXPECT_EQ(linux_answer["latest_version"], json::parse(R"({"number": "1.6.0", "mandatory": false, "download_url": "https://dl/x.deb"})"));
    const auto store_answer = get("/api/version/check?system=Windows%20Dodedir%20Store");
    EXPECT_EQ(store_answer["latest_version"]["number"], "1.7.0");
    EXPECT_EQ(store_answer["latest_version"]["mandatory"], true);
    // Without a system parameter the default record is answered.
    EXPECT_EQ(get("/api/version/check")["latest_version"]["number"], "1.6.0");
}

TEST_F(Endpoints, AnnouncementPagesCarryTheirHiddenDataOnOneLine) {
    // The "-->" inside the html checks that the page text is kept verbatim, outside the
    // hidden-data comment.
    restart_with_settings(R"({"announcements": {"en": {"html": "<h1>New --> things</h1>", "validation_date": "2031-05-06",
                                                       "intended_system_builds": ["Windows Dodedir", "Linux Dodedir"]}}})");
    const auto en = client->Get("/announcement/en");
    ASSERT_TRUE(en);
    EXPECT_EQ(en->status, 200);
    EXPECT_EQ(en->get_header_value("Content-Type").rfind("text/html", 0), 0u);
    const std::string prefix = "<!-- Hidden data: ";
    const auto start = en->body.find(prefix);
    ASSERT_NE(start, std::string::npos) << en->body;
    const auto line_end = en->body.find('\n', start);
    const auto end = en->body.find(" -->", start);
    // The hidden data must close with " -->" before the first line break after it.
    ASSERT_LT(end, line_end);
    const auto data = json::parse(en->body.substr(start + prefix.size(), end - start - prefix.size()));
    // Only validation_date and intended_system_builds go into the hidden data, and the html stays
    // out of it.
    EXPECT_EQ(data, json::parse(R"({"validation_date": "2031-05-06",
                                    "intended_system_builds": ["Windows Dodedir", "Linux Dodedir"]})"));
    EXPECT_NE(en->body.find("<h1>New --> things</h1>"), std::string::npos);

    // No announcement for Chinese: a page without hidden data, which the program never shows.
    const auto cn = client->Get("/announcement/cn");
    ASSERT_TRUE(cn);
    EXPECT_EQ(cn->status, 200);
    EXPECT_EQ(cn->body.find("Hidden data"), std::string::npos);
    // "de" is not a known language, so it answers 404 rather than the empty page.
    const auto other = client->Get("/announcement/de");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->status, 404);
}

TEST_F(Endpoints, StatsAreStoredOrRefusedWith500) {
    const auto id = ada_id();
    // shared_columns is a JSON string, not an object, and is stored as given.
    const json record = {{"files", 3}, {"rows", 120}, {"shared_columns", "{\"Name\": false}"}, {"system", "Linux Dodedir"}};
    const auto answer = post("/api/stats", {{"user_id", id}, {"stats", record}});
    EXPECT_EQ(answer["result"], "success");
    EXPECT_EQ(query_text(database(), "SELECT COUNT(*) FROM stats"), "1");
    EXPECT_EQ(json::parse(query_text(database(), "SELECT record FROM stats")), record);
    EXPECT_EQ(query_text(database(), "SELECT user_id FROM stats"), std::to_string(id.get<int>()));

    // The refusals are an unknown user, stats that are not an object, missing stats and a missing
    // user_id. Each answers 500, and the row count stays at one.
    const json refused[] = {
        {{"user_id", 9999}, {"stats", record}},
        {{"user_id", id}, {"stats", "text"}},
        {{"user_id", id}},
        {{"stats", record}},
    };
    for (const auto& body : refused) EXPECT_EQ(post("/api/stats", body, 500)["result"], "failure") << body;
    EXPECT_EQ(query_text(database(), "SELECT COUNT(*) FROM stats"), "1");
}

TEST_F(Endpoints, MappingAnswersAnObjectForAPromptAndTextForChat) {
    const auto id = ada_id();
    // A list of header lists maps each distinct header once. "Qty" appears twice but yields one
    // key, and "QTY" maps to "Qty".
    const auto first = post("/v2/mapping", {{"user_id", id}, {"prompt", json::parse(R"([["Qty", "Name"], ["QTY"], ["Qty"]])")}, {"new_chat", true}});
    EXPECT_EQ(first["category"], "success");
    EXPECT_EQ(first["message"]["answer"], json::parse(R"({"Qty": "Qty", "Name": "Name", "QTY": "Qty"})"));
    const auto chat = post("/v2/mapping", {{"user_id", id}, {"prompt", "why?"}, {"new_chat", false}});
    EXPECT_EQ(chat["category"], "success");
    EXPECT_TRUE(chat["message"]["answer"].is_string());

    // An unknown user is answered with the message "no user".
    EXPECT_EQ(post("/v2/mapping", {{"user_id", 9999}, {"prompt", json::array()}, {"new_chat", true}})["message"], "no user");
    // A string prompt with new_chat true, or a missing new_chat, is refused with 400.
    EXPECT_EQ(post("/v2/mapping", {{"user_id", id}, {"prompt", "text"}, {"new_chat", true}}, 400)["category"], "failure");
    EXPECT_EQ(post("/v2/mapping", {{"user_id", id}, {"prompt", json::array()}}, 400)["category"], "failure");
}

TEST_F(Endpoints, SocialCodesAreHandedOutOnceAfterTheRedirect) {
    // The state is 32 hex characters, and nothing is stored for it before a redirect.
    const std::string state = "0123456789abcdef0123456789abcdef";
    EXPECT_EQ(get("/api/social_code/google/" + state)["category"], "failure");

    // The code arrives URL-encoded, and %2F comes back as "/".
    const auto redirect = client->Get(("/api/google_auth?code=g-code%2F1&state=" + state).c_str());
    ASSERT_TRUE(redirect);
    EXPECT_EQ(redirect->status, 200);
    EXPECT_EQ(redirect->get_header_value("Content-Type").rfind("text/html", 0), 0u);
    // The code belongs to its provider and state only.
    EXPECT_EQ(get("/api/social_code/wechat/" + state)["category"], "failure");
    EXPECT_EQ(get("/api/social_code/google/" + state + "0")["category"], "failure");
    const auto answer = get("/api/social_code/google/" + state);
    EXPECT_EQ(answer["category"], "success");
    EXPECT_EQ(answer["code"], "g-code/1");
    // A second fetch fails because the code is removed when handed out.
    EXPECT_EQ(get("/api/social_code/google/" + state)["category"], "failure");

    // Apple posts a form and the program wants the ID token.
    const auto apple = client->Post("/api/apple_auth", "code=c1&id_token=tok.en.sig&state=" + state,
                                    "application/x-www-form-urlencoded");
    ASSERT_TRUE(apple);
    EXPECT_EQ(apple->status, 200);
    EXPECT_EQ(get("/api/social_code/apple/" + state)["code"], "tok.en.sig");

    // WeChat's redirect; a code not fetched within ten minutes is gone.
    ASSERT_TRUE(client->Get(("/wechat_auth?code=w1&state=" + state).c_str()));
    // advance moves the service clock 11 minutes, past the 10-minute lifetime.
    advance(std::chrono::minutes(11));
    EXPECT_EQ(get("/api/social_code/wechat/" + state)["category"], "failure");

    // Redirects without a usable state keep nothing.
    for (const char* path : {"/wechat_auth?code=w1", "/wechat_auth?code=w1&state=a%20b", "/api/google_auth?state=abc"}) {
        const auto res = client->Get(path);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400) << path;
    }
}

TEST_F(Endpoints, RegisteredSocialUsersSignInWithTheirRefreshToken) {
    const json google = {{"sub", "108"}, {"email", "g@example.com"}};
    // Registering returns a user_id and a refresh_token, and registering the same subject again
    // returns the same id.
    const auto first = post("/api/register_user", {{"user_info", google}, {"login_type", "google"}});
    EXPECT_EQ(first["category"], "success");
    const auto id = first["data"]["user_id"];
    ASSERT_TRUE(id.is_number_integer());
    EXPECT_EQ(post("/api/register_user", {{"user_info", google}, {"login_type", "google"}})["data"]["user_id"], id);
    // The same subject at another provider is another user.
    const auto wechat = post("/api/register_user", {{"user_info", {{"openid", "108"}}}, {"login_type", "wechat"}});
    EXPECT_NE(wechat["data"]["user_id"], id);

    // The refresh token from registration signs the user in, and the email recorded at
    // registration is returned.
    const auto signed_in = post("/api/auto_login", {{"user_id", id}, {"refresh_token", first["data"]["refresh_token"]},
                                                   {"version", "1.5.2"}, {"system", "Linux Dodedir"}});
    EXPECT_EQ(signed_in["category"], "success");
    EXPECT_EQ(signed_in["user"]["email"], "g@example.com");

    // Apple's ID token names its subject in the payload: {"sub":"apple-7"}.
    const auto apple = post("/api/register_user",
                            {{"user_info", {{"id_token", "eyJhbGciOiJub25lIn0.eyJzdWIiOiJhcHBsZS03In0.c2ln"}}}, {"login_type", "apple"}});
    EXPECT_TRUE(apple["data"]["user_id"].is_number_integer());

    // The refusals are an unknown provider, Google info without sub, an Apple token that is not a
    // JWT, and user_info that is not an object.
    const json refused[] = {
        {{"user_info", google}, {"login_type", "facebook"}},
        {{"user_info", {{"email", "x@example.com"}}}, {"login_type", "google"}},
        {{"user_info", {{"id_token", "not-a-jwt"}}}, {"login_type", "apple"}},
        {{"user_info", "108"}, {"login_type", "google"}},
    };
    for (const auto& body : refused) EXPECT_EQ(post("/api/register_user", body, 400)["category"], "failure") << body;
}

TEST_F(Endpoints, BrowserPagesAreHtml) {
    // The list holds the account page with and without email, plus every info page. Each listed
    // required path must be among them.
    std::vector<std::string> paths = {"/account?email=a%40b.c", "/account"};
    for (const auto& page : info_pages()) paths.push_back(page.path);
    for (const char* required : {"/register", "/reset_password", "/download", "/docs", "/contact", "/release"}) {
        EXPECT_NE(std::find(paths.begin(), paths.end(), required), paths.end()) << required;
    }
    for (const auto& path : paths) {
        const auto res = client->Get(path.c_str());
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 200) << path;
        EXPECT_EQ(res->get_header_value("Content-Type"), "text/html; charset=utf-8") << path;
        EXPECT_NE(res->body.find("<html>"), std::string::npos) << path;
    }
    // The email decodes to "<script>@x" and must appear HTML-escaped.
    const auto account = client->Get("/account?email=%3Cscript%3E%40x");
    ASSERT_TRUE(account);
    EXPECT_EQ(account->body.find("<script>"), std::string::npos);
    EXPECT_NE(account->body.find("&lt;script&gt;@x"), std::string::npos);
}

TEST_F(Endpoints, UnknownPathsAnswer404Html) {
    // The cases include a GET to an API path, an unknown provider and an empty language. All get
    // an HTML 404.
    for (const char* path : {"/nothing", "/api/client_login", "/api/social_code/myspace/abc", "/announcement/"}) {
        const auto res = client->Get(path);
        ASSERT_TRUE(res) << path;
        EXPECT_EQ(res->status, 404) << path;
        EXPECT_EQ(res->get_header_value("Content-Type").rfind("text/html", 0), 0u) << path;
        EXPECT_NE(res->body.find("404"), std::string::npos) << path;
        // Parsing without exceptions yields a discarded value, which proves the body is not JSON.
        EXPECT_TRUE(json::parse(res->body, nullptr, false).is_discarded()) << path;
    }
}

}  // namespace
}  // namespace dodedir::service::testing
