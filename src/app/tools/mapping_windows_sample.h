#pragma once
// The mapping tool and the CSV preview filled with sample data, for screenshots.
class QWidget;

namespace dodedir::app::tools {

// Three tables with two columns pegged into "Quantity" and a cell selected.
QWidget* make_mapping_tool_window();
// The peg dialog over the sample, offering "Quantity".
QWidget* make_peg_page();
// The CSV preview with a semicolon-separated file read under its separator.
QWidget* make_csv_preview();

}  // namespace dodedir::app::tools
