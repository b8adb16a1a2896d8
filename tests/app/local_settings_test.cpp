/*
 * Exercises the settings helpers only through real files in temporary folders, checking the bytes
 * and folder listings they leave behind. write_setting must create missing folders and merge one
 * key into the stored object. It must move an unparsable file aside to a ".bad" name, and on
 * failure leave the earlier file and folder as they were. read_settings and read_setting_text
 * treat anything other than a JSON object, or a non-string value, as nothing.
 */
#include "dodedir/app/local_settings.h"

#include "qt_printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

using namespace dodedir::app;

namespace {

// Gives an empty array when the file cannot be opened, so a missing file and an empty file compare
// the same here.
QByteArray read_all(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE inside a void helper only returns from this helper; the calling test carries on
// after a failed open.
void write_all(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Hidden is included so a leftover dot-named temporary would still be listed; sorting by name
// keeps the QStringList comparisons stable.
QStringList entries(const QString& dir) {
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name);
}

TEST(SettingsWriter, CreatesTheFolderAndWritesSortedIndentedUtf8) {
    QTemporaryDir home;
    // Two missing parent folders under the temporary home show that the writer creates the whole
    // path.
    const QString folder = home.filePath("a/b/.brindle-dodedir");
    QString error;
    ASSERT_TRUE(write_setting(folder, "theme", "light", &error)) << error.toStdString();
    ASSERT_TRUE(write_setting(folder, "display_lang", "zh", &error)) << error.toStdString();
    ASSERT_TRUE(write_setting(folder, "note", QStringLiteral("中文 é"), &error)) << error.toStdString();
    // Rewriting "theme" after other keys checks that the later value replaces the earlier one
    // rather than adding a second entry.
    ASSERT_TRUE(write_setting(folder, "theme", "dark", &error)) << error.toStdString();
    const QByteArray expected =
        "{\n"
        "    \"display_lang\": \"zh\",\n"
        "    \"note\": \"\xE4\xB8\xAD\xE6\x96\x87 \xC3\xA9\",\n"
        "    \"theme\": \"dark\"\n"
        "}\n";
    EXPECT_EQ(read_all(settings_file_path(folder)), expected);
    EXPECT_EQ(entries(folder), QStringList{"settings.json"}) << "no temporary file is left behind";
}

TEST(SettingsWriter, KeepsKeysItDoesNotKnow) {
    QTemporaryDir folder;
    // Unknown keys include a nested object and array, which the writer must carry through
    // untouched.
    write_all(settings_file_path(folder.path()),
              R"({"zeta": {"nested": [1, 2]}, "window": "maximised", "display_lang": "ja"})");
    ASSERT_TRUE(write_setting(folder.path(), "theme", "system"));
    const std::optional<QJsonObject> o = read_settings(settings_file_path(folder.path()));
    ASSERT_TRUE(o.has_value());
    // QJsonObject::keys() returns keys sorted, so this one list covers both the three kept keys
    // and the new one.
    EXPECT_EQ(o->keys(), (QStringList{"display_lang", "theme", "window", "zeta"}));
    EXPECT_EQ(o->value("window").toString(), "maximised");
    EXPECT_EQ(o->value("zeta").toObject().value("nested").toArray().size(), 2);
    EXPECT_EQ(o->value("display_lang").toString(), "ja");
    EXPECT_EQ(o->value("theme").toString(), "system");
    const QByteArray text = read_all(settings_file_path(folder.path()));
    // display_lang now sits before theme, so the whole object is rewritten in key order rather
    // than appended to.
    EXPECT_TRUE(text.startsWith("{\n    \"display_lang\": \"ja\",\n    \"theme\""));
    EXPECT_LT(text.indexOf("\"window\""), text.indexOf("\"zeta\""));
}

TEST(SettingsWriter, DamagedFileIsMovedAsideAndReplaced) {
    // A truncated object, an array, an empty file and a bare string: none parses to an object, so
    // each counts as damage.
    const QByteArray damaged[] = {"{\"theme\": \"light\",", "[\"theme\", \"light\"]", "", "\"dark\""};
    for (const QByteArray& old : damaged) {
        SCOPED_TRACE(old.toStdString());
        QTemporaryDir folder;
        const QString path = settings_file_path(folder.path());
        write_all(path, old);
        // An existing .bad file must be replaced by the newer damaged content, as the check below
        // shows.
        write_all(path + ".bad", "older damage");
        QString error;
        ASSERT_TRUE(write_setting(folder.path(), "theme", "dark", &error)) << error.toStdString();
        EXPECT_EQ(read_all(path + ".bad"), old);
        const std::optional<QJsonObject> o = read_settings(path);
        ASSERT_TRUE(o.has_value());
        // Only the new key remains: nothing from the damaged file is merged into the replacement.
        EXPECT_EQ(o->keys(), QStringList{"theme"});
        EXPECT_EQ(o->value("theme").toString(), "dark");
    }
}

TEST(SettingsWriter, FailuresReturnFalseAndKeepWhatWasThere) {
    QTemporaryDir home;
    QString error;

    // The application folder's name is taken by a file.
    const QString blocked = home.filePath("blocked");
    // A regular file sits where the application folder should be, so the folder cannot be created.
    write_all(blocked, "not a folder");
    EXPECT_FALSE(write_setting(blocked, "theme", "dark", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(read_all(blocked), "not a folder");

    // settings.json cannot be read: it is a folder.
    const QString odd = home.filePath("odd");
    // mkpath on the settings file path turns settings.json itself into a directory.
    ASSERT_TRUE(QDir().mkpath(settings_file_path(odd)));
    error.clear();
    EXPECT_FALSE(write_setting(odd, "theme", "dark", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(settings_file_path(odd)).isDir());
}

// A write that fails half-way (here: the file size limit) must leave the old
// file whole and no partial file behind.
TEST(SettingsWriter, FailedWriteLeavesTheOldFileWhole) {
    QTemporaryDir folder;
    const QString path = settings_file_path(folder.path());
    const QByteArray old = "{\n    \"theme\": \"light\"\n}\n";
    write_all(path, old);

    // The current limits are saved so both fields can be put back unchanged afterwards.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Growing a file past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process;
    // ignoring it turns the overrun into a failed write that write_setting must report.
    const auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // 64 bytes is above the old file's 25 bytes but far below a value of 200 characters, so only
    // the new content runs into the limit.
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    QString error;
    const bool ok = write_setting(folder.path(), "display_lang", QString(200, QLatin1Char('x')), &error);
    // Limit and handler are restored before any EXPECT so that no later check runs with the small
    // limit in force.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous_handler);

    EXPECT_FALSE(ok);
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(read_all(path), old);
    // The listing shows no partial or temporary file beside settings.json.
    EXPECT_EQ(entries(folder.path()), QStringList{"settings.json"});
}

TEST(SettingsReader, AnythingButAnObjectReadsAsNothing) {
    QTemporaryDir folder;
    struct Case {
        const char* name;
        const char* content;  // nullptr: no file
        std::optional<QString> theme;
    } cases[] = {
        {"no file", nullptr, std::nullopt},
        {"not JSON", "{theme: dark}", std::nullopt},
        {"array", "[\"dark\"]", std::nullopt},
        {"key absent", "{\"display_lang\": \"zh\"}", std::nullopt},
        {"not a text", "{\"theme\": 1}", std::nullopt},
        {"text", "{\"theme\": \"system\"}", QStringLiteral("system")},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own file, s0.json, s1.json and so on, so no case reads what an
        // earlier one wrote.
        const QString path = folder.filePath(QStringLiteral("s%1.json").arg(n++));
        // A null content writes nothing, which gives the missing-file case.
        if (c.content) write_all(path, c.content);
        EXPECT_EQ(read_setting_text(path, "theme"), c.theme);
    }
}

}  // namespace
