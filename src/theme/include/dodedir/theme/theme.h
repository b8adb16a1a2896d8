#pragma once
// Theme switching: the light and dark palettes applied to the whole program.
class QApplication;

namespace dodedir::theme {

// Applies the light or dark theme to the application and records the choice in
// the application property "theme_dark".
void apply_theme(QApplication* app, bool dark);
// The desktop's colour scheme: true only when it reports dark.
bool is_system_dark();
// The theme currently applied (the "theme_dark" property; true when missing).
bool is_dark_mode();

}  // namespace dodedir::theme
