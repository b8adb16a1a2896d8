#include "dodedir/app/startup.h"

#include "dodedir/app/config.h"
#include "dodedir/app/diagnostics.h"
#include "dodedir/app/local_settings.h"
#include "dodedir/app/resource_paths.h"
#include "dodedir/app/startup_choice.h"
#include "dodedir/theme/theme.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>

#include "components/login/login_window.h"

#include <memory>

namespace dodedir::app {

QString main_window_title() { return CONF->APP_NAME + QLatin1Char('-') + CONF->APP_VERSION; }

QWidget* create_first_window(const QString& lang) {
    // The sign-in window; it opens the main window after a successful sign-in
    // and lives, hidden, while the main window is open.
    return new LoginWindow(lang);
}

int run_program(int argc, char** argv) {
    // 1. The configuration, before anything else.
    const BaseConfig& conf = init_conf();
    if (conf.is_development()) install_warning_stack_printer();
    diag(QStringLiteral("%1 %2 (%3 profile, settings %4)")
             .arg(conf.APP_NAME, conf.APP_VERSION, conf.profile(),
                  conf.SETTINGS_FILE.isEmpty() ? QStringLiteral("none") : conf.SETTINGS_FILE));

    // 2. The application; icons are shown in menus.
    QCoreApplication::setAttribute(Qt::AA_DontShowIconsInMenus, false);
    QApplication app(argc, argv);

    // 3. Window icon (macOS takes it from the bundle).
    if (conf.CLIENT_SYSTEM != QLatin1String("MacOS")) QApplication::setWindowIcon(QIcon(set_svg_icon(QStringLiteral("icon.svg"))));

    // 4. Name and version.
    QApplication::setApplicationName(conf.APP_NAME);
    QApplication::setApplicationVersion(conf.APP_VERSION);

    // 5 to 7. Theme, display language and font.
    const StartupChoice choice =
        apply_startup_choice(app, settings_file_path(conf.APP_FOLDER), QLocale::system().name(),
                             [] { return theme::is_system_dark(); }, conf.CLIENT_SYSTEM);

    // 8. The first window and the event loop.
    // The window is released before the application, so that its task pool
    // ends while the application still exists (quitting aborts its requests).
    const std::unique_ptr<QWidget> window(create_first_window(choice.lang));
    window->show();
    return app.exec();
}

}  // namespace dodedir::app
