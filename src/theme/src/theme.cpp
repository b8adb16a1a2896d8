/*
 * Applies the program's light or dark look to a QApplication and tells whether the platform or the
 * program is currently dark. apply_theme saves the platform palette once, then sets the Fusion
 * style, the generated style sheet, a matching palette and the "theme_dark" property, and finally
 * signals listeners through the shared notifier. is_system_dark reads the saved palette rather
 * than the current one, because after apply_theme the application palette is the program's own.
 */
#include "dodedir/theme/theme.h"

#include <QApplication>
#include <QStyleFactory>
#include <QVariant>

#include "dodedir/theme/stylesheet.h"
#include "dodedir/theme/tokens.h"
#include "portal.h"

namespace dodedir::theme {

namespace {

// The palette the platform gave the application before the program replaced it with its own.
std::optional<QPalette>& platform_palette() {
    static std::optional<QPalette> palette;
    return palette;
}

}  // namespace

ThemeNotifier* get_theme_notifier() {
    // A function-local static, created on first use and shared by every caller.
    static ThemeNotifier notifier;
    return &notifier;
}

QPalette build_palette(bool dark) {
    using namespace tokens;
    const auto c = [](const char* text) { return QColor(QString::fromLatin1(text)); };
    QPalette p;
    p.setColor(QPalette::Window, c(dark ? SURFACE_DARK : SURFACE));
    p.setColor(QPalette::WindowText, c(dark ? TEXT_PRIMARY_DARK : TEXT_PRIMARY));
    p.setColor(QPalette::Base, c(dark ? "#1F2937" : "#FFFFFF"));
    p.setColor(QPalette::AlternateBase, c(dark ? SURFACE_DARK : SURFACE));
    p.setColor(QPalette::ToolTipBase, c(dark ? TEXT_PRIMARY_DARK : SURFACE));
    p.setColor(QPalette::ToolTipText, c(dark ? SURFACE_DARK : TEXT_PRIMARY));
    p.setColor(QPalette::Text, c(dark ? TEXT_PRIMARY_DARK : TEXT_PRIMARY));
    p.setColor(QPalette::PlaceholderText, c(dark ? TEXT_MUTED_DARK : TEXT_MUTED));
    p.setColor(QPalette::Button, c(dark ? SURFACE_DARK : SURFACE));
    p.setColor(QPalette::ButtonText, c(dark ? TEXT_PRIMARY_DARK : TEXT_PRIMARY));
    p.setColor(QPalette::BrightText, c(ERROR));
    p.setColor(QPalette::Link, c(dark ? LINK_DARK : LINK));
    p.setColor(QPalette::Highlight, c(BRAND));
    p.setColor(QPalette::HighlightedText, c("#FFFFFF"));
    return p;
}

void apply_theme(QApplication* app, bool dark) {
    if (app == nullptr) return;
    // Only the first call records the palette, since later calls would capture the program's own
    // palette instead.
    if (!platform_palette()) platform_palette() = app->palette();
    app->setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    app->setStyleSheet(get_stylesheet(dark));
    app->setPalette(build_palette(dark));
    // Set before the signal, so listeners that read the property or is_dark_mode see the new
    // value.
    app->setProperty("theme_dark", dark);
    emit get_theme_notifier()->theme_changed(dark);
}

bool system_dark_from(std::optional<unsigned> portal_scheme, std::optional<QColor> platform_window) {
    // A portal value of 1 means dark and 2 means light; any other value, or none, falls back to
    // the window colour.
    if (portal_scheme == 1u) return true;
    if (portal_scheme == 2u) return false;
    // Example: a window lightness of 100 gives dark and 200 gives light; an invalid or missing
    // colour counts as light.
    if (platform_window && platform_window->isValid()) return platform_window->lightness() < 128;
    return false;
}

bool is_system_dark() {
    // A core-only application has no palette, so it reports light.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return false;
    const QPalette palette = platform_palette().value_or(QGuiApplication::palette());
    return system_dark_from(detail::portal_color_scheme(), palette.color(QPalette::Window));
}

bool is_dark_mode() {
    const QVariant v = qApp ? qApp->property("theme_dark") : QVariant();
    // An unset or non-bool property counts as dark here, whereas application_dark in
    // StyledScrollArea treats it as light.
    return v.typeId() == QMetaType::Bool ? v.toBool() : true;
}

}  // namespace dodedir::theme
