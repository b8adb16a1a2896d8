// The main window's construction: page, menus and merge-type selector.
#include "mainwindow/main_window.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTableView>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

#include "dodedir/app/config.h"
#include "dodedir/app/diagnostics.h"
#include "dodedir/app/local_settings.h"
#include "dodedir/app/resource_paths.h"
#include "dodedir/app/startup.h"
#include "dodedir/theme/log_page.h"
#include "dodedir/theme/theme.h"
#include "dodedir/theme/tokens.h"
#include "mainwindow/frame_styles.h"
#include "mainwindow/menu_icon.h"
#include "services/signals_manager.h"
#include "vertical/header_layout_panel.h"
#include "vertical/sources_panel.h"
#include "views/horizontal_placeholder.h"

namespace dodedir::app {

using namespace theme::tokens;

namespace {

// Resolves the file name through set_svg_icon and wraps the result with menu_icon for the menus.
QIcon icon(const char* name) { return menu_icon(set_svg_icon(QString::fromLatin1(name))); }

}  // namespace

// Every MainWindow gets the same pointer, so one connection to it covers all main windows,
// including ones made later.
SignalsManager* MainWindow::logout_signals() {
    // Made on first use and kept for the life of the process.
    static SignalsManager* shared = new SignalsManager;
    return shared;
}

// The build order matters. build_page needs pool_ and creates header_layout_. The selector is
// inserted into page_layout_, and apply_styles styles the selector's widgets. refresh_language
// runs last because it sets the texts of every menu, action and panel, which stay empty until
// then.
MainWindow::MainWindow(QVariantMap latest_version, QVariantMap user, QString lang, QWidget* parent)
    : QMainWindow(parent), lang_(std::move(lang)), app_folder_(CONF->APP_FOLDER) {
    setObjectName(QStringLiteral("MainWindow"));
    resize(1200, 800);
    // The task pool comes first: the sources panel starts its loads on it.
    pool_ = new QThreadPool(this);

    // 1. Layout, menus, content area.
    build_page();
    build_menus();

    // 2. Records, title and icon.
    latest_version_ = std::move(latest_version);
    user_ = std::move(user);
    // header_layout_ already exists, because build_page created it.
    header_layout_->set_user(user_);
    setWindowTitle(main_window_title());
    // On MacOS no window icon is set; other systems get icon.svg.
    if (CONF->CLIENT_SYSTEM != QLatin1String("MacOS")) setWindowIcon(QIcon(set_svg_icon(QStringLiteral("icon.svg"))));

    // 3. Merge-type selector and the section styles.
    build_merge_type_selector();
    apply_styles();

    // 4. The horizontal merge widget, made at once and hidden.
    QElapsedTimer timer;
    timer.start();
    // The widget is built now rather than on the first switch, so choosing Horizontal only has to
    // show it.
    ensure_horizontal_widget();
    horizontal_->hide();
    diag(QStringLiteral("[PERF] HorizontalMergeWidget pre-init: %1ms")
             .arg(static_cast<double>(timer.nsecsElapsed()) / 1e6, 0, 'f', 1));

    // This is the first time the menu, action and selector texts are set.
    refresh_language();
    // statusBar() creates the status bar on its first call, so it exists before any panel sends a
    // message.
    statusBar();
}

// The pool is waited for before the base class destroys the child objects, the pool among them, so
// no task is still running then.
MainWindow::~MainWindow() {
    // The panel's load is told to stop before the pool waits for it.
    delete sources_;
    sources_ = nullptr;
    pool_->waitForDone();
}

void MainWindow::build_page() {
    // The area scrolls only vertically and stretches app_contents_ to its own width.
    content_scrollarea_ = new QScrollArea(this);
    content_scrollarea_->setObjectName(QStringLiteral("content_scrollarea"));
    content_scrollarea_->setFrameShape(QFrame::NoFrame);
    content_scrollarea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    content_scrollarea_->setWidgetResizable(true);
    content_scrollarea_->verticalScrollBar()->setStyleSheet(content_scrollbar_style());

    // app_contents_ starts without a parent; setWidget below makes the scroll area its owner.
    app_contents_ = new QWidget;
    app_contents_->setObjectName(QStringLiteral("app_contents"));
    page_layout_ = new QVBoxLayout(app_contents_);
    page_layout_->setContentsMargins(SPACING_LG, SPACING_SM, SPACING_LG, SPACING_LG);
    page_layout_->setSpacing(12);

    sources_ = new SourcesPanel(pool_, app_contents_);
    page_layout_->addWidget(sources_);
    // frame_2 to frame_4 start out empty, each with a vertical layout; the header layout panel is
    // given these frames.
    for (const char* name : {"frame_2", "frame_3", "frame_4"}) {
        auto* frame = new QFrame(app_contents_);
        frame->setObjectName(QString::fromLatin1(name));
        new QVBoxLayout(frame);
        later_frames_.append(frame);
        page_layout_->addWidget(frame);
    }
    // This must follow the frame loop, because the panel receives entries 0 to 2 of later_frames_.
    build_header_layout();
    // The stretch keeps the sections at the top when the page is shorter than the view.
    page_layout_->addStretch(1);
    content_scrollarea_->setWidget(app_contents_);
    setCentralWidget(content_scrollarea_);
    // At this point frames 2 to 4 stay hidden, because their layouts are still empty.
    show_sections(true);

    // While the panel reports busy, all four section frames are disabled; they are enabled again
    // when it reports not busy.
    connect(sources_, &SourcesPanel::busy_changed, this, [this](bool busy) { set_vertical_page_enabled(!busy); });
    connect(sources_, &SourcesPanel::reset_requested, this, &MainWindow::reset_app);
    connect(sources_, &SourcesPanel::general_error, this, &MainWindow::on_general_error);
    // Panel messages replace whatever the status bar is showing.
    connect(sources_, &SourcesPanel::status_message, this, [this](const QString& text) { statusBar()->showMessage(text); });
}

void MainWindow::build_header_layout() {
    // This panel is parented to the window rather than to the page.
    header_layout_ =
        new HeaderLayoutPanel(pool_, sources_, later_frames_.at(0), later_frames_.at(1), later_frames_.at(2), this);
    connect(sources_, &SourcesPanel::sheet_selection_changed, header_layout_,
            &HeaderLayoutPanel::on_sheet_selection_changed);
    connect(sources_, &SourcesPanel::header_settings_reset, header_layout_,
            &HeaderLayoutPanel::on_header_settings_reset);
    // A change of file selection clears the header settings through the same slot as an explicit
    // header reset.
    connect(sources_, &SourcesPanel::file_selection_changed, header_layout_,
            &HeaderLayoutPanel::on_header_settings_reset);
    // The header panel clears its own state when the window's reset emits app_reset.
    connect(this, &MainWindow::app_reset, header_layout_, &HeaderLayoutPanel::reset_state);
    connect(header_layout_, &HeaderLayoutPanel::busy_changed, this, [this](bool busy) { set_vertical_page_enabled(!busy); });
    connect(header_layout_, &HeaderLayoutPanel::reset_requested, this, &MainWindow::reset_app);
    connect(header_layout_, &HeaderLayoutPanel::general_error, this, &MainWindow::on_general_error);
    connect(header_layout_, &HeaderLayoutPanel::status_message, this,
            [this](const QString& text) { statusBar()->showMessage(text); });
    connect(header_layout_, &HeaderLayoutPanel::scroll_to_bottom_requested, this, [this] {
        // Once the filled lists have been laid out.
        QTimer::singleShot(0, this, [this] {
            QScrollBar* bar = content_scrollarea_->verticalScrollBar();
            // The maximum is read inside the deferred call, after the new content has raised it.
            bar->setValue(bar->maximum());
        });
    });
}

void MainWindow::build_menus() {
    QMenuBar* bar = menuBar();
    // All titles and texts start empty; refresh_language fills them in.
    menu_options_ = bar->addMenu(QString());
    action_account_ = menu_options_->addAction(icon("icon_account.svg"), QString());
    menu_options_->addSeparator();
    action_logout_ = menu_options_->addAction(icon("icon_logout.svg"), QString());

    // The Theme submenu sits between "Account Settings" and the separator.
    menu_theme_ = new QMenu(menu_options_);
    menu_theme_->setIcon(icon("icon_settings.svg"));
    // At this point the actions are Account Settings, the separator and Log Out, so index 1 is the
    // separator and insertMenu places Theme just before it.
    menu_options_->insertMenu(menu_options_->actions().at(1), menu_theme_);
    theme_group_ = new QActionGroup(this);
    theme_group_->setExclusive(true);
    // Each theme action carries its mode in data(), where theme_action and checked_theme look it
    // up; the exclusive group keeps at most one entry checked.
    const auto add_theme = [this](const QString& mode) {
        QAction* a = menu_theme_->addAction(QString());
        a->setCheckable(true);
        a->setData(mode);
        theme_group_->addAction(a);
        connect(a, &QAction::triggered, this, [this, mode] { on_theme_selected(mode); });
        return a;
    };
    action_light_ = add_theme(QStringLiteral("light"));
    action_dark_ = add_theme(QStringLiteral("dark"));
    action_system_ = add_theme(QStringLiteral("system"));
    // A missing value or "dark" checks Dark and "light" checks Light; any other saved text,
    // "system" included, checks System.
    const std::optional<QString> saved = read_setting_text(settings_file_path(app_folder_), QStringLiteral("theme"));
    if (!saved || *saved == QLatin1String("dark")) action_dark_->setChecked(true);
    else if (*saved == QLatin1String("light")) action_light_->setChecked(true);
    else action_system_->setChecked(true);
    // The starting mode is kept so that a failed save in on_theme_selected can put this check mark
    // back.
    theme_mode_ = checked_theme();

    menu_language_ = bar->addMenu(QString());
    // Each language action holds its code in data(), which language_action searches.
    const auto add_language = [this](const char* icon_name, const QString& code) {
        QAction* a = menu_language_->addAction(icon(icon_name), QString());
        a->setData(code);
        connect(a, &QAction::triggered, this, [this, code] { on_language_selected(code); });
        return a;
    };
    action_english_ = add_language("us_flag.svg", QStringLiteral("en"));
    menu_language_->addSeparator();
    action_chinese_ = add_language("china_flag.svg", QStringLiteral("zh"));
    // The separator is kept so it can be hidden together with the Japanese entry.
    QAction* japanese_separator = menu_language_->addSeparator();
    action_japanese_ = add_language("japan_flag.svg", QStringLiteral("ja"));
    // No Japanese catalogue exists yet.
    japanese_separator->setVisible(false);
    action_japanese_->setVisible(false);

    menu_help_ = bar->addMenu(QString());
    action_guide_ = menu_help_->addAction(icon("icon_guide.svg"), QString());
    menu_help_->addSeparator();
    action_help_ = menu_help_->addAction(icon("icon_help.svg"), QString());
    menu_help_->addSeparator();
    action_release_ = menu_help_->addAction(icon("icon_release.svg"), QString());
    menu_help_->addSeparator();
    action_log_ = menu_help_->addAction(icon("icon_log.svg"), QString());

    // The page names become paths under APP_DOMAIN through web_page_url.
    connect(action_account_, &QAction::triggered, this, [this] { open_web_page(QStringLiteral("account")); });
    connect(action_logout_, &QAction::triggered, this, &MainWindow::logout);
    connect(action_guide_, &QAction::triggered, this, [this] { open_web_page(QStringLiteral("docs")); });
    connect(action_help_, &QAction::triggered, this, [this] { open_web_page(QStringLiteral("contact")); });
    connect(action_release_, &QAction::triggered, this, [this] { open_web_page(QStringLiteral("release")); });
    connect(action_log_, &QAction::triggered, this, &MainWindow::show_activity_log);
}

void MainWindow::build_merge_type_selector() {
    // This runs after build_page because the selector goes in at index 0 of page_layout_, above
    // the sources panel.
    selector_container_ = new QWidget(app_contents_);
    selector_container_->setObjectName(QStringLiteral("merge_type_container"));
    auto* row = new QHBoxLayout(selector_container_);
    row->setContentsMargins(SPACING_LG, SPACING_MD, SPACING_LG, SPACING_MD);
    row->setSpacing(SPACING_MD);
    merge_type_label_ = new QLabel(selector_container_);
    radio_vertical_ = new QRadioButton(selector_container_);
    radio_vertical_->setObjectName(QStringLiteral("radio_vertical"));
    radio_horizontal_ = new QRadioButton(selector_container_);
    radio_horizontal_->setObjectName(QStringLiteral("radio_horizontal"));
    radio_vertical_->setChecked(true);
    // Id 0 is Vertical and id 1 is Horizontal; on_merge_type_selected treats 1 as horizontal and
    // every other id as vertical.
    merge_type_group_ = new QButtonGroup(this);
    merge_type_group_->setExclusive(true);
    merge_type_group_->addButton(radio_vertical_, 0);
    merge_type_group_->addButton(radio_horizontal_, 1);
    row->addWidget(merge_type_label_);
    row->addWidget(radio_vertical_);
    row->addWidget(radio_horizontal_);
    row->addStretch(1);
    page_layout_->insertWidget(0, selector_container_);
    connect(merge_type_group_, &QButtonGroup::idClicked, this, &MainWindow::on_merge_type_selected);
}

void MainWindow::apply_styles() {
    // The theme module's current mode is read, so the styles follow whichever theme was applied
    // last.
    const bool dark = theme::is_dark_mode();
    merge_type_label_->setStyleSheet(merge_type_label_style(dark));
    const QString radio = merge_type_radio_style(dark);
    radio_vertical_->setStyleSheet(radio);
    radio_horizontal_->setStyleSheet(radio);
    for (QFrame* frame : section_frames()) {
        frame->setFrameShape(QFrame::NoFrame);
        // Each frame's rule is scoped to its own object name.
        frame->setStyleSheet(section_frame_style(frame->objectName(), dark));
    }
    const QString lists = section_list_style(dark);
    // Lists and tables are looked up at call time, so only those present now are styled; ones
    // added later need another apply_styles.
    for (QListWidget* list : app_contents_->findChildren<QListWidget*>()) list->setStyleSheet(lists);
    const QString tables = section_table_style(dark);
    for (QTableView* table : app_contents_->findChildren<QTableView*>()) table->setStyleSheet(tables);
    page_layout_->setSpacing(12);
}

QList<QFrame*> MainWindow::section_frames() const {
    // The sources panel comes first, in page order, followed by frames 2 to 4.
    QList<QFrame*> frames{sources_};
    frames += later_frames_;
    return frames;
}

void MainWindow::show_sections(bool shown) {
    sources_->setVisible(shown);
    // The later sections show once they hold something.
    for (QFrame* frame : later_frames_) frame->setVisible(shown && frame->layout()->count() > 0);
}

QWidget* MainWindow::ensure_horizontal_widget() {
    // horizontal_ is a QPointer, so after reset_app clears it, or the widget is deleted, the next
    // call builds a fresh one.
    if (horizontal_) return horizontal_;
    horizontal_ = create_horizontal_merge_widget(app_contents_);
    // The string-based connect is resolved at run time against the widget's meta-object, since
    // only QWidget is known here.
    connect(horizontal_, SIGNAL(workflow_cancelled()), this, SLOT(on_workflow_cancelled()));
    connect(horizontal_, SIGNAL(workflow_completed(QString)), this, SLOT(on_workflow_completed(QString)));
    // Index 1 places the widget below the selector and above the sources panel.
    page_layout_->insertWidget(1, horizontal_);
    return horizontal_;
}

void MainWindow::set_vertical_page_enabled(bool enabled) {
    // Only the four section frames change, so the merge-type selector stays usable while a panel
    // is busy.
    for (QFrame* frame : section_frames()) frame->setEnabled(enabled);
}

QAction* MainWindow::language_action(const QString& code) const {
    // Returns null for a code that no language action holds.
    for (QAction* a : {action_english_, action_chinese_, action_japanese_})
        if (a->data().toString() == code) return a;
    return nullptr;
}

QAction* MainWindow::theme_action(const QString& mode) const {
    // Returns null for a mode that no theme action holds.
    for (QAction* a : theme_group_->actions())
        if (a->data().toString() == mode) return a;
    return nullptr;
}

QString MainWindow::checked_theme() const {
    QAction* a = theme_group_->checkedAction();
    // Returns an empty string when nothing is checked.
    return a ? a->data().toString() : QString();
}

// Rebuilds the token-based style sheets, the scroll bar's among them, and then has both panels
// refresh their own.
void MainWindow::refresh_theme() {
    apply_styles();
    content_scrollarea_->verticalScrollBar()->setStyleSheet(content_scrollbar_style());
    sources_->refresh_theme();
    header_layout_->refresh_theme();
}

void MainWindow::refresh_language() {
    // There are two translation contexts, "MainWindow" and "main"; a text with no entry in the
    // installed catalogue comes back as its English source.
    const auto mw = [](const char* text) { return QCoreApplication::translate("MainWindow", text); };
    const auto code = [](const char* text) { return QCoreApplication::translate("main", text); };
    menu_options_->setTitle(mw("Options"));
    action_account_->setText(mw("Account Settings"));
    action_logout_->setText(mw("Log Out"));
    menu_language_->setTitle(mw("Language"));
    action_english_->setText(mw("English"));
    // The native names, whatever the display language.
    action_chinese_->setText(QStringLiteral("中文"));
    action_japanese_->setText(QStringLiteral("日本語"));
    menu_help_->setTitle(mw("Help"));
    action_guide_->setText(mw("Getting Started Guide"));
    action_help_->setText(mw("Need Help"));
    action_release_->setText(mw("Release Notes"));
    action_log_->setText(mw("Activity Log"));

    menu_theme_->setTitle(code("Theme"));
    action_light_->setText(code("Light"));
    action_dark_->setText(code("Dark"));
    action_system_->setText(code("System"));
    merge_type_label_->setText(code("Merge Type:"));
    radio_vertical_->setText(code("Vertical"));
    radio_vertical_->setToolTip(code("Stack tables vertically (append rows)"));
    radio_horizontal_->setText(code("Horizontal"));
    radio_horizontal_->setToolTip(code("Merge tables horizontally (side-by-side)"));
    // The panels are refreshed after the window's own texts.
    sources_->refresh_language();
    header_layout_->refresh_language();
}

}  // namespace dodedir::app
