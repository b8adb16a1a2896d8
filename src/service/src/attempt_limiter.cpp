#include "dodedir/service/attempt_limiter.h"

namespace dodedir::service {

AttemptLimiter::AttemptLimiter(std::size_t max_failures, std::chrono::seconds window)
    : max_failures_(max_failures), window_(window) {}

void AttemptLimiter::prune(std::deque<TimePoint>& failures, TimePoint now) const {
    while (!failures.empty() && failures.front() + window_ <= now) failures.pop_front();
}

std::optional<std::chrono::seconds> AttemptLimiter::blocked_for(const std::string& key, TimePoint now) {
    std::lock_guard lock(mutex_);
    const auto found = failures_.find(key);
    if (found == failures_.end()) return std::nullopt;
    prune(found->second, now);
    if (found->second.size() < max_failures_) {
        if (found->second.empty()) failures_.erase(found);
        return std::nullopt;
    }
    // Blocked until enough failures have left the window to allow one more attempt.
    const auto release = found->second[found->second.size() - max_failures_] + window_;
    return std::chrono::ceil<std::chrono::seconds>(release - now);
}

void AttemptLimiter::record_failure(const std::string& key, TimePoint now) {
    std::lock_guard lock(mutex_);
    auto& failures = failures_[key];
    prune(failures, now);
    failures.push_back(now);
}

void AttemptLimiter::clear(const std::string& key) {
    std::lock_guard lock(mutex_);
    failures_.erase(key);
}

}  // namespace dodedir::service
