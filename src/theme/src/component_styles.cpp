/*
 * Builds Qt stylesheet strings for buttons, badges, inputs, cards, dialogs, progress bars and
 * tables. Each function passes a raw QSS template with @NAME@ placeholders to fill. fill merges
 * the shared token values, four colours that depend on the theme, and any per-call extras, then
 * hands everything to detail::fill_sheet_template. A dark flag selects the variant where a
 * template uses those colours, and the badge functions always build the light one.
 */
#include "dodedir/theme/component_styles.h"

#include "sheet_template.h"

namespace dodedir::theme {

using namespace tokens;

namespace {

// Fills a snippet with the tokens and the theme-dependent values of the variant.
QString fill(const char* text, bool dark, const QHash<QString, QString>& extra = {}) {
    // Order matters because each insert replaces a same-named key: the theme-dependent colours
    // override tokens, and the extras override both.
    QHash<QString, QString> values = detail::token_values();
    values.insert(QStringLiteral("surface"), get_surface(dark));
    values.insert(QStringLiteral("text_primary"), get_text_primary(dark));
    values.insert(QStringLiteral("text_muted"), get_text_muted(dark));
    values.insert(QStringLiteral("border"), get_border(dark));
    values.insert(extra);
    return detail::fill_sheet_template(QString::fromUtf8(text), values);
}

}  // namespace

// None of the button templates reference surface, text_primary, text_muted or border, so for
// buttons the dark flag does not change the result.
QString get_primary_button_style(bool dark) {
    return fill(R"QSS(QPushButton {
    background-color: @BRAND@;
    color: white;
    border: none;
    border-radius: @RADIUS_SM@px;
    padding: 10px 16px;
    font-size: @FONT_SIZE_SECONDARY@px;
    font-weight: @FONT_WEIGHT_SEMIBOLD@;
}
QPushButton:hover { background-color: @BRAND_HOVER@; }
QPushButton:pressed { background-color: @BRAND_PRESSED@; }
QPushButton:disabled { background-color: @DISABLED@; color: white; }
QPushButton:focus { border: 2px solid @BRAND@; outline: none; }
)QSS",
                dark);
}

// The padding is 2px smaller on each side than the primary button's to make room for the 2px
// border, so both buttons have the same outer size: 2+8 = 10 vertically and 2+14 = 16
// horizontally.
QString get_secondary_button_style(bool dark) {
    return fill(R"QSS(QPushButton {
    background-color: transparent;
    color: @BRAND@;
    border: 2px solid @BRAND@;
    border-radius: @RADIUS_SM@px;
    padding: 8px 14px;
    font-size: @FONT_SIZE_SECONDARY@px;
    font-weight: @FONT_WEIGHT_SEMIBOLD@;
}
QPushButton:hover, QPushButton:pressed { background-color: @BRAND_SUBTLE@; }
QPushButton:disabled { border-color: @DISABLED@; color: @DISABLED@; }
)QSS",
                dark);
}

// Hover and pressed use literal colours rather than tokens, so they stay the same whatever the
// tokens hold.
QString get_destructive_button_style(bool dark) {
    return fill(R"QSS(QPushButton {
    background-color: @ERROR@;
    color: white;
    border: none;
    border-radius: @RADIUS_SM@px;
    padding: 10px 16px;
}
QPushButton:hover { background-color: #991B1B; }
QPushButton:pressed { background-color: #7F1D1D; }
QPushButton:disabled { background-color: @DISABLED@; }
)QSS",
                dark);
}

// Rounded corners are given only on hover, the only state where the button has a background to
// show them.
QString get_ghost_button_style(bool dark) {
    return fill(R"QSS(QPushButton {
    background-color: transparent;
    color: @BRAND@;
    border: none;
    padding: 8px 12px;
}
QPushButton:hover {
    background-color: @BRAND_SUBTLE@;
    border-radius: @RADIUS_SM@px;
}
)QSS",
                dark);
}

// The radius is inserted verbatim, so it must carry its unit; Badge passes strings such as "12px".
QString badge_style(const QString& background, const QString& text_colour, const QString& radius) {
    return fill(R"QSS(QLabel {
    background-color: @badge_bg@;
    color: @badge_fg@;
    border-radius: @badge_radius@;
    padding: 4px 10px;
    font-size: @FONT_SIZE_CAPTION@px;
    font-weight: @FONT_WEIGHT_SEMIBOLD@;
}
)QSS",
                false, {{QStringLiteral("badge_bg"), background}, {QStringLiteral("badge_fg"), text_colour},
                 {QStringLiteral("badge_radius"), radius}});
}

// The bool is ignored, so each badge snippet is identical in both themes and uses badge_style's
// default text colour and radius.
QString get_success_badge_style(bool) { return badge_style(SUCCESS); }
QString get_error_badge_style(bool) { return badge_style(ERROR); }
QString get_warning_badge_style(bool) { return badge_style(QStringLiteral("#F59E0B")); }
QString get_info_badge_style(bool) { return badge_style(BRAND); }

// input_bg is the dark input surface or plain white, while the border and text colours come from
// the shared theme-dependent keys.
QString get_input_style(bool dark) {
    return fill(R"QSS(QLineEdit {
    background-color: @input_bg@;
    border: 1px solid @border@;
    border-radius: @RADIUS_SM@px;
    padding: 8px 10px;
    color: @text_primary@;
}
QLineEdit:focus { border: 2px solid @BRAND@; }
QLineEdit:disabled { color: @text_muted@; }
QLineEdit::placeholder { color: @text_muted@; }
)QSS",
                dark, {{QStringLiteral("input_bg"), dark ? SURFACE_INPUT_DARK : "#FFFFFF"}});
}

// The selector matches every QFrame and QWidget, so a container using this sheet also styles all
// its descendants. Card builds its sheet on its own class name for that reason.
QString get_card_style(bool dark) {
    return fill(R"QSS(QFrame, QWidget {
    background-color: @card_bg@;
    border: 1px solid @border@;
    border-radius: @RADIUS_MD@px;
}
)QSS",
                dark, {{QStringLiteral("card_bg"), dark ? SURFACE_INPUT_DARK : SURFACE}});
}

QString get_dialog_style(bool dark) {
    return fill(R"QSS(QDialog {
    background-color: @surface@;
    color: @text_primary@;
    border: 1px solid @border@;
    border-radius: @RADIUS_MD@px;
}
)QSS",
                dark);
}

// The track uses the border colour and the chunk colour is inserted as given. A 4px radius on an
// 8px-high bar makes both ends semicircular.
QString get_progress_bar_style(bool dark, const QString& chunk_colour) {
    return fill(R"QSS(QProgressBar {
    background-color: @border@;
    border: none;
    border-radius: 4px;
    height: 8px;
    text-align: center;
}
QProgressBar::chunk {
    background-color: @chunk@;
    border-radius: 4px;
}
)QSS",
                dark, {{QStringLiteral("chunk"), chunk_colour}});
}

// The header background is HEADER_BG_DARK in the dark variant and BRAND_SUBTLE in the light one.
QString get_table_style(bool dark) {
    return fill(R"QSS(QTableWidget {
    background-color: @surface@;
    color: @text_primary@;
    border: 1px solid @border@;
    border-radius: @RADIUS_MD@px;
}
QTableWidget::item { padding: 12px; }
QTableWidget::item:hover { background-color: @BRAND_SUBTLE@; }
QHeaderView::section {
    padding: 12px;
    background-color: @header_bg@;
}
)QSS",
                dark, {{QStringLiteral("header_bg"), dark ? HEADER_BG_DARK : BRAND_SUBTLE}});
}

}  // namespace dodedir::theme
