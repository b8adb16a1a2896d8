/*
 * Rounded label widgets styled with a sheet from badge_style, using a fixed background and text
 * colour. The constructor applies badge_style's default radius. Each resize rebuilds the sheet
 * with a radius of half the height, so the ends stay round. The four subclasses only pick a token
 * background and white text.
 */
#include "dodedir/theme/badge.h"

#include "dodedir/theme/component_styles.h"
#include "dodedir/theme/tokens.h"

namespace dodedir::theme {

Badge::Badge(const QString& text, const QString& background, const QString& text_colour, QWidget* parent)
    : QLabel(text, parent), background_(background), text_colour_(text_colour) {
    setStyleSheet(badge_style(background_, text_colour_));
}

void Badge::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    // Example: a 24px tall badge gets "12px", which turns it into a full pill.
    const int radius = height() / 2;
    // An unchanged radius returns early, so the sheet is not reset on every resize.
    if (radius == radius_) return;
    radius_ = radius;
    setStyleSheet(badge_style(background_, text_colour_, QStringLiteral("%1px").arg(radius)));
}

SuccessBadge::SuccessBadge(const QString& text, QWidget* parent) : Badge(text, tokens::SUCCESS, "white", parent) {}
ErrorBadge::ErrorBadge(const QString& text, QWidget* parent) : Badge(text, tokens::ERROR, "white", parent) {}
WarningBadge::WarningBadge(const QString& text, QWidget* parent) : Badge(text, tokens::WARNING, "white", parent) {}
InfoBadge::InfoBadge(const QString& text, QWidget* parent) : Badge(text, tokens::BRAND, "white", parent) {}

}  // namespace dodedir::theme
