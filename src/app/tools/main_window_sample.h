#pragma once
// The main window as the screenshots show it: a small folder of mixed
// sources loaded, some files and sheets selected.
#include <QString>

class QWidget;

namespace dodedir::app::tools {

QWidget* make_loaded_main_window(const QString& lang);
// The main window with a folder of office reports rendered: header rows
// marked on the sample, the common word set, the column lists filled.
QWidget* make_rendered_main_window(const QString& lang);
// The deselect-files window over the same folder, one file dissociated.
QWidget* make_deselect_file_window(const QString& lang);

}  // namespace dodedir::app::tools
