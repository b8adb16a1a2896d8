#pragma once
// The service reads the time through a Clock so that tests can move it.
#include <chrono>
#include <cstdint>
#include <functional>

namespace dodedir::service {

using TimePoint = std::chrono::system_clock::time_point;
using Clock = std::function<TimePoint()>;

inline TimePoint system_now() { return std::chrono::system_clock::now(); }

inline std::int64_t unix_seconds(TimePoint t) {
    return std::chrono::duration_cast<std::chrono::seconds>(t.time_since_epoch()).count();
}

}  // namespace dodedir::service
