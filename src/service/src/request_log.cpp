/*
 * Writes one line per request with the method, the masked path, the status and the elapsed
 * milliseconds, and also writes free-form notes. begin marks the start time on the current thread
 * and write reads and clears it, so both must run on the thread that handles the request. A mutex
 * keeps lines from different threads apart.
 */
#include "dodedir/service/request_log.h"

#include <chrono>

namespace dodedir::service {
namespace {

// Kept per thread; the default value means "not started".
thread_local std::chrono::steady_clock::time_point request_start{};

}  // namespace

void RequestLog::begin() { request_start = std::chrono::steady_clock::now(); }

void RequestLog::write(std::string_view method, std::string_view path, int status) {
    long long ms = 0;
    // A write without a prior begin logs 0ms. Clearing the start keeps a later write from reusing
    // it.
    if (request_start != std::chrono::steady_clock::time_point{}) {
        ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - request_start)
                 .count();
        request_start = {};
    }
    std::lock_guard lock(mutex_);
    out_ << method << ' ' << loggable_path(path) << ' ' << status << ' ' << ms << "ms\n" << std::flush;
}

void RequestLog::note(std::string_view text) {
    std::lock_guard lock(mutex_);
    out_ << text << '\n' << std::flush;
}

std::string RequestLog::loggable_path(std::string_view path) {
    constexpr std::string_view SOCIAL = "/api/social_code/";
    std::string_view mask;
    if (path.substr(0, SOCIAL.size()) == SOCIAL) {
        const auto slash = path.find('/', SOCIAL.size());
        if (slash != std::string_view::npos) {
            path = path.substr(0, slash + 1);
            mask = "***";
        }
    }
    std::string shown;
    for (const char c : path) {
        // Keep the log one line per request whatever the client sends.
        shown += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    }
    return shown.append(mask);
}

}  // namespace dodedir::service
