#pragma once
// Theme switching: the light and dark palettes and style sheets applied to the whole program,
// the record of the theme in force, and the notifier that announces changes.
#include <QColor>
#include <QObject>
#include <QPalette>
#include <optional>

class QApplication;

namespace dodedir::theme {

// One process-wide object that announces theme switches.
class ThemeNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void theme_changed(bool dark);
};

ThemeNotifier* get_theme_notifier();

// The palette that goes with the light or dark style sheet.
QPalette build_palette(bool dark);

// Applies the light or dark theme to the application: the "Fusion" style, the style sheet, the
// palette, the application property "theme_dark"; then emits theme_changed.
void apply_theme(QApplication* app, bool dark = false);

// The desktop's colour scheme: true only when it is known to be dark.
bool is_system_dark();
// The decision behind is_system_dark: the settings portal's "color-scheme" answer (1 dark,
// 2 light, anything else no preference) wins; otherwise a platform window colour of low
// lightness means dark; with neither, light.
bool system_dark_from(std::optional<unsigned> portal_scheme, std::optional<QColor> platform_window);

// The theme currently applied: the "theme_dark" property when it holds a boolean, else true.
bool is_dark_mode();

}  // namespace dodedir::theme
