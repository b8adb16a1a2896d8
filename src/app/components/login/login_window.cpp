// The sign-in window's layout, texts, styles and field checks.
#include "components/login/login_window.h"

#include "components/login/field_filter.h"
#include "dodedir/app/config.h"
#include "dodedir/app/resource_paths.h"
#include "dodedir/theme/factories.h"
#include "dodedir/theme/progress_bar.h"
#include "dodedir/theme/theme.h"
#include "dodedir/theme/tokens.h"
#include "mainwindow/main_window.h"
#include "services/signals_manager.h"

#include <QAction>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QSvgRenderer>
#include <QThreadPool>
#include <QToolBar>
#include <QVBoxLayout>

namespace dodedir::app {

namespace {

// Looks the text up in the "Login" translation context, apart from the "main" context that the
// login_texts functions use.
QString tr_login(const char* text) { return QCoreApplication::translate("Login", text); }

// Wraps the path that set_svg_icon gives for a file name in an icon; the window, close and eye
// icons are made this way.
QIcon svg_icon(const char* name) { return QIcon(set_svg_icon(QString::fromLatin1(name))); }

// The logo drawn from its SVG at the given height, sharp on high-density screens.
QPixmap logo_pixmap(int height, qreal ratio) {
    QSvgRenderer renderer(set_svg_icon(QStringLiteral("icon_long.svg")));
    // An SVG without a usable default size is taken as 4:1, so a height of 40 gives 160x40.
    const QSize natural = renderer.defaultSize().isEmpty() ? QSize(4 * height, height) : renderer.defaultSize();
    // The width keeps the drawing's aspect at the wanted height: a 200x50 default at height 40
    // gives 200*40/50 = 160, so 160x40; max(1, …) keeps a zero height from dividing by zero.
    const QSize size(natural.width() * height / std::max(1, natural.height()), height);
    // The pixmap is allocated in device pixels, so 160x40 at ratio 2 becomes 320x80; setting the
    // ratio at the end makes it show at 160x40 logical size but drawn at full resolution.
    QPixmap pixmap(size * ratio);
    // A transparent fill lets the areas the SVG leaves empty show the window behind.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    // With no target rectangle, the renderer scales the drawing to fill the whole pixmap.
    renderer.render(&painter);
    painter.end();
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

// Rich-text labels, so the markup that the link and note texts may carry is rendered rather than
// shown as source.
QLabel* rich_label(QWidget* parent, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::RichText);
    return label;
}

}  // namespace

LoginWindow::LoginWindow(QString lang, QWidget* parent) : QMainWindow(parent), lang_(std::move(lang)) {
    setObjectName(QStringLiteral("Login"));
    // Parented to the window, so the pool is deleted with it.
    pool_ = new QThreadPool(this);
    // This must run first: retranslate and refresh_theme write to the widgets it creates, and
    // those are null until it has run.
    build_layout();
    retranslate();
    refresh_theme();
    // One connection for every main window: they share the signal object.
    connect(MainWindow::logout_signals(), &SignalsManager::main_logout_signal, this, &LoginWindow::on_main_logout,
            Qt::UniqueConnection);
    // This comes last, so the form, texts and styles are all in place before a remembered sign-in
    // can start and change them.
    try_remembered_sign_in();
}

LoginWindow::~LoginWindow() = default;

// QPointer becomes null once the main window is destroyed, so this returns null rather than a
// dangling pointer.
MainWindow* LoginWindow::main_window() const { return main_window_.data(); }

void LoginWindow::build_layout() {
    // Fixed at 300x564, so the layout below never has to adapt to resizing.
    setFixedSize(300, 564);
    QFont base = font();
    base.setPointSize(10);
    setFont(base);
    // No window icon is set when CLIENT_SYSTEM is "MacOS"; every other system gets icon.svg.
    if (CONF->CLIENT_SYSTEM != QLatin1String("MacOS")) setWindowIcon(svg_icon("icon.svg"));
    menuBar();  // present and empty

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralwidget"));
    auto* outer = new QVBoxLayout(central);
    // No bottom margin, so the bottom strip sits flush with the window's lower edge.
    outer->setContentsMargins(theme::tokens::SPACING_LG, theme::tokens::SPACING_SM, theme::tokens::SPACING_LG, 0);
    outer->setSpacing(0);

    // 1. Info row: hidden until there is something to say.
    info_row_ = new QWidget(central);
    info_row_->setObjectName(QStringLiteral("info_row"));
    info_row_->setMaximumHeight(50);
    auto* info_layout = new QHBoxLayout(info_row_);
    info_layout->setContentsMargins(0, 0, 0, 0);
    info_label_ = rich_label(info_row_, "info_label");
    info_label_->setWordWrap(true);
    // The label does not open links itself; each click goes through linkActivated to
    // open_info_link, which decides what to do with it.
    info_label_->setOpenExternalLinks(false);
    // TextBrowserInteraction lets the links be clicked with the mouse and reached with the
    // keyboard.
    info_label_->setTextInteractionFlags(Qt::TextBrowserInteraction);
    connect(info_label_, &QLabel::linkActivated, this, &LoginWindow::open_info_link);
    info_close_ = theme::create_ghost_button(QString(), svg_icon("icon_close.svg"), info_row_);
    info_close_->setMaximumWidth(30);
    info_close_->hide();
    // Stretch factor 1 gives the label all the width that the 30 px close button leaves.
    info_layout->addWidget(info_label_, 1);
    info_layout->addWidget(info_close_);
    info_row_->hide();
    outer->addWidget(info_row_);

    // 2. Sign-in area.
    login_area_ = new QWidget(central);
    login_area_->setObjectName(QStringLiteral("login_area"));
    auto* area = new QVBoxLayout(login_area_);
    area->setContentsMargins(0, theme::tokens::SPACING_LG, 0, 0);
    area->setSpacing(theme::tokens::SPACING_SM);

    logo_ = new QLabel(login_area_);
    logo_->setObjectName(QStringLiteral("logo"));
    logo_->setFixedHeight(40);
    logo_->setAlignment(Qt::AlignCenter);
    // The pixmap is built at the screen's pixel ratio as it is when the layout is built.
    logo_->setPixmap(logo_pixmap(40, devicePixelRatioF()));
    area->addWidget(logo_);
    area->addSpacing(theme::tokens::SPACING_LG);

    email_label_ = rich_label(login_area_, "email_label");
    email_label_->setMaximumHeight(20);
    area->addWidget(email_label_);
    email_edit_ = new QLineEdit(login_area_);
    email_edit_->setObjectName(QStringLiteral("email_input"));
    // The e-mail is limited to 100 characters; the password, below, is limited to 200.
    email_edit_->setMaxLength(100);
    area->addWidget(email_edit_);

    password_label_ = rich_label(login_area_, "password_label");
    password_label_->setMaximumHeight(20);
    area->addWidget(password_label_);
    password_edit_ = new QLineEdit(login_area_);
    password_edit_->setObjectName(QStringLiteral("password_input"));
    password_edit_->setMaxLength(200);
    password_edit_->setEchoMode(QLineEdit::Password);
    // The eye sits inside the right end of the field; toggle_password_echo swaps its icon together
    // with the echo mode.
    eye_action_ = password_edit_->addAction(svg_icon("eye_open.svg"), QLineEdit::TrailingPosition);
    eye_action_->setObjectName(QStringLiteral("eye_action"));
    area->addWidget(password_edit_);

    reset_link_ = rich_label(login_area_, "reset_link");
    // Unlike the info label, these links open straight in the browser.
    reset_link_->setOpenExternalLinks(true);
    area->addWidget(reset_link_, 0, Qt::AlignRight);

    line_ = theme::create_horizontal_divider(login_area_);
    area->addSpacing(theme::tokens::SPACING_XS);
    area->addWidget(line_);
    area->addSpacing(theme::tokens::SPACING_XS);

    connect_button_ = theme::create_primary_button(QString(), {}, login_area_);
    connect_button_->setMaximumHeight(35);
    // The button starts disabled; the change handlers enable it only while both fields hold text.
    connect_button_->setEnabled(false);
    area->addWidget(connect_button_);

    register_link_ = rich_label(login_area_, "register_link");
    register_link_->setOpenExternalLinks(true);
    register_link_->setAlignment(Qt::AlignCenter);
    area->addWidget(register_link_);

    // The social row adds itself to login_area_'s layout, after the register link.
    build_social_row(login_area_);
    // The form sits in the middle of the room the info row leaves.
    outer->addStretch(1);
    outer->addWidget(login_area_);
    outer->addStretch(1);

    // 3. Bottom strip with the busy bar.
    auto* strip = new QWidget(central);
    strip->setObjectName(QStringLiteral("bottom_strip"));
    strip->setFixedHeight(20);
    auto* strip_layout = new QVBoxLayout(strip);
    strip_layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new theme::ProgressBar(strip);
    bar->setObjectName(QStringLiteral("BlueProgressBar"));
    // A range of 0..0 turns the bar into an endless busy indicator instead of a percentage.
    bar->setRange(0, 0);
    bar->setTextVisible(false);
    // The bar starts hidden while the 20 px strip keeps its height, so the form doesn't move when
    // the bar appears.
    bar->hide();
    // The bar is kept through the plain QProgressBar pointer that the header exposes.
    progress_bar_ = bar;
    strip_layout->addWidget(bar, 0, Qt::AlignVCenter);
    outer->addWidget(strip);
    setCentralWidget(central);

    // Field checks and actions.
    connect(email_edit_, &QLineEdit::textChanged, this, &LoginWindow::on_email_changed);
    connect(password_edit_, &QLineEdit::textChanged, this, &LoginWindow::on_password_changed);
    // Return in either field goes to on_return_pressed, which signs in only when both fields are
    // filled.
    connect(email_edit_, &QLineEdit::returnPressed, this, &LoginWindow::on_return_pressed);
    connect(password_edit_, &QLineEdit::returnPressed, this, &LoginWindow::on_return_pressed);
    connect(eye_action_, &QAction::triggered, this, &LoginWindow::toggle_password_echo);
    connect(connect_button_, &QPushButton::clicked, this, &LoginWindow::on_connect);
}

void LoginWindow::build_social_row(QWidget* area) {
    auto* row = new QWidget(area);
    row->setObjectName(QStringLiteral("social_row"));
    row->setFixedHeight(50);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    social_label_ = new QLabel(row);
    social_label_->setObjectName(QStringLiteral("social_label"));
    social_toolbar_ = new QToolBar(row);
    social_toolbar_->setObjectName(QStringLiteral("social_toolbar"));
    social_toolbar_->setContentsMargins(0, 0, 0, 0);
    social_toolbar_->setIconSize(QSize(30, 30));
    social_toolbar_->setToolButtonStyle(Qt::ToolButtonIconOnly);
    social_toolbar_->setMovable(false);
    // Each provider gets one toolbar action whose object name is its key; the click emits that
    // name, so the key doubles as the provider passed to social_login_requested.
    const auto provider = [this](const char* key, const char* icon) {
        QAction* action = social_toolbar_->addAction(QIcon(set_other_icon(QString::fromLatin1(icon))), QString());
        action->setObjectName(QString::fromLatin1(key));
        // The action is captured so its name is read at click time; this window is the context, so
        // the connection ends with it.
        connect(action, &QAction::triggered, this, [this, action] { emit social_login_requested(action->objectName()); });
        return action;
    };
    wechat_action_ = provider("wechat", "wechat.png");
    google_action_ = provider("google", "google.png");
    apple_action_ = provider("apple", "apple.png");
    layout->addWidget(social_label_);
    layout->addStretch(1);
    layout->addWidget(social_toolbar_);
    // The area must already have its layout, which build_layout sets before calling this.
    area->layout()->addWidget(row);
}

void LoginWindow::retranslate() {
    setWindowTitle(CONF->APP_NAME + QStringLiteral(" v") + CONF->APP_VERSION);
    // The labels are rebuilt from the stored notes, so a Required or wrong-password mark survives
    // a change of language.
    email_label_->setText(email_label_text(email_note_));
    password_label_->setText(password_label_text(password_note_));
    connect_button_->setText(connect_button_text(CONF->APP_NAME));
    reset_link_->setText(reset_link_text(CONF->APP_DOMAIN));
    register_link_->setText(register_link_text(CONF->APP_DOMAIN));
    social_label_->setText(tr_login("Login with:"));
    social_toolbar_->setWindowTitle(tr_login("Social Login"));
    wechat_action_->setText(tr_login("WeChat"));
    wechat_action_->setToolTip(tr_login("Wechat login"));
    google_action_->setText(tr_login("Google"));
    google_action_->setToolTip(tr_login("Google login"));
    apple_action_->setText(tr_login("Apple"));
    apple_action_->setToolTip(tr_login("Apple login"));
    // The info row is redrawn in the new language from the stored info_ and info_message_.
    render_info();
}

// Same as retranslate, but exposed as a slot.
void LoginWindow::refresh_language() { retranslate(); }

void LoginWindow::refresh_theme() {
    using namespace theme::tokens;
    // The mode is read on each call; every sheet below is rebuilt from it, so calling the slot
    // again after a theme switch recolours the form.
    const bool dark = theme::is_dark_mode();
    const QString field = QStringLiteral("QLineEdit { font-size: 15pt; }");
    email_edit_->setStyleSheet(field);
    password_edit_->setStyleSheet(field);
    // Both links share one sheet in the secondary text colour.
    const QString link = QStringLiteral("QLabel { font-size: 12pt; color: %1; }").arg(get_text_secondary(dark));
    reset_link_->setStyleSheet(link);
    register_link_->setStyleSheet(link);
    social_label_->setStyleSheet(QStringLiteral("QLabel { font-size: 13pt; color: %1; }").arg(get_text_secondary(dark)));
    // The field captions are semi-bold, in the secondary colour.
    const QString caption = QStringLiteral("QLabel { font-weight: %1; color: %2; }").arg(FONT_WEIGHT_SEMIBOLD).arg(get_text_secondary(dark));
    email_label_->setStyleSheet(caption);
    password_label_->setStyleSheet(caption);
    info_label_->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(get_text_primary(dark)));
    line_->setStyleSheet(theme::divider_style(get_border(dark)));
    social_toolbar_->setStyleSheet(QStringLiteral("QToolBar { border: none; background: transparent; spacing: %1px; }")
                                       .arg(SPACING_XS));
}

