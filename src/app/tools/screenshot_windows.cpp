/*
 * Lists every window the screenshots program captures, each under the name its image files take.
 * Each entry has a builder that receives the display language and the dark flag. Most builders
 * ignore one or both arguments: the mapping and CSV windows take no language, and only the theme
 * gallery reads the dark flag.
 */
#include "screenshot_windows.h"

#include "main_window_sample.h"
#include "mapping_windows_sample.h"

#include <QLineEdit>

#include "components/login/login_window.h"
#include "dodedir/app/startup.h"
#include "dodedir/theme/gallery.h"

namespace dodedir::app::tools {

namespace {

// The sign-in form filled in; refused: as a version-too-low answer with the
// wrong-password label leaves it.
QWidget* make_login_window(const QString& lang, bool refused) {
    auto* window = new LoginWindow(lang);
    window->email_field()->setText(QStringLiteral("ada@example.com"));
    window->password_field()->setText(QStringLiteral("secret"));
    if (refused) {
        // Two answers arrive in a row, a wrong-password reply with status 200 and then a
        // version-too-low reply with status 500. The window therefore ends in the state the second
        // answer leaves on top of the first.
        window->on_login_response({{QStringLiteral("category"), QStringLiteral("failure")},
                                   {QStringLiteral("message"), QStringLiteral("wrong password")}},
                                  200);
        window->on_login_response({{QStringLiteral("category"), QStringLiteral("failure")},
                                   {QStringLiteral("message"), QStringLiteral("version too low")}},
                                  500);
    }
    return window;
}

}  // namespace

// One line per window: name and how to build it in the given display language.
std::vector<ScreenshotWindow> screenshot_windows() {
    // Windows are captured in the order of this list.
    return {
        {QStringLiteral("main_window"), [](const QString& lang, bool) { return make_loaded_main_window(lang); }},
        {QStringLiteral("header_layout"), [](const QString& lang, bool) { return make_rendered_main_window(lang); }},
        {QStringLiteral("deselect_file_window"),
         [](const QString& lang, bool) { return make_deselect_file_window(lang); }},
        {QStringLiteral("login_window"), [](const QString& lang, bool) { return make_login_window(lang, false); }},
        {QStringLiteral("login_window_refused"),
         [](const QString& lang, bool) { return make_login_window(lang, true); }},
        {QStringLiteral("mapping_tool"), [](const QString&, bool) { return make_mapping_tool_window(); }},
        {QStringLiteral("mapping_tool_peg"), [](const QString&, bool) { return make_peg_page(); }},
        {QStringLiteral("csv_preview"), [](const QString&, bool) { return make_csv_preview(); }},
        {QStringLiteral("theme_gallery"), [](const QString&, bool dark) { return new theme::ThemeGallery(dark); }},
    };
}

}  // namespace dodedir::app::tools
