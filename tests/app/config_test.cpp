/*
 * Tests build_config against a made-up ConfigSources whose environment variables come from a map
 * and whose machine identity is fixed. The tests cover profile choice from APP_ENV, version and
 * build defaults, the SYSTEM_BUILD rule, fallbacks when identity lookups throw or return nothing,
 * and service settings read from the profile file. A final check reads the development settings
 * file and verifies the value shapes the rest of the app relies on.
 */
#include "dodedir/app/config.h"
#include "dodedir/app/profile_settings.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <map>
#include <stdexcept>
#include <string>

using namespace dodedir::app;

namespace {

// A made-up machine: environment variables from a map, fixed identity.
ConfigSources machine(std::map<std::string, QString> env, QString client = QStringLiteral("Linux")) {
    ConfigSources s;
    // Variables missing from the map read as unset (nullopt), which is different from a variable
    // set to an empty string.
    s.env = [env](const char* name) -> std::optional<QString> {
        const auto it = env.find(name);
        if (it == env.end()) return std::nullopt;
        return it->second;
    };
    s.home = QStringLiteral("/home/ada");
    s.client_system = client;
    s.hardware_identifier = [] { return std::optional<QString>(QStringLiteral("aa:bb:cc:dd:ee:ff")); };
    s.host_name = [] { return QStringLiteral("desk-7"); };
    // Returns an empty path, so by default no settings file is supplied unless a test replaces
    // this.
    s.settings_file = [](bool) { return QString(); };
    return s;
}

// Only the exact, lower-case "development" picks the development profile. Unset, empty, other
// cases, trailing spaces and abbreviations all fall back to production.
TEST(Config, AppEnvChoosesTheProfile) {
    struct Case {
        std::optional<QString> app_env;
        QString profile;
    } cases[] = {
        {std::nullopt, "production"},
        {QStringLiteral("development"), "development"},
        {QStringLiteral("production"), "production"},
        {QStringLiteral("Development"), "production"},
        {QStringLiteral("development "), "production"},
        {QStringLiteral("dev"), "production"},
        {QStringLiteral(""), "production"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.app_env.value_or("(unset)").toStdString());
        std::map<std::string, QString> env;
        if (c.app_env) env["APP_ENV"] = *c.app_env;
        const auto conf = build_config(machine(env));
        EXPECT_EQ(conf->profile(), c.profile);
        EXPECT_EQ(conf->is_development(), c.profile == "development");
        // The development profile must also be a DevelopmentConfig object, not just report the
        // name.
        EXPECT_EQ(dynamic_cast<const DevelopmentConfig*>(conf.get()) != nullptr, c.profile == "development");
    }
}

TEST(Config, VersionBuildNameAndFolder) {
    // With no environment variables, the defaults apply, and the app folder sits under the
    // supplied home folder.
    const auto defaults = build_config(machine({}));
    EXPECT_EQ(defaults->APP_VERSION, "1.5.2");
    EXPECT_EQ(defaults->APP_BUILD, "none_store");
    EXPECT_EQ(defaults->APP_NAME, "Brindle Dodedir");
    EXPECT_EQ(defaults->APP_FOLDER, "/home/ada/.brindle-dodedir");
    EXPECT_EQ(defaults->SYSTEM_BUILD, "Linux Dodedir");

    const auto given = build_config(machine({{"APP_VERSION", "2.0.10"}, {"APP_BUILD", "win_store"}}, "Windows"));
    EXPECT_EQ(given->APP_VERSION, "2.0.10");
    EXPECT_EQ(given->APP_BUILD, "win_store");
    EXPECT_EQ(given->CLIENT_SYSTEM, "Windows");
    EXPECT_EQ(given->SYSTEM_BUILD, "Windows Dodedir Store");
}

// Only "win_store" adds " Store", whatever the client system. "none_store" and "mac_store" give
// the plain name, and any other build, including other letter cases, gives "".
TEST(Config, SystemBuildFollowsAppBuild) {
    struct Case {
        const char* client;
        const char* build;
        const char* expected;
    } cases[] = {
        {"Windows", "none_store", "Windows Dodedir"},
        {"MacOS", "mac_store", "MacOS Dodedir"},
        {"Linux", "mac_store", "Linux Dodedir"},
        {"Windows", "win_store", "Windows Dodedir Store"},
        {"MacOS", "win_store", "MacOS Dodedir Store"},
        {"Linux", "beta", ""},
        {"Windows", "", ""},
        {"Windows", "Win_Store", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.client) + " / " + c.build);
        EXPECT_EQ(system_build(QString::fromLatin1(c.client), QString::fromLatin1(c.build)),
                  QString::fromLatin1(c.expected));
        // The same rule must hold when the build comes through APP_BUILD in build_config.
        const auto conf = build_config(machine({{"APP_BUILD", c.build}}, c.client));
        EXPECT_EQ(conf->SYSTEM_BUILD, QString::fromLatin1(c.expected));
    }
}

