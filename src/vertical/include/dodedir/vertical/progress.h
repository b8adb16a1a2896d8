#pragma once
// Progress reports of the vertical merge steps, and how a caller cancels them.
#include <functional>
#include <string>

#include "dodedir/core/error.h"

namespace dodedir::vertical {

// Called once per file before its work starts: the relative path, the file's
// number from 1 and the number of files. Returning false cancels the step,
// which then throws Cancelled.
using ProgressFn = std::function<bool(const std::string& file, int number, int total)>;

class Cancelled : public Error {
public:
    Cancelled() : Error("The operation was cancelled.") {}
};

// Calls progress when there is one and throws Cancelled when it asks to stop.
inline void report_progress(const ProgressFn& progress, const std::string& file, int number, int total) {
    if (progress && !progress(file, number, total)) throw Cancelled();
}

}  // namespace dodedir::vertical
