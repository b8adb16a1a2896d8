/*
 * Produces Qt style-sheet strings for the main window's widgets from the theme tokens, switching
 * colours on the dark flag. scrollbar_rules is the shared template for a thin scroll bar without
 * arrows, in either orientation. content_scrollbar_style uses that template alone, and
 * section_table_style appends it once per orientation. Section frames, lists and tables take their
 * border from section_border_colour, so all three match within one theme.
 */
#include "mainwindow/frame_styles.h"

#include "dodedir/theme/tokens.h"

namespace dodedir::app {

using namespace theme::tokens;

namespace {

// Any orientation other than "vertical" gets the horizontal size properties, but the text still
// goes into the selectors as written.
QString scrollbar_rules(const QString& orientation) {
    const bool vertical = orientation == QLatin1String("vertical");
    // The placeholders are filled in three arg calls: %1 and %2, then %3 with the radius, then %4
    // to %7. Each repeated %1 is replaced. For "vertical" this gives "width: 8px", "margin: 2px 0"
    // and a handle with "min-height: 36px".
    return QStringLiteral(
               "QScrollBar:%1 { %2: 8px; background: transparent; border-radius: %3px; margin: %4; }\n"
               "QScrollBar::handle:%1 { background: %5; border-radius: 4px; %6: 36px; }\n"
               "QScrollBar::handle:%1:hover { background: %7; }\n"
               "QScrollBar::add-line:%1, QScrollBar::sub-line:%1 { width: 0px; height: 0px; border: none; }\n"
               "QScrollBar::add-page:%1, QScrollBar::sub-page:%1 { background: transparent; }\n")
        .arg(orientation, vertical ? QStringLiteral("width") : QStringLiteral("height"))
        .arg(RADIUS_SM)
        .arg(vertical ? QStringLiteral("2px 0") : QStringLiteral("0 2px"),
             QString::fromLatin1(SCROLLBAR_HANDLE), vertical ? QStringLiteral("min-height") : QStringLiteral("min-width"),
             QString::fromLatin1(SCROLLBAR_HANDLE_HOVER));
}

}  // namespace

QString content_scrollbar_style() { return scrollbar_rules(QStringLiteral("vertical")); }

QString merge_type_label_style(bool dark) {
    return QStringLiteral("QLabel { color: %1; font-size: %2px; font-weight: %3; background: transparent; }")
        .arg(get_text_primary(dark))
        .arg(FONT_SIZE_BODY)
        .arg(FONT_WEIGHT_MEDIUM);
}

QString merge_type_radio_style(bool dark) {
    return QStringLiteral(
               "QRadioButton { color: %1; font-size: %2px; background: transparent; spacing: 6px; }\n"
               "QRadioButton::indicator { width: 16px; height: 16px; border-radius: 8px;"
               " border: 2px solid %3; background: %4; }\n"
               "QRadioButton::indicator:checked { background: %5; border: 2px solid %5; }\n")
        .arg(get_text_secondary(dark))
        .arg(FONT_SIZE_BODY)
        .arg(get_border(dark), get_surface_input(dark), QString::fromLatin1(BRAND));
}

QString section_border_colour(bool dark) {
    // In dark mode a translucent light border takes the place of the BORDER token.
    return dark ? QStringLiteral("rgba(241, 245, 249, 0.20)") : QString::fromLatin1(BORDER);
}

QString section_frame_style(const QString& object_name, bool dark) {
    // The background is a faint white wash in dark mode and a faint black wash in light mode.
    return QStringLiteral("QFrame#%1 { border: 1px solid %2; border-radius: 8px; background: %3; }")
        .arg(object_name, section_border_colour(dark),
             dark ? QStringLiteral("rgba(255, 255, 255, 0.03)") : QStringLiteral("rgba(0, 0, 0, 0.02)"));
}

QString section_list_style(bool dark) {
    return QStringLiteral("QListWidget { border: 1px solid %1; border-radius: 6px; }").arg(section_border_colour(dark));
}

QString section_table_style(bool dark) {
    return QStringLiteral("QTableView { border: 1px solid %1; border-radius: 6px; }\n").arg(section_border_colour(dark))
           + scrollbar_rules(QStringLiteral("vertical")) + scrollbar_rules(QStringLiteral("horizontal"));
}

}  // namespace dodedir::app