TEST(Config, IdentityFallbacks) {
    ConfigSources throwing = machine({});
    // A throwing identifier lookup and an empty host name both become "unknown".
    throwing.hardware_identifier = []() -> std::optional<QString> { throw std::runtime_error("no wmic"); };
    throwing.host_name = [] { return QString(); };
    const auto a = build_config(throwing);
    EXPECT_EQ(a->MAC_ADDRESS, QStringLiteral("unknown"));
    EXPECT_EQ(a->HOSTNAME, "unknown");

    ConfigSources absent = machine({});
    absent.hardware_identifier = [] { return std::optional<QString>(); };
    const auto b = build_config(absent);
    // An identifier lookup that returns nothing, rather than throwing, leaves MAC_ADDRESS unset
    // instead of "unknown".
    EXPECT_FALSE(b->MAC_ADDRESS.has_value());
    EXPECT_EQ(b->HOSTNAME, "desk-7");

    const auto c = build_config(machine({}));
    EXPECT_EQ(c->MAC_ADDRESS, QStringLiteral("aa:bb:cc:dd:ee:ff"));
}

TEST(Config, ServiceSettingsComeFromTheProfileFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath("profile.json");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"APP_DOMAIN": "http://127.0.0.1:9999", "WECHAT_CLIENT_ID": "wx0123456789abcdef",
               "GOOGLE_CLIENT_CONFIG": {"web": {"client_id": "x"}}})");
    f.close();

    std::optional<bool> asked_for;
    ConfigSources s = machine({{"APP_ENV", "development"}});
    // Records the development flag build_config asks with, so the test can check that the profile
    // chooses which settings file is requested.
    s.settings_file = [&](bool development) {
        asked_for = development;
        return file;
    };
    const auto conf = build_config(s);
    EXPECT_EQ(asked_for, true);
    EXPECT_EQ(conf->SETTINGS_FILE, file);
    EXPECT_EQ(conf->APP_DOMAIN, "http://127.0.0.1:9999");
    EXPECT_EQ(conf->WECHAT_CLIENT_ID, "wx0123456789abcdef");
    EXPECT_EQ(conf->GOOGLE_CLIENT_CONFIG.value("web").toObject().value("client_id").toString(), "x");
    // A key absent from the file is left empty.
    EXPECT_TRUE(conf->PASSTOKEN_SECRET_KEY.isEmpty());

    // Clearing the environment switches to production, and the settings file is then asked for
    // with false.
    s.env = [](const char*) { return std::optional<QString>(); };
    const auto production = build_config(s);
    EXPECT_EQ(asked_for, false);
    EXPECT_EQ(production->profile(), "production");
}

// The repository's development settings must have the shapes the sign-in
// and update code rely on.
TEST(Config, DevelopmentSettingsFileIsWellFormed) {
    // DODEDIR_DEVELOPMENT_CONFIG is expected to name the settings file at build time. The checks
    // test value shapes, not particular values.
    const ServiceSettings s = read_service_settings(QStringLiteral(DODEDIR_DEVELOPMENT_CONFIG));
    auto matches = [](const char* pattern, const QString& text) {
        return QRegularExpression(QRegularExpression::anchoredPattern(QLatin1String(pattern))).match(text).hasMatch();
    };
    EXPECT_EQ(s.APP_DOMAIN, "http://127.0.0.1:8765");
    EXPECT_TRUE(matches("wx[0-9a-f]{16}", s.WECHAT_CLIENT_ID)) << s.WECHAT_CLIENT_ID.toStdString();
    EXPECT_TRUE(matches("[0-9a-f]{32}", s.WECHAT_CLIENT_SECRET));
    EXPECT_EQ(QUrl(s.WECHAT_LOGIN_REDIRECT_URL).path(), "/wechat_auth");
    EXPECT_TRUE(matches("[a-z0-9]+(\\.[a-z0-9-]+)+", s.APPLE_CLIENT_ID));
    const QUrl apple(s.APPLE_LOGIN_REDIRECT_URL);
    EXPECT_EQ(apple.scheme(), "https");
    EXPECT_EQ(apple.path(), "/api/apple_auth");
    EXPECT_TRUE(matches("[A-Za-z]{16}", s.PASSTOKEN_SECRET_KEY));
    EXPECT_EQ(QUrl(s.UPDATE_DOWNLOAD_BASE_URL).scheme(), "https");
    EXPECT_TRUE(s.UPDATE_DOWNLOAD_BASE_URL.endsWith('/'));
    const QJsonObject web = s.GOOGLE_CLIENT_CONFIG.value("web").toObject();
    for (const char* key : {"client_id", "project_id", "auth_uri", "token_uri", "auth_provider_x509_cert_url"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(web.value(QLatin1String(key)).toString().isEmpty());
    }
    // The fixed length and the non-empty lists are the shapes the sign-in code relies on.
    EXPECT_EQ(web.value("client_secret").toString().size(), 35);
    EXPECT_FALSE(web.value("redirect_uris").toArray().isEmpty());
}

}  // namespace
