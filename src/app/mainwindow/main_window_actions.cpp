// The main window's actions: settings writer, error handler, theme and
// language switching, merge-type switching, reset, web links, activity log
// and signing out.
#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontDatabase>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTimer>
#include <QTranslator>
#include <QUrl>

#include "dodedir/app/config.h"
#include "dodedir/app/diagnostics.h"
#include "dodedir/app/local_settings.h"
#include "dodedir/app/resource_paths.h"
#include "dodedir/app/startup_choice.h"
#include "dodedir/theme/log_page.h"
#include "dodedir/theme/theme.h"
#include "mainwindow/activity_log.h"
#include "mainwindow/main_window.h"
#include "mainwindow/refresh_walk.h"
#include "services/signals_manager.h"
#include "vertical/sources_panel.h"

namespace dodedir::app {

// ---- settings and errors ------------------------------------------------

bool MainWindow::on_save_app_settings(const QString& key, const QJsonValue& value) {
    // On failure, the origin names the key, for example settings.json, key "theme".
    QString reason;
    if (write_setting(app_folder_, key, value, &reason)) return true;
    log_error(QStringLiteral("SettingsError"), reason, QStringLiteral("settings.json, key \"%1\"").arg(key));
    return false;
}

void MainWindow::on_general_error(const QString& error) {
    // sender() gives the emitting object while a signal is being handled, and null on a direct
    // call. The origin is therefore the panel's class name, or "MainWindow" for a direct call.
    const QObject* from = sender();
    log_error(QStringLiteral("Error"), error,
              from ? QString::fromLatin1(from->metaObject()->className()) : QStringLiteral("MainWindow"));
}

void MainWindow::log_error(const QString& type, const QString& message, const QString& origin) {
    QString reason;
    // A log that cannot be written is only reported to the diagnostics; the user sees nothing.
    if (!append_activity_log(app_folder_, {type, message, origin}, QDateTime::currentDateTime(), &reason))
        diag(QStringLiteral("activity log not written: %1").arg(reason));
}

// ---- theme and language ---------------------------------------------------

void MainWindow::on_theme_selected(const QString& mode) {
    // The choice is saved first. Only after the save succeeds do the check mark, theme_mode_ and
    // the palette change.
    if (!on_save_app_settings(QStringLiteral("theme"), mode)) {
        // Nothing changes, not even the check mark.
        if (QAction* a = theme_action(theme_mode_)) a->setChecked(true);
        return;
    }
    theme_mode_ = mode;
    if (QAction* a = theme_action(mode)) a->setChecked(true);
    // "dark" gives dark, and "system" gives dark when the desktop reports dark; "light" and any
    // other mode give light.
    const bool dark = mode == QLatin1String("dark") || (mode == QLatin1String("system") && theme::is_system_dark());
    theme::apply_theme(qApp, dark);
    // The widget refresh is deferred by one event-loop pass. The targets are this window, the
    // horizontal widget (null when none exists) and the window's direct child widgets.
    QTimer::singleShot(0, this, [this] {
        QList<QObject*> targets{this, horizontal_.data()};
        for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) targets.append(w);
        refresh_theme_of(targets);
    });
}

void MainWindow::on_language_selected(const QString& code) {
    // Choosing the current language does nothing, and nothing is saved.
    if (code == lang_) return;
    if (!on_save_app_settings(QStringLiteral("display_lang"), code)) {
        diag(QStringLiteral("display language %1 not saved; nothing changes").arg(code));
        return;
    }
    QCoreApplication* app = QCoreApplication::instance();
    // The translator installed at start or by an earlier switch is found through the application
    // property and removed; deleteLater frees it once control returns to the event loop.
    auto* old = app->property("brindle_translator").value<QTranslator*>();
    if (old) {
        QCoreApplication::removeTranslator(old);
        old->deleteLater();
    }
    // The property is cleared so that English, or a failed load, leaves no translator recorded.
    app->setProperty("brindle_translator", QVariant());
    if (code != QLatin1String("en")) {
        auto* translator = new QTranslator(app);
        // If the catalogue fails to load, the texts stay English, while the saved setting and
        // lang_ still take the new code.
        if (translator->load(catalogue_path(code))) {
            QCoreApplication::installTranslator(translator);
            app->setProperty("brindle_translator", QVariant::fromValue(translator));
        } else {
            diag(QStringLiteral("no catalogue for %1; the texts stay English").arg(code));
            delete translator;
        }
    }
    lang_ = code;

    // Chinese on Windows gets Microsoft Yahei, and Chinese elsewhere keeps the current font.
    // English and Japanese get the system's general font.
    if (const std::optional<QString> family = startup_font_family(CONF->CLIENT_SYSTEM, code)) {
        QApplication::setFont(QFont(*family));
    } else if (code != QLatin1String("zh")) {
        QApplication::setFont(QFontDatabase::systemFont(QFontDatabase::GeneralFont));
    }

    QTimer::singleShot(0, this, [this] {
        QList<QObject*> targets{this, horizontal_.data()};
        for (QWidget* w : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) targets.append(w);
        // Top-level widgets are added too, so separate windows such as the activity log are
        // retranslated.
        for (QWidget* w : QApplication::topLevelWidgets()) targets.append(w);
        refresh_language_of(targets);
    });
}

