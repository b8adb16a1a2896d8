#pragma once
// Style sheets of the header layout panel's own widgets, built from the
// design tokens for the light or dark theme.
#include <QString>

#include "vertical/keyword_check.h"

namespace dodedir::app {

// "Open": the outlined brand button; "Reset": the outlined error button.
QString outlined_brand_button_style(bool dark);
QString outlined_error_button_style(bool dark);
// "Render Columns", "Start" and the enabled "Mapping Tool": filled brand.
QString filled_brand_button_style(bool dark);
// The common-word message in the colour of the check's outcome.
QString keyword_message_style(KeywordState state, bool dark);
// Small secondary texts: the render summary and the output label.
QString panel_note_style(bool dark);

}  // namespace dodedir::app
