/*
 * Checks how the profile settings file is chosen and how a chosen file is read into service
 * settings. find_profile_settings_file takes a ProfileFileSources value and an existence
 * predicate, so each case in the table drives the search without touching the disk.
 * read_service_settings is given real files in a temporary folder, one per case, and is expected
 * to fall back to empty strings rather than fail.
 */
#include "dodedir/app/profile_settings.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>
#include <QTemporaryDir>

using namespace dodedir::app;

namespace {

// The table sets the order. A non-empty environment value wins in either mode, even when the
// predicate does not list it. Otherwise, development picks the development file. Production
// prefers a file with the production file's name inside program_dir over the build-time path, and
// gives an empty string when neither exists.
TEST(ProfileSettingsFile, IsFoundInOrder) {
    const QString dev = QStringLiteral("/repo/config/development.json");
    const QString built = QStringLiteral("/etc/brindle/production.json");
    const QString beside = QStringLiteral("/opt/brindle/bin/production.json");
    struct Case {
        const char* name;
        bool development;
        std::optional<QString> env_file;
        QString production_file;
        QSet<QString> existing;
        QString expected;
    } cases[] = {
        {"development", true, std::nullopt, built, {dev, built, beside}, dev},
        {"environment wins in development", true, QStringLiteral("/tmp/mine.json"), built, {dev}, "/tmp/mine.json"},
        {"environment wins in production", false, QStringLiteral("/tmp/mine.json"), built, {built, beside},
         "/tmp/mine.json"},
        {"empty environment value is ignored", false, QStringLiteral(""), built, {built}, built},
        {"installed copy beside the program", false, std::nullopt, built, {built, beside}, beside},
        {"build-time path", false, std::nullopt, built, {built}, built},
        {"build-time file missing everywhere", false, std::nullopt, built, {}, ""},
        {"no build-time file", false, std::nullopt, "", {dev, beside}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProfileFileSources s;
        s.development = c.development;
        s.env_file = c.env_file;
        s.development_file = dev;
        // With production_file empty the result is empty, even though
        // /opt/brindle/bin/production.json exists, so the copy beside the program is looked up by
        // the build-time file's name.
        s.production_file = c.production_file;
        s.program_dir = QStringLiteral("/opt/brindle/bin");
        EXPECT_EQ(find_profile_settings_file(s, [&](const QString& f) { return c.existing.contains(f); }), c.expected);
    }
}

TEST(ProfileSettingsFile, BadFilesLeaveSettingsEmpty) {
    QTemporaryDir dir;
    struct Case {
        const char* name;
        const char* content;  // nullptr: no file
        const char* expected_domain;
        const char* expected_wechat;
    } cases[] = {
        {"missing file", nullptr, "", ""},
        {"not JSON", "{\"APP_DOMAIN\": ", "", ""},
        {"not an object", "[\"http://a\"]", "", ""},
        {"wrong value type is dropped alone", R"({"APP_DOMAIN": 17, "WECHAT_CLIENT_ID": "wx1"})", "", "wx1"},
        {"good file", R"({"APP_DOMAIN": "http://h:1", "WECHAT_CLIENT_ID": "wx2"})", "http://h:1", "wx2"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The numbered names s0, s1 and so on give each case its own file; the missing-file case
        // writes nothing, so its path never exists.
        const QString path = dir.filePath(QStringLiteral("s%1.json").arg(n++));
        if (c.content) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        const ServiceSettings s = read_service_settings(path);
        EXPECT_EQ(s.APP_DOMAIN, QString::fromLatin1(c.expected_domain));
        EXPECT_EQ(s.WECHAT_CLIENT_ID, QString::fromLatin1(c.expected_wechat));
        // No case sets GOOGLE_CLIENT_CONFIG, so it stays empty even for the good file.
        EXPECT_TRUE(s.GOOGLE_CLIENT_CONFIG.isEmpty());
    }
}

}  // namespace
