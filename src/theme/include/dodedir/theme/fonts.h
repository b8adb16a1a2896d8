#pragma once
// Font helpers: the family widgets paint with, and style-sheet font declarations built from tokens.
#include <QString>
#include <QStringList>
#include <optional>

#include "dodedir/theme/tokens.h"

namespace dodedir::theme {

// The families tried, in order, for widgets that paint text themselves.
QStringList preferred_qfont_families();
// The first of preferred_qfont_families() found in `installed`, else "Helvetica Neue".
QString pick_qfont_family(const QStringList& installed);
// pick_qfont_family over the families the font database reports.
QString font_family_for_qfont();

// "font-size: Npx; font-weight: W; font-family: F;" then, when given, " line-height: H;" and " color: C;".
QString get_font_css(int size = tokens::FONT_SIZE_BODY, int weight = tokens::FONT_WEIGHT_REGULAR,
                     const QString& family = tokens::FONT_FAMILY, std::optional<double> line_height = std::nullopt,
                     const std::optional<QString>& color = std::nullopt);
// Heading declarations for level "XL", "L" or "M" (anything else counts as "L").
QString get_heading_style(const QString& level = QStringLiteral("L"), bool dark = false);
// Data-cell declarations: size "large", "base" or "small" (anything else counts as "base").
QString get_data_font_css(const QString& size = QStringLiteral("base"), bool tabular = true);

}  // namespace dodedir::theme
