#pragma once
// The application-wide style sheet in its light and dark variants.
#include <QString>

namespace dodedir::theme {

// The nine values in which the light and dark sheets differ.
struct StylesheetParams {
    QString surface;
    QString surface_input;
    QString surface_elevated;
    QString text_primary;
    QString text_secondary;
    QString text_muted;
    QString border;
    QString link;
    QString header_bg;
};

StylesheetParams stylesheet_params(bool dark);

// The whole application style sheet for the variant.
QString get_stylesheet(bool dark = false);

}  // namespace dodedir::theme
