/*
 * Checks the start-up choices for theme, display language and font, both as pure rules and as
 * applied to the running application. The rule functions are tested from tables of inputs.
 * apply_startup_choice then reads a settings file, a locale, a desktop-dark callback and a system
 * name. From these it sets the theme, installs a translator kept in the application's
 * brindle_translator property, and may change the application font. Every case shares the one
 * qApp, so cases clear that property and theme_dark first and restore the font afterwards.
 */
#include "dodedir/app/startup_choice.h"

#include "dodedir/app/local_settings.h"
#include "dodedir/theme/theme.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QTemporaryDir>
#include <QTranslator>

using namespace dodedir::app;

namespace {

const char* DURATION = "It took {0} hours {1} minutes {2} seconds.";

// Takes back whatever translator a case installed, so that cases do not see
// each other's language.
void drop_translator() {
    // The translator is found through the application property. It is removed from the application
    // and deleted, and the property is emptied so the next case starts with none.
    auto* t = qApp->property("brindle_translator").value<QTranslator*>();
    if (t) {
        QCoreApplication::removeTranslator(t);
        delete t;
    }
    qApp->setProperty("brindle_translator", QVariant());
}

// Dark is the default. Only an exact lower-case "light", or "system" with a light desktop, gives a
// light theme, so "Light", "blue" and an empty value all stay dark.
TEST(StartupChoice, ThemeRule) {
    struct Case {
        std::optional<QString> saved;
        bool system_dark;
        bool dark;
    } cases[] = {
        {std::nullopt, false, true},
        {QStringLiteral("light"), true, false},
        {QStringLiteral("dark"), false, true},
        {QStringLiteral("system"), false, false},
        {QStringLiteral("system"), true, true},
        {QStringLiteral("Light"), false, true},
        {QStringLiteral("blue"), false, true},
        {QStringLiteral(""), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved.value_or("(absent)").toStdString() + (c.system_dark ? " / desktop dark" : ""));
        EXPECT_EQ(choose_dark_theme(c.saved, c.system_dark), c.dark);
    }
}

// system_language keeps the lower-cased part before the underscore, so "zh_TW" gives "zh" and "C"
// gives "c", while an empty locale gives "en". A saved "zh" or "ja" names that catalogue and a
// saved "en" names none. An unknown code such as "fr" or "ZH" falls back to the system language,
// so "fr" gives zh on zh_HK and nothing on de_DE.
TEST(StartupChoice, LanguageRule) {
    struct Case {
        std::optional<QString> saved;
        const char* locale;
        const char* system;
        std::optional<QString> catalogue;
    } cases[] = {
        {std::nullopt, "zh_TW", "zh", QStringLiteral("zh")},
        {std::nullopt, "zh_CN", "zh", QStringLiteral("zh")},
        {std::nullopt, "ja_JP", "ja", QStringLiteral("ja")},
        {std::nullopt, "C", "c", std::nullopt},
        {std::nullopt, "", "en", std::nullopt},
        {std::nullopt, "en_US", "en", std::nullopt},
        {QStringLiteral("en"), "zh_CN", "zh", std::nullopt},
        {QStringLiteral("zh"), "en_GB", "en", QStringLiteral("zh")},
        {QStringLiteral("ja"), "zh_CN", "zh", QStringLiteral("ja")},
        {QStringLiteral("fr"), "zh_HK", "zh", QStringLiteral("zh")},
        {QStringLiteral("fr"), "de_DE", "de", std::nullopt},
        {QStringLiteral("ZH"), "de_DE", "de", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved.value_or("(absent)").toStdString() + " / " + c.locale);
        const QString system = system_language(QString::fromLatin1(c.locale));
        EXPECT_EQ(system, QString::fromLatin1(c.system));
        EXPECT_EQ(catalogue_language(c.saved, system), c.catalogue);
    }
}

// The whole start-up decision on a real application: settings file, system
// locale and desktop scheme in, applied theme, display language and installed
// translator out.
TEST(StartupChoice, StartupTable) {
    struct Case {
        const char* name;
        const char* settings;  // nullptr: no settings.json
        const char* locale;
        bool system_dark;
        bool dark;
        const char* lang;
    } cases[] = {
        {"no file, Taiwan", nullptr, "zh_TW", false, true, "zh"},
        {"no file, Japan: no Japanese catalogue", nullptr, "ja_JP", false, true, "en"},
        {"no file, C locale", nullptr, "C", true, true, "en"},
        {"English chosen on a Chinese system", R"({"display_lang": "en"})", "zh_CN", false, true, "en"},
        {"Chinese chosen", R"({"display_lang": "zh", "theme": "light"})", "C", false, false, "zh"},
        {"Japanese chosen", R"({"display_lang": "ja", "theme": "dark"})", "zh_CN", false, true, "en"},
        {"unknown code: system rule", R"({"display_lang": "fr"})", "zh_TW", false, true, "zh"},
        {"unknown code, other system", R"({"display_lang": "fr"})", "fr_FR", false, true, "en"},
        {"system theme, no dark scheme", R"({"theme": "system"})", "C", false, false, "en"},
        {"system theme, dark scheme", R"({"theme": "system"})", "C", true, true, "en"},
        {"unknown theme", R"({"theme": "sepia"})", "C", false, true, "en"},
        {"malformed file", R"({"theme": "light", "display_lang": "zh")", "zh_CN", false, true, "zh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString path = settings_file_path(folder.path());
        if (c.settings) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.settings);
        }
        drop_translator();
        // Cleared so the theme state checked below comes from this call and not from an earlier
        // case.
        qApp->setProperty("theme_dark", QVariant());
        // A "ja" catalogue may be chosen, but with no such file no translator is installed and the
        // language is reported as "en". A malformed file counts as no file, so the locale and the
        // dark default decide. "Linux" keeps the font unchanged.
        const StartupChoice choice = apply_startup_choice(*qApp, path, QString::fromLatin1(c.locale),
                                                          [&] { return c.system_dark; }, QStringLiteral("Linux"));
        EXPECT_EQ(choice.dark, c.dark);
        EXPECT_EQ(choice.lang, QString::fromLatin1(c.lang));
        EXPECT_EQ(dodedir::theme::is_dark_mode(), c.dark);

        const bool chinese = choice.lang == "zh";
        auto* t = qApp->property("brindle_translator").value<QTranslator*>();
        EXPECT_EQ(t != nullptr, chinese);
        if (t) {
            EXPECT_EQ(t->parent(), qApp);
        }
        // DURATION is a source string in the "main" context that only the Chinese catalogue
        // changes, so a changed result shows a working translator is installed.
        const QString sentence = QCoreApplication::translate("main", DURATION);
        EXPECT_EQ(sentence != QLatin1String(DURATION), chinese) << sentence.toStdString();
    }
    drop_translator();
}

