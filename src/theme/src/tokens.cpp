/*
 * Picks the light or dark string of each colour pair: every getter passes its pair to get_color,
 * which returns the second string when dark is true.
 */
#include "dodedir/theme/tokens.h"

namespace dodedir::theme::tokens {

QString get_color(const QString& light, const QString& dark_value, bool dark) { return dark ? dark_value : light; }

QString get_text_primary(bool dark) { return get_color(TEXT_PRIMARY, TEXT_PRIMARY_DARK, dark); }
QString get_text_secondary(bool dark) { return get_color(TEXT_SECONDARY, TEXT_SECONDARY_DARK, dark); }
QString get_text_muted(bool dark) { return get_color(TEXT_MUTED, TEXT_MUTED_DARK, dark); }
QString get_surface(bool dark) { return get_color(SURFACE, SURFACE_DARK, dark); }
QString get_border(bool dark) { return get_color(BORDER, BORDER_DARK, dark); }
QString get_link(bool dark) { return get_color(LINK, LINK_DARK, dark); }
QString get_surface_input(bool dark) { return get_color(SURFACE_INPUT, SURFACE_INPUT_DARK, dark); }
// Here the light value is SURFACE_ELEVATED_LIGHT and the unsuffixed SURFACE_ELEVATED is the dark
// one.
QString get_surface_elevated(bool dark) { return get_color(SURFACE_ELEVATED_LIGHT, SURFACE_ELEVATED, dark); }

}  // namespace dodedir::theme::tokens
