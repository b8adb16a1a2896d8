/*
 * Reports progress on standard error. On a terminal, one line is redrawn in place with a
 * 30-character bar; otherwise each step prints its own line. The destructor ends a drawn bar with
 * a newline.
 */
#include "dodedir/cli/progress.h"

#include <unistd.h>

#include <cstdio>

namespace dodedir::cli {

Progress::Progress() : terminal_(::isatty(STDERR_FILENO) == 1) {}

Progress::~Progress() {
    if (drawn_) std::fputc('\n', stderr);
}

void Progress::step(int current, int total, const std::string& item) {
    if (!terminal_) {
        std::fprintf(stderr, "%d/%d %s\n", current, total, item.c_str());
        return;
    }
    constexpr int WIDTH = 30;
    // Step 5 of 20 fills 5 * 30 / 20 = 7 places; a total of 0 shows a full bar.
    const int filled = total > 0 ? current * WIDTH / total : WIDTH;
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.resize(WIDTH, ' ');
    std::string shown = item.size() > 40 ? "..." + item.substr(item.size() - 37) : item;
    std::fprintf(stderr, "\r[%s] %d/%d %-40s", bar.c_str(), current, total, shown.c_str());
    std::fflush(stderr);
    drawn_ = true;
}

}  // namespace dodedir::cli
