/*
 * Declares the functions that return Qt style-sheet text for buttons, badges, inputs, cards,
 * dialogs, progress bars and tables; each has a light variant by default and a dark one on
 * request.
 */
#pragma once
// Per-widget style sheets for widgets that must override the application sheet.
#include <QString>

#include "dodedir/theme/tokens.h"

namespace dodedir::theme {

QString get_primary_button_style(bool dark = false);
QString get_secondary_button_style(bool dark = false);
QString get_destructive_button_style(bool dark = false);
QString get_ghost_button_style(bool dark = false);

// Pill-shaped label in the given colours.
QString badge_style(const QString& background, const QString& text_colour = QStringLiteral("white"),
                    const QString& radius = QStringLiteral("9999px"));
QString get_success_badge_style(bool dark = false);
QString get_error_badge_style(bool dark = false);
QString get_warning_badge_style(bool dark = false);
QString get_info_badge_style(bool dark = false);

QString get_input_style(bool dark = false);
QString get_card_style(bool dark = false);
QString get_dialog_style(bool dark = false);
// The chunk defaults to the brand colour in both variants, and only an explicit chunk_colour
// changes it.
QString get_progress_bar_style(bool dark = false, const QString& chunk_colour = tokens::BRAND);
QString get_table_style(bool dark = false);

}  // namespace dodedir::theme