// ---- merge type ---------------------------------------------------------------

void MainWindow::on_merge_type_selected(int id) {
    QElapsedTimer timer;
    timer.start();
    // Id 1 shows the horizontal widget; any other id returns to the vertical page.
    if (id == 1) {
        ensure_horizontal_widget();
        // Updates are switched off during the swap, so the window repaints once instead of in
        // steps.
        setUpdatesEnabled(false);
        horizontal_->show();
        horizontal_->raise();
        show_sections(false);
        setUpdatesEnabled(true);
        diag(QStringLiteral("[PERF] show_horizontal_merge_widget: %1ms").arg(timer.elapsed()));
    } else {
        setUpdatesEnabled(false);
        if (horizontal_) horizontal_->hide();
        show_sections(true);
        setUpdatesEnabled(true);
        diag(QStringLiteral("[PERF] hide_horizontal_merge_widget: %1ms").arg(timer.elapsed()));
    }
}

void MainWindow::on_workflow_cancelled() {
    // setChecked does not emit idClicked, so the handler is called directly to make the switch.
    radio_vertical_->setChecked(true);
    on_merge_type_selected(0);
}

void MainWindow::on_workflow_completed(const QString&) {
    // Stay on the wizard, scrolled to its end once the layout has settled.
    QTimer::singleShot(0, this, [this] {
        QScrollBar* bar = content_scrollarea_->verticalScrollBar();
        bar->setValue(bar->maximum());
    });
}

// ---- reset, links, log, sign-out ------------------------------------------------

void MainWindow::reset_app() {
    // The horizontal widget is destroyed rather than hidden, so its state goes with it; the next
    // switch to Horizontal builds a new one.
    radio_vertical_->setChecked(true);
    if (horizontal_) {
        horizontal_->hide();
        horizontal_->deleteLater();
        // The pointer is cleared at once, so code that runs before deleteLater takes effect
        // already sees no widget.
        horizontal_ = nullptr;
    }
    show_sections(true);
    sources_->reset_state();
    statusBar()->clearMessage();
    // app_reset is emitted after the sources panel is reset, and the header panel clears its state
    // on it.
    emit app_reset();
    content_scrollarea_->verticalScrollBar()->setValue(0);
}

QString MainWindow::web_page_url(const QString& page) const {
    // For "docs" the address is APP_DOMAIN + "/docs"; for "account" with the e-mail a+b@c it ends
    // in ?email=a%2Bb%40c.
    QString url = CONF->APP_DOMAIN + QLatin1Char('/') + page;
    // The e-mail is percent-encoded so that a '+' or '&' in it stays part of
    // the one query value.
    if (page == QLatin1String("account"))
        url += QStringLiteral("?email=")
               + QString::fromLatin1(QUrl::toPercentEncoding(user_.value(QStringLiteral("email")).toString()));
    return url;
}

void MainWindow::open_web_page(const QString& page) {
    // Handed over as a URL object, never through a shell.
    const QUrl url(web_page_url(page));
    // A failure is only reported to the diagnostics.
    if (!url.isValid() || !QDesktopServices::openUrl(url)) diag(QStringLiteral("could not open %1").arg(url.toString()));
}

void MainWindow::show_activity_log() {
    const QString path = activity_log_path(app_folder_);
    // When there is no log file, only a status-bar message appears and no window opens.
    if (!QFileInfo::exists(path)) {
        diag(QStringLiteral("no activity log at %1").arg(path));
        statusBar()->showMessage(QCoreApplication::translate("main", "There is no activity log yet"));
        return;
    }
    // One log window is made and reused for later calls.
    if (!log_window_) {
        log_window_ = new theme::LogPage;
        // With delete-on-close off, closing only hides the window, so the QPointer keeps it for
        // the next call.
        log_window_->setAttribute(Qt::WA_DeleteOnClose, false);
        if (CONF->CLIENT_SYSTEM != QLatin1String("MacOS"))
            log_window_->setWindowIcon(QIcon(set_svg_icon(QStringLiteral("icon.svg"))));
        // The window has no parent, so it is deleted through the destroyed signal when this main
        // window goes away.
        connect(this, &QObject::destroyed, log_window_.data(), &QObject::deleteLater);
    }
    // The file is read again on each call, so new entries appear.
    log_window_->update_data(path);
    log_window_->show();
    log_window_->raise();
}

void MainWindow::logout() {
    // The sign-out signal is emitted before the window closes.
    emit logout_signals()->main_logout_signal();
    close();
}

}  // namespace dodedir::app
