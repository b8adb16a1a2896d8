/*
 * Decides the theme, display language and font at start-up from the saved settings file and the
 * system, and applies them to the application. apply_startup_choice reads the settings once and
 * sets the theme first. It then installs a translation catalogue and a font suited to the chosen
 * language, and returns the choices for the first window. The deciding rules are separate
 * functions on plain values.
 */
#include "dodedir/app/startup_choice.h"

#include "dodedir/app/diagnostics.h"
#include "dodedir/app/local_settings.h"
#include "dodedir/theme/theme.h"

#include <QApplication>
#include <QFileInfo>
#include <QFont>
#include <QTranslator>
#include <QVariant>

namespace dodedir::app {

// Dark is the default: no saved theme, or any value other than "light" or "system", gives dark,
// while "system" follows system_dark.
bool choose_dark_theme(const std::optional<QString>& saved_theme, bool system_dark) {
    if (!saved_theme) return true;
    if (*saved_theme == QLatin1String("light")) return false;
    if (*saved_theme == QLatin1String("system")) return system_dark;
    return true;
}

// Takes the first two letters of the lowered locale name, so "zh_CN" gives "zh"; an empty name
// gives "en".
QString system_language(const QString& locale_name) {
    if (locale_name.isEmpty()) return QStringLiteral("en");
    return locale_name.toLower().left(2);
}

// A saved "en" forces English even on a Chinese or Japanese system, and a saved "zh" or "ja" wins.
// Any other saved value, or none, falls through to the system language. Only "zh" and "ja" are
// ever returned, and nullopt means English without a catalogue.
std::optional<QString> catalogue_language(const std::optional<QString>& saved_lang, const QString& system_lang) {
    if (saved_lang == QStringLiteral("en")) return std::nullopt;
    if (saved_lang == QStringLiteral("zh") || saved_lang == QStringLiteral("ja")) return saved_lang;
    if (system_lang == QLatin1String("zh") || system_lang == QLatin1String("ja")) return system_lang;
    return std::nullopt;
}

QString catalogue_path(const QString& lang) {
    return QStringLiteral(":/langs/translations/brindle_%1.qm").arg(lang);
}

QString install_display_language(QApplication& app, const std::optional<QString>& saved_lang,
                                 const QString& locale_name) {
    const QString system_lang = system_language(locale_name);
    diag(QStringLiteral("system lang: ") + system_lang);
    // Parented to app, so the translator lives as long as the application whether or not it gets
    // installed.
    auto* translator = new QTranslator(&app);
    const std::optional<QString> lang = catalogue_language(saved_lang, system_lang);
    if (lang && translator->load(catalogue_path(*lang))) {
        QCoreApplication::installTranslator(translator);
        // The installed translator is also stored on the application as the brindle_translator
        // property; on English the property is reset to an invalid QVariant.
        app.setProperty("brindle_translator", QVariant::fromValue(translator));
        return *lang;
    }
    // A catalogue that fails to load falls back to English and returns "en", so the returned
    // language matches what is shown.
    if (lang) diag(QStringLiteral("no catalogue for \"%1\"; falling back to English").arg(*lang));
    app.setProperty("brindle_translator", QVariant());
    return QStringLiteral("en");
}

// Only Windows with Chinese gets a named family; every other combination keeps Qt's default font.
std::optional<QString> startup_font_family(const QString& client_system, const QString& lang) {
    if (client_system == QLatin1String("Windows") && lang == QLatin1String("zh"))
        return QStringLiteral("Microsoft Yahei");
    return std::nullopt;
}

StartupChoice apply_startup_choice(QApplication& app, const QString& settings_path, const QString& locale_name,
                                   const std::function<bool()>& system_dark, const QString& client_system) {
    StartupChoice choice;
    const std::optional<QJsonObject> settings = read_settings(settings_path);
    auto text_of = [&](const char* key) -> std::optional<QString> {
        if (!settings) return std::nullopt;
        const QJsonValue v = settings->value(QLatin1String(key));
        if (!v.isString()) return std::nullopt;
        return v.toString();
    };
    const std::optional<QString> saved_theme = text_of("theme");
    // system_dark is called only when the saved theme is "system", so the system is not queried
    // otherwise.
    const bool asks_system = saved_theme == QStringLiteral("system");
    choice.dark = choose_dark_theme(saved_theme, asks_system && system_dark());
    theme::apply_theme(&app, choice.dark);

    const std::optional<QString> saved_lang = text_of("display_lang");
    // An existing file that could not be read or parsed is logged here. The theme then falls back
    // to dark and the language to the system one.
    if (!settings && QFileInfo::exists(settings_path))
        diag(QStringLiteral("settings file %1 could not be read").arg(settings_path));
    choice.lang = install_display_language(app, saved_lang, locale_name);

    if (const std::optional<QString> family = startup_font_family(client_system, choice.lang))
        QApplication::setFont(QFont(*family));
    return choice;
}

}  // namespace dodedir::app
