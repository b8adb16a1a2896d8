#pragma once
// The theme and display language chosen at start from settings.json and the
// operating system.
#include <QString>

#include <functional>
#include <optional>

class QApplication;

namespace dodedir::app {

// The saved "theme": absent -> dark; "light" -> light; "system" -> the
// desktop's scheme (light when it reports none); any other text -> dark.
bool choose_dark_theme(const std::optional<QString>& saved_theme, bool system_dark);

// The system language: the locale name lower-cased, first two characters;
// "en" when the name is empty.
QString system_language(const QString& locale_name);

// The catalogue language to try: the saved "display_lang" when it is "zh" or
// "ja"; none when it is "en"; otherwise (absent or unknown code) the system
// language when it is "zh" or "ja", else none.
std::optional<QString> catalogue_language(const std::optional<QString>& saved_lang, const QString& system_lang);

// ":/langs/translations/brindle_<lang>.qm".
QString catalogue_path(const QString& lang);

// Creates a translator owned by the application and, when a catalogue is to
// be tried and loads, installs it and stores it in the "brindle_translator"
// property; otherwise clears the property. Returns the display language:
// the catalogue's language when it loaded, else "en".
QString install_display_language(QApplication& app, const std::optional<QString>& saved_lang,
                                 const QString& locale_name);

// The application font family the start-up sets: "Microsoft Yahei" for
// Chinese on Windows, none otherwise.
std::optional<QString> startup_font_family(const QString& client_system, const QString& lang);

struct StartupChoice {
    bool dark = true;
    QString lang;
};

// Steps 5 to 7 of the start-up on an existing application: reads the settings
// file, applies the theme, installs the display language and the font.
// system_dark is asked only when the saved theme is "system".
StartupChoice apply_startup_choice(QApplication& app, const QString& settings_path, const QString& locale_name,
                                   const std::function<bool()>& system_dark, const QString& client_system);

}  // namespace dodedir::app
