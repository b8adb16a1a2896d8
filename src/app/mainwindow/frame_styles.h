#pragma once
// Style sheets of the main window's own widgets, built from the design
// tokens for the light or dark theme.
#include <QString>

namespace dodedir::app {

// The content scroll area's vertical scroll bar.
QString content_scrollbar_style();

// The merge-type selector: its label and its radio buttons.
QString merge_type_label_style(bool dark);
QString merge_type_radio_style(bool dark);

// The border of the vertical page's sections and lists in the theme.
QString section_border_colour(bool dark);
// One section frame, scoped to its object name so nested frames keep theirs.
QString section_frame_style(const QString& object_name, bool dark);
// The page's list widgets.
QString section_list_style(bool dark);
// A table view of the page: the list border plus the content scroll bars in
// both orientations.
QString section_table_style(bool dark);

}  // namespace dodedir::app