// Takes every character the field does not accept out of its text, keeping
// the cursor where it was; returns the text left.
QString LoginWindow::filter_text_of(QLineEdit* edit, bool (*allowed)(QChar)) {
    // filter_field returns the text that is kept and the cursor position to restore.
    const FilteredField f = filter_field(edit->text(), edit->cursorPosition(), allowed);
    // Only a changed text is written back, so plain typing neither resets the cursor nor emits a
    // second textChanged.
    if (f.text != edit->text()) {
        // setText emits textChanged at once; while filtering_ is set, that nested call to the
        // change handler returns at once instead of filtering again.
        filtering_ = true;
        edit->setText(f.text);
        // setText moves the cursor to the end; this puts it back at the filtered position.
        edit->setCursorPosition(f.cursor);
        filtering_ = false;
    }
    return f.text;
}

void LoginWindow::on_email_changed() {
    // This is the nested call from filter_text_of's own setText; the outer call finishes the work.
    if (filtering_) return;
    email_ = filter_text_of(email_edit_, &email_char_allowed);
    // An emptied field gets the Required note, and any text clears whatever note was shown before,
    // including one left from a sign-in answer.
    email_note_ = email_.isEmpty() ? FieldNote::Required : FieldNote::None;
    email_label_->setText(email_label_text(email_note_));
    // Both fields must hold text after filtering for the button to be enabled.
    connect_button_->setEnabled(!email_.isEmpty() && !password_.isEmpty());
}

void LoginWindow::on_password_changed() {
    if (filtering_) return;
    password_ = filter_text_of(password_edit_, &password_char_allowed);
    // The e-mail is read from its field again, so the enable check below uses the field's current
    // text.
    email_ = email_edit_->text();
    password_note_ = password_.isEmpty() ? FieldNote::Required : FieldNote::None;
    password_label_->setText(password_label_text(password_note_));
    connect_button_->setEnabled(!email_.isEmpty() && !password_.isEmpty());
}

void LoginWindow::on_return_pressed() {
    // This is the same condition as the button's enabled state, so with either field empty, Return
    // does nothing.
    if (!email_.isEmpty() && !password_.isEmpty()) on_connect();
}

void LoginWindow::toggle_password_echo() {
    // Password mode means the text is hidden: the click switches to plain text with the closed-eye
    // icon, and the next click switches back.
    const bool hidden = password_edit_->echoMode() == QLineEdit::Password;
    password_edit_->setEchoMode(hidden ? QLineEdit::Normal : QLineEdit::Password);
    eye_action_->setIcon(svg_icon(hidden ? "eye_close.svg" : "eye_open.svg"));
}

}  // namespace dodedir::app
