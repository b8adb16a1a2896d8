/*
 * Factory functions that create theme-aware widgets on the heap, owned by parent when one is
 * given. Buttons and labels receive only an object name and no sheet of their own, and the primary
 * button gets no name at all. Inputs differ only in echo mode, clear button and placeholder.
 * Progress bars and dividers get an inline sheet built here.
 */
#include "dodedir/theme/factories.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "dodedir/theme/component_styles.h"

namespace dodedir::theme {

using namespace tokens;

namespace {

QPushButton* make_button(const QString& text, const QIcon& icon, QWidget* parent, const char* object_name) {
    auto* button = new QPushButton(icon, text, parent);
    // A null name leaves the object name empty, which is the only thing that sets the primary
    // button apart from the named variants.
    if (object_name != nullptr) button->setObjectName(QString::fromLatin1(object_name));
    return button;
}

QLineEdit* make_input(const QString& placeholder, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    // An empty placeholder is skipped, so the field keeps its default of no placeholder.
    if (!placeholder.isEmpty()) edit->setPlaceholderText(placeholder);
    return edit;
}

QLabel* make_label(const QString& text, QWidget* parent, const char* object_name) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(object_name));
    return label;
}

QFrame* make_divider(QFrame::Shape shape, QWidget* parent) {
    auto* line = new QFrame(parent);
    line->setFrameShape(shape);
    line->setFrameShadow(QFrame::Plain);
    // The line is 1px thick across its direction: fixed height for a horizontal line, fixed width
    // for a vertical one. divider_style then paints it as a solid background.
    if (shape == QFrame::HLine) line->setFixedHeight(1);
    else line->setFixedWidth(1);
    line->setStyleSheet(divider_style(BORDER));
    return line;
}

}  // namespace

QPushButton* create_primary_button(const QString& text, const QIcon& icon, QWidget* parent) {
    return make_button(text, icon, parent, nullptr);
}
QPushButton* create_secondary_button(const QString& text, const QIcon& icon, QWidget* parent) {
    return make_button(text, icon, parent, "secondaryButton");
}
QPushButton* create_secondary_danger_button(const QString& text, const QIcon& icon, QWidget* parent) {
    return make_button(text, icon, parent, "secondaryDangerButton");
}
QPushButton* create_destructive_button(const QString& text, const QIcon& icon, QWidget* parent) {
    return make_button(text, icon, parent, "destructiveButton");
}
QPushButton* create_ghost_button(const QString& text, const QIcon& icon, QWidget* parent) {
    return make_button(text, icon, parent, "ghostButton");
}

QLineEdit* create_input(const QString& placeholder, QWidget* parent) { return make_input(placeholder, parent); }

QLineEdit* create_password_input(const QString& placeholder, QWidget* parent) {
    QLineEdit* edit = make_input(placeholder, parent);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

QLineEdit* create_search_input(const std::optional<QString>& placeholder, QWidget* parent) {
    // An absent placeholder becomes "Search..." translated in the "main" context. An explicitly
    // empty string stays empty, because make_input then sets nothing.
    QLineEdit* edit = make_input(placeholder.value_or(QCoreApplication::translate("main", "Search...")), parent);
    edit->setClearButtonEnabled(true);
    return edit;
}

QLabel* create_heading_label(const QString& text, QWidget* parent) { return make_label(text, parent, "headingLabel"); }
QLabel* create_secondary_label(const QString& text, QWidget* parent) {
    return make_label(text, parent, "secondaryLabel");
}
QLabel* create_caption_label(const QString& text, QWidget* parent) { return make_label(text, parent, "captionLabel"); }

QLabel* create_link_label(const QString& text, const QString& url, QWidget* parent) {
    // The label is created empty and receives rich text below. Both text and URL are HTML-escaped
    // first, so a text of a<b shows literally as a<b rather than breaking the anchor.
    QLabel* label = make_label(QString(), parent, "linkLabel");
    label->setTextFormat(Qt::RichText);
    label->setText(QStringLiteral("<a href=\"%1\" style=\"color: %2; text-decoration: none;\">%3</a>")
                       .arg(url.toHtmlEscaped(), QString::fromLatin1(BRAND), text.toHtmlEscaped()));
    // Clicking opens the URL through the desktop, and TextBrowserInteraction lets the link be
    // reached and activated with the keyboard as well as the mouse.
    label->setOpenExternalLinks(true);
    label->setTextInteractionFlags(Qt::TextBrowserInteraction);
    return label;
}

QProgressBar* create_progress_bar(QWidget* parent, const QString& colour) {
    auto* bar = new QProgressBar(parent);
    // Always the light variant, so the track uses the light border colour whatever the theme.
    bar->setStyleSheet(get_progress_bar_style(false, colour));
    return bar;
}

QString divider_style(const QString& colour) {
    // Without "border: none" the frame still draws its own line over the background.
    return QStringLiteral("background-color: %1; border: none;").arg(colour);
}

QFrame* create_horizontal_divider(QWidget* parent) { return make_divider(QFrame::HLine, parent); }
QFrame* create_vertical_divider(QWidget* parent) { return make_divider(QFrame::VLine, parent); }

}  // namespace dodedir::theme
