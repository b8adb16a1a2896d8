// The sign-in window's requests: password and remembered sign-in, the answers
// of the service, opening the main window and signing out.
#include "components/login/field_filter.h"
#include "components/login/login_window.h"
#include "components/login/passtoken.h"
#include "dodedir/app/config.h"
#include "dodedir/app/diagnostics.h"
#include "mainwindow/main_window.h"
#include "services/http_exchange.h"
#include "services/request_runnable.h"
#include "services/worker_login.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThreadPool>
#include <QTimer>
#include <QUrl>

namespace dodedir::app {

namespace {

// These keys are shared by the request payloads, the service's answers and the remembered sign-in
// file.
const QString kCategory = QStringLiteral("category");
const QString kMessage = QStringLiteral("message");
const QString kUser = QStringLiteral("user");
const QString kLatestVersion = QStringLiteral("latest_version");
const QString kRefreshToken = QStringLiteral("refresh_token");
const QString kUserId = QStringLiteral("user_id");

}  // namespace

// These fields go with every sign-in request; mac_address is JSON null when the configuration has
// no MAC address.
QJsonObject LoginWindow::client_fields() const {
    return QJsonObject{
        {QStringLiteral("mac_address"), CONF->MAC_ADDRESS ? QJsonValue(*CONF->MAC_ADDRESS) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("system"), CONF->SYSTEM_BUILD},
        {QStringLiteral("hostname"), CONF->HOSTNAME},
        {QStringLiteral("version"), CONF->APP_VERSION}};
}

void LoginWindow::set_busy(bool busy) {
    login_area_->setEnabled(!busy);
    progress_bar_->setVisible(busy);
}

// The info state is stored so render_info can draw it again from info_ and info_message_ alone.
void LoginWindow::show_info(Info info, const QString& message) {
    info_ = info;
    info_message_ = message;
    render_info();
}

void LoginWindow::render_info() {
    switch (info_) {
        case Info::None: info_label_->clear(); break;
        case Info::CannotRetrieve: info_label_->setText(cannot_retrieve_text()); break;
        case Info::Unverified:
            // The verify link carries the typed e-mail, or else the remembered user id, as
            // account_query builds it.
            info_label_->setText(unverified_email_text(CONF->APP_DOMAIN, account_query(email_, remembered_user_id_)));
            break;
        case Info::VersionTooLow: info_label_->setText(version_too_low_text(CONF->APP_DOMAIN)); break;
        // Service text is HTML-escaped so it shows literally in a label whose other texts carry
        // markup.
        case Info::Message: info_label_->setText(info_message_.toHtmlEscaped()); break;
    }
    info_row_->setVisible(info_ != Info::None);
}

void LoginWindow::set_notes(FieldNote email, FieldNote password) {
    email_note_ = email;
    password_note_ = password;
    email_label_->setText(email_label_text(email));
    password_label_->setText(password_label_text(password));
}

// Each request gets its own WorkerLogin. A remembered sign-in's success goes through
// on_remembered_response so a 401 can drop the stored token, and failures of both kinds go to
// on_login_failed.
void LoginWindow::start_login(const QJsonObject& payload, bool auto_login) {
    auto* task = new WorkerLogin(payload, auto_login);
    SignalsManager* hub = task->signals_manager();
    if (auto_login)
        connect(hub, &SignalsManager::login_request_success_signal, this, &LoginWindow::on_remembered_response);
    else
        connect(hub, &SignalsManager::login_request_success_signal, this, &LoginWindow::on_login_response);
    connect(hub, &SignalsManager::login_request_failed_signal, this, &LoginWindow::on_login_failed);
    pool_->start(task);
}

void LoginWindow::on_connect() {
    // Nothing is sent while either field is empty; otherwise the old info and field notes are
    // cleared before the request starts.
    if (email_.isEmpty() || password_.isEmpty()) return;
    set_busy(true);
    show_info(Info::None);
    set_notes(FieldNote::None, FieldNote::None);
    QJsonObject payload = client_fields();
    payload.insert(QStringLiteral("email"), email_);
    payload.insert(QStringLiteral("password"), password_);
    start_login(payload, false);
}

void LoginWindow::try_remembered_sign_in() {
    const QString path = passtoken_path();
    if (!QFile::exists(path)) return;
    const QJsonObject remembered = extract_passtoken(path);
    // The user id is kept in remembered_user_id_ so the verify link can name the account when no
    // e-mail is typed.
    remembered_user_id_ = remembered.value(kUserId);
    const QString refresh_token = remembered.value(kRefreshToken).toString();
    if (!has_user_id(remembered_user_id_) || refresh_token.isEmpty()) {
        // Unreadable, forged, expired or without the service's refresh token:
        // nothing to sign in with.
        remembered_user_id_ = QJsonValue();
        QFile::remove(path);
        return;
    }
    QJsonObject payload = client_fields();
    payload.insert(kUserId, remembered.value(kUserId));
    payload.insert(kRefreshToken, refresh_token);
    start_login(payload, true);
}

void LoginWindow::on_remembered_response(const QVariantMap& answer, int status) {
    // A refresh token the service no longer knows cannot sign in again.
    if (status == 401) QFile::remove(passtoken_path());
    on_login_response(answer, status);
}

void LoginWindow::on_login_response(const QVariantMap& answer, int status) {
    set_busy(false);
    // A non-200 status only sets the fallback info, and the category is still read afterwards. A
    // failure answer with a known message can therefore replace it, e.g. a 401 with "version too
    // low" ends on VersionTooLow.
    if (status != 200) show_info(Info::CannotRetrieve);

    const QString category = answer.value(kCategory).toString();
    const QString message = answer.value(kMessage).toString();
    if (category == QLatin1String("success")) {
        // Without the user record there is nobody to sign in.
        if (answer.value(kUser).typeId() != QMetaType::QVariantMap) {
            diag(QStringLiteral("sign-in answer without a user record"));
            show_info(Info::CannotRetrieve);
            return;
        }
        open_main_window(answer);
    } else if (category == QLatin1String("failure")) {
        if (message == QLatin1String("no user")) {
            // Each field note replaces that field's own note and keeps the other field's current
            // one.
            set_notes(FieldNote::UserNotFound, password_note_);
        } else if (message == QLatin1String("wrong password")) {
            set_notes(email_note_, FieldNote::WrongPassword);
        } else if (message == QLatin1String("unverified email")) {
            show_info(Info::Unverified);
        } else if (message == QLatin1String("version too low")) {
            show_info(Info::VersionTooLow);
        } else if (!message.isEmpty()) {
            show_info(Info::Message, message);
        }
    } else {
        // A missing or unrecognised category counts as no usable answer.
        show_info(Info::CannotRetrieve);
    }
}

void LoginWindow::on_login_failed(const QString& error) {
    set_busy(false);
    diag(QStringLiteral("sign-in failed: ") + error);
    show_info(Info::CannotRetrieve);
}

void LoginWindow::open_main_window(const QVariantMap& answer) {
    // Only the first success opens a main window: a remembered and a password
    // sign-in may both succeed.
    if (main_window_) return;
    user_ = answer.value(kUser).toMap();
    latest_version_ = answer.value(kLatestVersion).toMap();
    refresh_token_ = answer.value(kRefreshToken).toString();

    // The remembered file stores the user id and, only when the service sent one, the refresh
    // token; a failed write is logged and the sign-in still goes on. A file without the token is
    // discarded by the next try_remembered_sign_in.
    QJsonObject credentials{{kUserId, QJsonValue::fromVariant(user_.value(QStringLiteral("id")))}};
    if (!refresh_token_.isEmpty()) credentials.insert(kRefreshToken, refresh_token_);
    if (!write_passtoken_file(passtoken_path(), gen_passtoken(credentials)))
        diag(QStringLiteral("remembered sign-in: cannot write %1").arg(passtoken_path()));

    // The main window deletes itself when closed; main_window_ is set before show, so the guard
    // above stops a second success from opening another window.
    auto* window = new MainWindow(latest_version_, user_, lang_);
    window->setAttribute(Qt::WA_DeleteOnClose);
    main_window_ = window;
    window->show();
    hide();
}

void LoginWindow::on_main_logout() {
    // Signing out forgets the remembered sign-in here and at the service.
    QFile::remove(passtoken_path());
    // The service is told only when a refresh token is held; a failure there is logged and does
    // not block signing out.
    if (!refresh_token_.isEmpty()) {
        auto* task = new RequestRunnable(service_url(QStringLiteral("/api/logout")).toString(),
                                         QJsonObject{{kRefreshToken, refresh_token_}}, std::nullopt, nullptr,
                                         QStringLiteral("post"));
        connect(task->signals_manager(), &SignalsManager::request_failed, this,
                [](const QString& error) { diag(QStringLiteral("sign-out at the service failed: ") + error); });
        pool_->start(task);
    }
    refresh_token_.clear();
    remembered_user_id_ = QJsonValue();
    // Clearing main_window_ lets the next successful sign-in open a new main window.
    main_window_ = nullptr;
    show();
}

void LoginWindow::open_info_link(const QString& link) {
    const QUrl url(link);
    QDesktopServices::openUrl(url);
    // Only the download page quits the program. The quit is queued with a zero timer, so it runs
    // once control is back in the event loop, after openUrl has returned.
    if (link_ends_program(url)) QTimer::singleShot(0, qApp, &QCoreApplication::quit);
}

}  // namespace dodedir::app
