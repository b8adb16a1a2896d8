#pragma once
// The desktop settings portal's colour-scheme preference.
#include <optional>

namespace dodedir::theme::detail {

// The portal's "color-scheme" value of "org.freedesktop.appearance" (0 no preference, 1 dark,
// 2 light), or nothing when no portal answers within a short time or D-Bus is not available.
std::optional<unsigned> portal_color_scheme();

}  // namespace dodedir::theme::detail
