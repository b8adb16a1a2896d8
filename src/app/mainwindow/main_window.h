#pragma once
// The program's main window: the menus, the merge-type selector over the
// vertical page and the horizontal merge widget, live theme and language
// switching, the settings writer, the activity log, reset, web links and
// signing out.
#include <QActionGroup>
#include <QJsonObject>
#include <QJsonValue>
#include <QMainWindow>
#include <QPointer>
#include <QVariantMap>

#include "dodedir/theme/log_page.h"

class QButtonGroup;
class QFrame;
class QLabel;
class QRadioButton;
class QScrollArea;
class QThreadPool;
class QVBoxLayout;

namespace dodedir::app {

class HeaderLayoutPanel;
class SignalsManager;
class SourcesPanel;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // The latest-version record and the user record come from the sign-in;
    // `lang` is the display language chosen at start ("en", "zh" or "ja").
    MainWindow(QVariantMap latest_version, QVariantMap user, QString lang, QWidget* parent = nullptr);
    ~MainWindow() override;

    // The object whose main_logout_signal announces signing out; one for all
    // main windows of the process.
    static SignalsManager* logout_signals();

    // The settings writer: one key of settings.json. On failure the error goes
    // to the activity log and the result is false.
    bool on_save_app_settings(const QString& key, const QJsonValue& value);

    const QString& display_lang() const { return lang_; }
    // "light", "dark" or "system": the checked entry of the Theme submenu.
    QString checked_theme() const;
    QThreadPool* pool() const { return pool_; }
    SourcesPanel* sources_panel() const { return sources_; }
    HeaderLayoutPanel* header_layout_panel() const { return header_layout_; }
    QWidget* horizontal_merge_widget() const { return horizontal_; }
    QWidget* page() const { return app_contents_; }
    QScrollArea* content_area() const { return content_scrollarea_; }
    theme::LogPage* activity_log_window() const { return log_window_; }
    QAction* language_action(const QString& code) const;
    QAction* theme_action(const QString& mode) const;
    QRadioButton* radio_vertical() const { return radio_vertical_; }
    QRadioButton* radio_horizontal() const { return radio_horizontal_; }
    // The four section frames of the vertical page.
    QList<QFrame*> section_frames() const;
    // The web page's address: APP_DOMAIN + "/" + page, plus "?email=" for "account".
    QString web_page_url(const QString& page) const;

public slots:
    // The general error handler: appends the error to the activity log.
    void on_general_error(const QString& error);
    void on_theme_selected(const QString& mode);
    void on_language_selected(const QString& code);
    void on_merge_type_selected(int id);
    void reset_app();
    void open_web_page(const QString& page);
    void show_activity_log();
    void logout();
    void refresh_theme();
    void refresh_language();
    // From the horizontal merge widget.
    void on_workflow_cancelled();
    void on_workflow_completed(const QString& output_path);

signals:
    // The application reset ran; the later panels of the vertical page clear
    // their own state on it.
    void app_reset();

private:
    void build_page();
    void build_header_layout();
    void build_menus();
    void build_merge_type_selector();
    void apply_styles();
    QWidget* ensure_horizontal_widget();
    void set_vertical_page_enabled(bool enabled);
    void show_sections(bool shown);
    void log_error(const QString& type, const QString& message, const QString& origin);

    QVariantMap latest_version_;
    QVariantMap user_;
    QString lang_;
    QString app_folder_;
    QString theme_mode_;  // the checked theme entry, kept while a switch fails

    QScrollArea* content_scrollarea_ = nullptr;
    QWidget* app_contents_ = nullptr;
    QVBoxLayout* page_layout_ = nullptr;
    QWidget* selector_container_ = nullptr;
    QLabel* merge_type_label_ = nullptr;
    QRadioButton* radio_vertical_ = nullptr;
    QRadioButton* radio_horizontal_ = nullptr;
    QButtonGroup* merge_type_group_ = nullptr;
    SourcesPanel* sources_ = nullptr;
    HeaderLayoutPanel* header_layout_ = nullptr;
    QList<QFrame*> later_frames_;  // frame_2 to frame_4
    QPointer<QWidget> horizontal_;
    QPointer<theme::LogPage> log_window_;
    QThreadPool* pool_ = nullptr;

    QMenu* menu_options_ = nullptr;
    QMenu* menu_theme_ = nullptr;
    QMenu* menu_language_ = nullptr;
    QMenu* menu_help_ = nullptr;
    QAction* action_account_ = nullptr;
    QAction* action_logout_ = nullptr;
    QAction* action_light_ = nullptr;
    QAction* action_dark_ = nullptr;
    QAction* action_system_ = nullptr;
    QActionGroup* theme_group_ = nullptr;
    QAction* action_english_ = nullptr;
    QAction* action_chinese_ = nullptr;
    QAction* action_japanese_ = nullptr;
    QAction* action_guide_ = nullptr;
    QAction* action_help_ = nullptr;
    QAction* action_release_ = nullptr;
    QAction* action_log_ = nullptr;
};

}  // namespace dodedir::app
