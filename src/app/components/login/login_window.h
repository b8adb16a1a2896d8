#pragma once
// The sign-in window: e-mail and password form with its field checks, the
// remembered sign-in at start, the answers of the sign-in service, opening
// the main window on success and showing itself again on signing out.
#include <QJsonObject>
#include <QJsonValue>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include "components/login/login_texts.h"

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QThreadPool;
class QToolBar;

namespace dodedir::app {

class MainWindow;

class LoginWindow : public QMainWindow {
    Q_OBJECT
public:
    // `lang` is the display language chosen at start; it is passed on to the
    // main window. The remembered sign-in is tried at once.
    explicit LoginWindow(QString lang, QWidget* parent = nullptr);
    ~LoginWindow() override;

    const QString& display_lang() const { return lang_; }
    const QVariantMap& user() const { return user_; }
    const QVariantMap& latest_version() const { return latest_version_; }
    // The user id of the remembered sign-in (null when there is none).
    const QJsonValue& remembered_user_id() const { return remembered_user_id_; }
    // The main window this window opened, while it is open.
    MainWindow* main_window() const;
    QThreadPool* pool() const { return pool_; }

    QWidget* info_row() const { return info_row_; }
    QLabel* info_label() const { return info_label_; }
    QPushButton* info_close_button() const { return info_close_; }
    QWidget* sign_in_area() const { return login_area_; }
    QLabel* email_label() const { return email_label_; }
    QLineEdit* email_field() const { return email_edit_; }
    QLabel* password_label() const { return password_label_; }
    QLineEdit* password_field() const { return password_edit_; }
    QAction* eye_action() const { return eye_action_; }
    QPushButton* connect_button() const { return connect_button_; }
    QLabel* reset_link() const { return reset_link_; }
    QLabel* register_link() const { return register_link_; }
    QToolBar* social_toolbar() const { return social_toolbar_; }
    QProgressBar* progress_bar() const { return progress_bar_; }

public slots:
    // The password sign-in (connect button, Return in a field).
    void on_connect();
    // A sign-in answer with its HTTP status: password, remembered and social
    // sign-in alike.
    void on_login_response(const QVariantMap& answer, int status);
    // A sign-in request that produced no usable answer.
    void on_login_failed(const QString& error);
    // The main window signed out: forget the remembered sign-in and show the form.
    void on_main_logout();
    // A link of the info row: opened in the browser; the download page also
    // ends the program.
    void open_info_link(const QString& link);
    void refresh_theme();
    void refresh_language();

signals:
    // A provider action of the social row was triggered ("wechat", "google", "apple").
    void social_login_requested(const QString& provider);

private:
    enum class Info { None, CannotRetrieve, Unverified, VersionTooLow, Message };

    void build_layout();
    void build_social_row(QWidget* area);
    void retranslate();
    QString filter_text_of(QLineEdit* edit, bool (*allowed)(QChar));
    void on_email_changed();
    void on_password_changed();
    void on_return_pressed();
    void toggle_password_echo();
    void set_busy(bool busy);
    void show_info(Info info, const QString& message = {});
    void render_info();
    void set_notes(FieldNote email, FieldNote password);
    void try_remembered_sign_in();
    void start_login(const QJsonObject& payload, bool auto_login);
    void on_remembered_response(const QVariantMap& answer, int status);
    void open_main_window(const QVariantMap& answer);
    QJsonObject client_fields() const;

    QString lang_;
    QString email_;
    QString password_;
    QVariantMap user_;
    QVariantMap latest_version_;
    QJsonValue remembered_user_id_;
    QString refresh_token_;  // of the last successful sign-in
    QPointer<MainWindow> main_window_;
    QThreadPool* pool_ = nullptr;

    Info info_ = Info::None;
    QString info_message_;
    FieldNote email_note_ = FieldNote::None;
    FieldNote password_note_ = FieldNote::None;
    bool filtering_ = false;

    QWidget* info_row_ = nullptr;
    QLabel* info_label_ = nullptr;
    QPushButton* info_close_ = nullptr;
    QWidget* login_area_ = nullptr;
    QLabel* logo_ = nullptr;
    QLabel* email_label_ = nullptr;
    QLineEdit* email_edit_ = nullptr;
    QLabel* password_label_ = nullptr;
    QLineEdit* password_edit_ = nullptr;
    QAction* eye_action_ = nullptr;
    QLabel* reset_link_ = nullptr;
    QFrame* line_ = nullptr;
    QPushButton* connect_button_ = nullptr;
    QLabel* register_link_ = nullptr;
    QLabel* social_label_ = nullptr;
    QToolBar* social_toolbar_ = nullptr;
    QAction* wechat_action_ = nullptr;
    QAction* google_action_ = nullptr;
    QAction* apple_action_ = nullptr;
    QProgressBar* progress_bar_ = nullptr;
};

}  // namespace dodedir::app
