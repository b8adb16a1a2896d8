/*
 * Holds the program's look as constants: brand and accent colours, text, surface and state
 * colours, font families, sizes and weights, line heights, spacing and radii. Most colours come in
 * light and dark pairs, with the dark one suffixed _DARK, and the getters below pick one of a pair
 * from a dark flag.
 */
#pragma once
// Design tokens: every colour, font, size, spacing and radius of the program's look.
// Colours are style-sheet colour texts and are used exactly as written.
#include <QString>

namespace dodedir::theme::tokens {

// Brand and accents.
inline constexpr const char* BRAND = "#4E9FF0";
// Hover and pressed are successively darker steps of BRAND for the same control.
inline constexpr const char* BRAND_HOVER = "#3B8FE0";
inline constexpr const char* BRAND_PRESSED = "#2A7FD0";
// Both use BRAND's colour, 78, 159, 240 being #4E9FF0, at low opacity for tinted backgrounds and
// glows.
inline constexpr const char* BRAND_SUBTLE = "rgba(78, 159, 240, 0.12)";
inline constexpr const char* BRAND_GLOW = "rgba(78, 159, 240, 0.25)";
inline constexpr const char* LINK = "#1E5DB8";
// The light link colour for dark surfaces, where LINK would be too dark.
inline constexpr const char* LINK_DARK = "#93C5FD";

// Text.
inline constexpr const char* TEXT_PRIMARY = "#0B1220";
inline constexpr const char* TEXT_SECONDARY = "#334155";
inline constexpr const char* TEXT_MUTED = "#475569";
inline constexpr const char* TEXT_PRIMARY_DARK = "#F1F5F9";
inline constexpr const char* TEXT_SECONDARY_DARK = "#94A3B8";
inline constexpr const char* TEXT_MUTED_DARK = "#64748B";

// Surfaces.
inline constexpr const char* SURFACE = "#F8FAFC";
inline constexpr const char* SURFACE_DARK = "#111827";
inline constexpr const char* SURFACE_INPUT = "#FFFFFF";
inline constexpr const char* SURFACE_INPUT_DARK = "#1F2937";
inline constexpr const char* SURFACE_ELEVATED_LIGHT = "#FFFFFF";
// Unlike the other pairs, the light value carries the _LIGHT suffix and the unsuffixed name is the
// dark one.
inline constexpr const char* SURFACE_ELEVATED = "#1E293B";

// States.
inline constexpr const char* SUCCESS = "#15803D";
inline constexpr const char* ERROR = "#B91C1C";
inline constexpr const char* WARNING = "#F59E0B";
// TEXT_PRIMARY at 12% opacity; BORDER_DARK is TEXT_PRIMARY_DARK at the same opacity.
inline constexpr const char* BORDER = "rgba(11, 18, 32, 0.12)";
inline constexpr const char* BORDER_DARK = "rgba(241, 245, 249, 0.12)";
// Each subtle state colour is its state colour at 15% opacity.
inline constexpr const char* SUCCESS_SUBTLE = "rgba(21, 128, 61, 0.15)";
inline constexpr const char* ERROR_SUBTLE = "rgba(185, 28, 28, 0.15)";
inline constexpr const char* WARNING_SUBTLE = "rgba(245, 158, 11, 0.15)";
inline constexpr const char* ACCENT_PURPLE = "#8B5CF6";
inline constexpr const char* ACCENT_EMERALD = "#10B981";
// The same colour as TEXT_SECONDARY_DARK.
inline constexpr const char* DISABLED = "#94A3B8";

// Scroll bars, tables and rows.
inline constexpr const char* SCROLLBAR_HANDLE = "rgba(78, 159, 240, 0.2)";
// BRAND at 20% opacity at rest and 35% on hover.
inline constexpr const char* SCROLLBAR_HANDLE_HOVER = "rgba(78, 159, 240, 0.35)";
// HEADER_BG and ROW_HOVER repeat BRAND_SUBTLE; the dark header uses a stronger 20%.
inline constexpr const char* HEADER_BG = "rgba(78, 159, 240, 0.12)";
inline constexpr const char* HEADER_BG_DARK = "rgba(78, 159, 240, 0.2)";
inline constexpr const char* ROW_HOVER = "rgba(78, 159, 240, 0.12)";
// WARNING's colour at 20% opacity.
inline constexpr const char* CONFLICT_ROW = "rgba(245, 158, 11, 0.2)";

// Typography.
inline constexpr const char* FONT_FAMILY =
    "Inter, -apple-system, BlinkMacSystemFont, 'Segoe UI', Roboto, 'Helvetica Neue', Arial, sans-serif";
// The display family is the body list itself, so changing FONT_FAMILY changes both.
inline constexpr const char* FONT_FAMILY_DISPLAY = FONT_FAMILY;
inline constexpr const char* FONT_FAMILY_MONO =
    "'SF Mono', 'Consolas', 'JetBrains Mono', 'Monaco', 'Courier New', monospace";
// The tabular list drops 'Monaco' and 'Courier New' and adds 'IBM Plex Mono' second.
inline constexpr const char* FONT_FAMILY_MONO_TABULAR =
    "'SF Mono', 'IBM Plex Mono', 'Consolas', 'JetBrains Mono', monospace";

// Font sizes in pixels, written as "font-size: Npx" by get_font_css.
inline constexpr int FONT_SIZE_XL = 28;
inline constexpr int FONT_SIZE_L = 22;
inline constexpr int FONT_SIZE_M = 18;
inline constexpr int FONT_SIZE_BODY = 15;
inline constexpr int FONT_SIZE_SECONDARY = 13;
inline constexpr int FONT_SIZE_CAPTION = 11;
inline constexpr int FONT_SIZE_DATA_LARGE = 14;
inline constexpr int FONT_SIZE_DATA_BASE = 13;
inline constexpr int FONT_SIZE_DATA_SMALL = 12;

// CSS numeric font weights.
inline constexpr int FONT_WEIGHT_BOLD = 700;
inline constexpr int FONT_WEIGHT_SEMIBOLD = 600;
inline constexpr int FONT_WEIGHT_MEDIUM = 500;
inline constexpr int FONT_WEIGHT_REGULAR = 400;

// Line heights are unitless multiples of the font size.
inline constexpr double LINE_HEIGHT_TIGHT = 1.2;
inline constexpr double LINE_HEIGHT_NORMAL = 1.5;
inline constexpr double LINE_HEIGHT_RELAXED = 1.75;

// Spacing and radii, in pixels.
inline constexpr int SPACING_XS = 4;
// Spacing runs 4, 8, 12, 16, 24 and 32 px.
inline constexpr int SPACING_SM = 8;
inline constexpr int SPACING_MD = 12;
inline constexpr int SPACING_LG = 16;
inline constexpr int SPACING_XL = 24;
inline constexpr int SPACING_2XL = 32;
inline constexpr int RADIUS_SM = 6;
inline constexpr int RADIUS_MD = 10;
inline constexpr int RADIUS_LG = 12;

// Light/dark pairs: the dark token when dark is true, else the light one.
QString get_color(const QString& light, const QString& dark_value, bool dark);
QString get_text_primary(bool dark = false);
QString get_text_secondary(bool dark = false);
QString get_text_muted(bool dark = false);
QString get_surface(bool dark = false);
QString get_border(bool dark = false);
QString get_link(bool dark = false);
QString get_surface_input(bool dark = false);
QString get_surface_elevated(bool dark = false);

}  // namespace dodedir::theme::tokens
