/*
 * Shows a centred, word-wrapped notice in a dashed frame where the horizontal merge widget
 * belongs, and create_horizontal_merge_widget returns it. refresh_theme rebuilds its style from
 * theme tokens, and refresh_language sets its text from translations. The constructor runs both
 * once.
 */
#include "views/horizontal_placeholder.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

#include "dodedir/theme/theme.h"
#include "dodedir/theme/tokens.h"

namespace dodedir::app {

using namespace theme::tokens;

HorizontalPlaceholder::HorizontalPlaceholder(QWidget* parent) : QWidget(parent), label_(new QLabel(this)) {
    setObjectName(QStringLiteral("HorizontalMergeWidget"));
    setMinimumHeight(320);
    label_->setAlignment(Qt::AlignCenter);
    label_->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(SPACING_XL, SPACING_XL, SPACING_XL, SPACING_XL);
    layout->addWidget(label_);
    refresh_language();
    refresh_theme();
}

void HorizontalPlaceholder::refresh_theme() {
    const bool dark = theme::is_dark_mode();
    // The colours depend on dark mode when this runs, so it must be called again after a theme
    // change. The whole style sheet is replaced each time.
    label_->setStyleSheet(QStringLiteral("QLabel { color: %1; font-size: %2px; border: 1px dashed %3;"
                                         " border-radius: %4px; padding: %5px; }")
                              .arg(get_text_muted(dark))
                              .arg(FONT_SIZE_BODY)
                              .arg(get_border(dark))
                              .arg(RADIUS_LG)
                              .arg(SPACING_XL));
}

void HorizontalPlaceholder::refresh_language() {
    label_->setText(QCoreApplication::translate("main", "The horizontal merge will be available here soon."));
}

QWidget* create_horizontal_merge_widget(QWidget* parent) { return new HorizontalPlaceholder(parent); }

}  // namespace dodedir::app
