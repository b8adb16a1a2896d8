/*
 * A scroll area with no horizontal bar, no frame and a narrow themed vertical bar, whose track
 * colour follows either a dark or light choice fixed at construction or the application's
 * "theme_dark" property. The constructor applies the variant once, and refresh_theme re-reads the
 * property only when no fixed choice was given.
 */
#include "dodedir/theme/styled_scroll_area.h"

#include <QCoreApplication>
#include <QVariant>

#include "dodedir/theme/tokens.h"

namespace dodedir::theme {

using namespace tokens;

namespace {

// Dark when the application says so, light when it says light or nothing, dark without an application.
bool application_dark() {
    // With no application there is no property to read.
    if (QCoreApplication::instance() == nullptr) return true;
    const QVariant v = QCoreApplication::instance()->property("theme_dark");
    // A property that is unset or not a bool counts as light.
    return v.typeId() == QMetaType::Bool && v.toBool();
}

}  // namespace

StyledScrollArea::StyledScrollArea(QWidget* parent, std::optional<bool> dark) : QScrollArea(parent), fixed_dark_(dark) {
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    // value_or evaluates application_dark() even when a fixed choice exists; its result is then
    // unused.
    apply_variant(fixed_dark_.value_or(application_dark()));
}

void StyledScrollArea::refresh_theme() {
    if (fixed_dark_) return;
    apply_variant(application_dark());
}

void StyledScrollArea::apply_variant(bool dark) {
    shown_dark_ = dark;
    // The chained arg calls fill %1, then both occurrences of %2, so RADIUS_SM rounds both track
    // and handle, and the last call fills %3 and %4 together.
    setStyleSheet(QStringLiteral("QScrollArea { border: none; background: transparent; }\n"
                                 "QScrollBar:vertical { background: %1; width: 8px; border-radius: %2px; }\n"
                                 "QScrollBar::handle:vertical { background: %3; border-radius: %2px; min-height: 30px; }\n"
                                 "QScrollBar::handle:vertical:hover { background: %4; }\n")
                      .arg(QString::fromLatin1(dark ? SURFACE_INPUT_DARK : SURFACE_INPUT))
                      .arg(RADIUS_SM)
                      .arg(QString::fromLatin1(SCROLLBAR_HANDLE), QString::fromLatin1(SCROLLBAR_HANDLE_HOVER)));
}

}  // namespace dodedir::theme
