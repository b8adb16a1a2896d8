/*
 * Builds the Qt style sheets for the panel's buttons, common-word message and notes by filling
 * design tokens into style templates. The two brand button styles come straight from the shared
 * theme functions. Of the styles built here, only the keyword message and note styles use the dark
 * flag.
 */
#include "vertical/header_layout_styles.h"

#include "dodedir/theme/component_styles.h"
#include "dodedir/theme/tokens.h"

namespace dodedir::app {

using namespace theme::tokens;

QString outlined_brand_button_style(bool dark) { return theme::get_secondary_button_style(dark); }

QString outlined_error_button_style(bool) {
    // Text and border share the error colour, hover and press share the subtle error background,
    // and when disabled, both border and text take the disabled colour.
    return QStringLiteral(
               "QPushButton { background-color: transparent; color: %1; border: 2px solid %1; border-radius: %2px;"
               " padding: 8px 14px; font-size: %3px; font-weight: %4; }\n"
               "QPushButton:hover, QPushButton:pressed { background-color: %5; }\n"
               "QPushButton:disabled { border-color: %6; color: %6; }\n")
        .arg(QString::fromLatin1(ERROR))
        .arg(RADIUS_SM)
        .arg(FONT_SIZE_SECONDARY)
        .arg(FONT_WEIGHT_SEMIBOLD)
        .arg(QString::fromLatin1(ERROR_SUBTLE), QString::fromLatin1(DISABLED));
}

QString filled_brand_button_style(bool dark) { return theme::get_primary_button_style(dark); }

QString keyword_message_style(KeywordState state, bool dark) {
    QString colour;
    switch (state) {
        case KeywordState::Set: colour = QString::fromLatin1(SUCCESS); break;
        case KeywordState::NotUnique: colour = QString::fromLatin1(ERROR); break;
        case KeywordState::OutsideHeader: colour = QString::fromLatin1(WARNING); break;
        case KeywordState::None: colour = get_text_secondary(dark); break;
    }
    // In the dark theme, a set keyword uses ACCENT_EMERALD instead of SUCCESS. The other states
    // keep their colour.
    if (dark && state == KeywordState::Set) colour = QString::fromLatin1(ACCENT_EMERALD);
    return QStringLiteral("QLabel { color: %1; font-size: %2px; font-weight: %3; background: transparent; }")
        .arg(colour)
        .arg(FONT_SIZE_SECONDARY)
        .arg(FONT_WEIGHT_MEDIUM);
}

QString panel_note_style(bool dark) {
    return QStringLiteral("QLabel { color: %1; font-size: %2px; background: transparent; }")
        .arg(get_text_secondary(dark))
        .arg(FONT_SIZE_SECONDARY);
}

}  // namespace dodedir::app
