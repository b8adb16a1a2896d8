// Renders every registered window in the light and dark themes and in English
// and Chinese into OUTPUT_DIR/<name>_<theme>_<lang>.png.
// Usage: screenshots [OUTPUT_DIR] [NAME...]   (default build/screenshots, every window)
#include "screenshot_windows.h"

#include "dodedir/app/config.h"
#include "dodedir/app/diagnostics.h"
#include "dodedir/app/startup_choice.h"
#include "dodedir/theme/theme.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTranslator>
#include <QWidget>

#include <memory>

using namespace dodedir::app;

namespace {

// Removes and frees the translator kept under the application property brindle_translator and
// clears the property, so each language is installed over none. It does nothing when no translator
// is stored.
void drop_translator(QApplication& app) {
    auto* old = app.property("brindle_translator").value<QTranslator*>();
    if (!old) return;
    QCoreApplication::removeTranslator(old);
    app.setProperty("brindle_translator", QVariant());
    delete old;
}

}  // namespace

int main(int argc, char** argv) {
    init_conf();
    QApplication app(argc, argv);
    // These are the arguments after the program name. The first, if any, is the output folder, and
    // any further ones limit the run to windows of those names. A lone argument therefore only
    // sets the folder.
    QStringList args = QApplication::arguments().mid(1);
    const QString out_dir = args.isEmpty() ? QStringLiteral("build/screenshots") : args.takeFirst();
    if (!QDir().mkpath(out_dir)) {
        diag(QStringLiteral("cannot create %1").arg(out_dir));
        return 1;
    }
    int failures = 0;
    for (const tools::ScreenshotWindow& entry : tools::screenshot_windows()) {
        if (!args.isEmpty() && !args.contains(entry.name)) continue;
        for (const bool dark : {false, true}) {
            for (const QString& lang : {QStringLiteral("en"), QStringLiteral("zh")}) {
                // Theme and language are set before the window is built, since the builders expect
                // both to be in place already.
                dodedir::theme::apply_theme(&app, dark);
                drop_translator(app);
                // The builder gets the language actually installed, while the file name keeps the
                // one requested.
                const QString shown = install_display_language(app, lang, QStringLiteral("C"));
                std::unique_ptr<QWidget> window(entry.make(shown, dark));
                // The unique_ptr owns the window, so closing it must not delete it as well.
                window->setAttribute(Qt::WA_DeleteOnClose, false);
                window->show();
                // Lets the shown window lay itself out before it is grabbed.
                QApplication::processEvents();
                const QString file = QDir(out_dir).filePath(
                    QStringLiteral("%1_%2_%3.png").arg(entry.name, dark ? QStringLiteral("dark") : QStringLiteral("light"), lang));
                if (window->grab().save(file)) {
                    diag(QStringLiteral("wrote %1").arg(file));
                } else {
                    diag(QStringLiteral("could not write %1").arg(file));
                    ++failures;
                }
                window->close();
            }
        }
    }
    return failures == 0 ? 0 : 1;
}