TEST(StartupChoice, DesktopSchemeIsAskedOnlyForTheSystemTheme) {
    QTemporaryDir folder;
    const QString path = settings_file_path(folder.path());
    for (const char* theme : {"light", "dark", "system"}) {
        SCOPED_TRACE(theme);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Truncate and close make the file hold exactly this theme before it is read.
        f.write(QByteArray("{\"theme\": \"") + theme + "\"}");
        f.close();
        bool asked = false;
        apply_startup_choice(*qApp, path, "C", [&] { asked = true; return false; }, "Linux");
        // The callback is invoked only for "system"; for "light" and "dark" the desktop scheme is
        // never consulted.
        EXPECT_EQ(asked, QByteArray(theme) == "system");
    }
    drop_translator();
}

TEST(StartupChoice, ChineseFontOnWindowsOnly) {
    struct Case {
        const char* system;
        const char* lang;
        std::optional<QString> family;
    } cases[] = {
        {"Windows", "zh", QStringLiteral("Microsoft Yahei")},
        {"Windows", "en", std::nullopt},
        {"Windows", "ja", std::nullopt},
        {"Linux", "zh", std::nullopt},
        {"MacOS", "zh", std::nullopt},
    };
    // Only Windows with Chinese gives a family; other languages on Windows, and Chinese elsewhere,
    // keep the default font.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.system) + " / " + c.lang);
        EXPECT_EQ(startup_font_family(c.system, c.lang), c.family);
    }

    const QFont before = QApplication::font();
    QTemporaryDir folder;
    // With no settings file, the zh_CN locale selects Chinese, which on Windows also sets the
    // application font.
    apply_startup_choice(*qApp, settings_file_path(folder.path()), "zh_CN", [] { return false; }, "Windows");
    EXPECT_EQ(QApplication::font().family(), "Microsoft Yahei");
    // The font and translator are restored so later tests run with the application's defaults.
    QApplication::setFont(before);
    drop_translator();
}

}  // namespace
