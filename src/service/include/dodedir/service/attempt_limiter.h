#pragma once
// Slows down guessing: after too many failed sign-ins for one address within a window,
// further attempts are refused until the oldest failure has left the window.
#include <chrono>
#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "dodedir/service/clock.h"

namespace dodedir::service {

class AttemptLimiter {
public:
    explicit AttemptLimiter(std::size_t max_failures = 5,
                            std::chrono::seconds window = std::chrono::minutes(15));

    // How long the address must wait before it may try again, or nothing when it may try now.
    std::optional<std::chrono::seconds> blocked_for(const std::string& key, TimePoint now);
    void record_failure(const std::string& key, TimePoint now);
    void clear(const std::string& key);

private:
    void prune(std::deque<TimePoint>& failures, TimePoint now) const;

    std::size_t max_failures_;
    std::chrono::seconds window_;
    std::mutex mutex_;
    std::map<std::string, std::deque<TimePoint>> failures_;
};

}  // namespace dodedir::service
