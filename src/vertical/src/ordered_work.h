#pragma once
// Work on a few threads whose results are taken in order: job i may finish
// before job i-1, but the caller sees results 0, 1, 2, ... on its own thread.
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace dodedir::vertical {

// Runs work(i) for i from 0 to n-1 on `threads` threads, never more than
// `threads` + 1 results ahead of the one taken last, and calls take(i, result)
// on the calling thread in order of i. When take returns false no further job
// starts, and the call returns once the running ones have finished. `work`
// must not throw; an exception from `take` is passed on after the threads end.
template <typename Result, typename Work, typename Take>
void run_in_order(std::size_t n, unsigned threads, Work&& work, Take&& take) {
    if (threads <= 1 || n <= 1) {
        for (std::size_t i = 0; i < n; ++i)
            if (!take(i, work(i))) return;
        return;
    }
    std::mutex mutex;
    std::condition_variable done, room;
    std::vector<std::optional<Result>> results(n);
    std::size_t next = 0, taken = 0;
    bool stop = false;
    const std::size_t window = threads + 1;

    const auto worker = [&] {
        for (;;) {
            std::size_t i;
            {
                std::unique_lock lock(mutex);
                room.wait(lock, [&] { return stop || next >= n || next < taken + window; });
                if (stop || next >= n) return;
                i = next++;
            }
            Result r = work(i);
            {
                std::lock_guard lock(mutex);
                results[i] = std::move(r);
            }
            done.notify_all();
        }
    };
    std::vector<std::thread> pool;
    const auto finish = [&] {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        room.notify_all();
        for (std::thread& t : pool) t.join();
        pool.clear();
    };
    try {
        for (unsigned k = 0; k < std::min<std::size_t>(threads, n); ++k) pool.emplace_back(worker);
        for (std::size_t i = 0; i < n; ++i) {
            std::optional<Result> r;
            {
                std::unique_lock lock(mutex);
                done.wait(lock, [&] { return results[i].has_value(); });
                r = std::move(results[i]);
                results[i].reset();
                taken = i + 1;
            }
            room.notify_all();
            if (!take(i, std::move(*r))) break;
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

}  // namespace dodedir::vertical
