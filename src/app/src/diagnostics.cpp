/*
 * Writes diagnostic lines to standard output. On demand it also chains a Qt message handler that
 * prints a native stack trace after each warning or critical message, where execinfo.h is
 * available.
 */
#include "dodedir/app/diagnostics.h"

#include <QtGlobal>

#include <cstdio>
#include <string>

#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define DODEDIR_HAVE_BACKTRACE 1
#endif

namespace dodedir::app {

// The UTF-8 bytes and newline are flushed at once, so each line appears immediately even if the
// program later stops abruptly.
void diag(const QString& line) {
    const QByteArray bytes = line.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

namespace {

QtMessageHandler previous_handler = nullptr;
bool stack_printer_installed = false;

void print_with_stack(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // The earlier handler prints the message first, so the stack trace follows the text it belongs
    // to.
    if (previous_handler) previous_handler(type, context, message);
    if (type != QtWarningMsg && type != QtCriticalMsg) return;
#ifdef DODEDIR_HAVE_BACKTRACE
    void* frames[64];
    const int n = backtrace(frames, 64);
    std::fputs("stack of the warning above:\n", stderr);
    // Descriptor 2 is stderr; at most 64 frames are captured.
    backtrace_symbols_fd(frames, n, 2);
#endif
}

}  // namespace

void install_warning_stack_printer() {
    // The guard stops a second call from recording print_with_stack as its own previous handler,
    // which would make it call itself.
    if (stack_printer_installed) return;
    stack_printer_installed = true;
    previous_handler = qInstallMessageHandler(print_with_stack);
}

}  // namespace dodedir::app
