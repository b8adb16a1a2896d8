#pragma once
// Diagnostic lines on standard output; not part of any interface.
#include <QString>

namespace dodedir::app {

void diag(const QString& line);

// Prints every Qt warning with the call stack that raised it.
void install_warning_stack_printer();

}  // namespace dodedir::app
