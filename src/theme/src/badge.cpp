#include "dodedir/theme/badge.h"

#include "dodedir/theme/component_styles.h"
#include "dodedir/theme/tokens.h"

namespace dodedir::theme {

Badge::Badge(const QString& text, const QString& background, const QString& text_colour, QWidget* parent)
    : QLabel(text, parent) {
    setStyleSheet(badge_style(background, text_colour));
}

SuccessBadge::SuccessBadge(const QString& text, QWidget* parent) : Badge(text, tokens::SUCCESS, "white", parent) {}
ErrorBadge::ErrorBadge(const QString& text, QWidget* parent) : Badge(text, tokens::ERROR, "white", parent) {}
WarningBadge::WarningBadge(const QString& text, QWidget* parent) : Badge(text, tokens::WARNING, "white", parent) {}
InfoBadge::InfoBadge(const QString& text, QWidget* parent) : Badge(text, tokens::BRAND, "white", parent) {}

}  // namespace dodedir::theme
