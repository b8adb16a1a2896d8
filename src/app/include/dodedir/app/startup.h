#pragma once
// The program's start: configuration, application object, theme, language and
// the first window.
#include <QString>

class QWidget;

namespace dodedir::app {

// APP_NAME + "-" + APP_VERSION, the main window's title.
QString main_window_title();

// The window the start-up opens: the sign-in window in the display language
// `lang`, which tries the remembered sign-in at once.
QWidget* create_first_window(const QString& lang);

// Runs the whole start-up and the event loop; returns the exit code.
int run_program(int argc, char** argv);

}  // namespace dodedir::app
