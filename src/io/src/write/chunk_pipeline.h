#pragma once
// Hands buffers of bytes from the thread that fills them to worker threads
// that process them (deflate them) in parallel, and delivers the results
// one at a time in the order the buffers were pushed (to be written).
// The queue is short: the producer waits when the workers fall behind, so
// memory stays flat.
//
// No exception escapes a worker thread: the first one is kept, the rest of
// the queue is dropped, and the producer's next push() or drain() rethrows it.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dodedir::io {

template <typename Result>
class ChunkPipeline {
public:
    // process(buffer, prefix) sees the whole buffer; its first `prefix` bytes
    // are context the producer copied from the previous buffer.
    using Process = std::function<Result(const std::string& buffer, std::size_t prefix)>;
    using Deliver = std::function<void(Result&& result)>;

    ChunkPipeline(Process process, Deliver deliver, std::size_t workers, std::size_t depth)
        : process_(std::move(process)), deliver_(std::move(deliver)), depth_(depth == 0 ? 1 : depth) {
        for (std::size_t k = 0; k < (workers == 0 ? 1 : workers); ++k) workers_.emplace_back([this] { run(); });
    }
    // Stops the workers; buffers still queued are dropped.
    ~ChunkPipeline() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
            queue_.clear();
        }
        changed_.notify_all();
        for (auto& w : workers_) w.join();
    }
    ChunkPipeline(const ChunkPipeline&) = delete;
    ChunkPipeline& operator=(const ChunkPipeline&) = delete;

    // Queues a buffer, waiting while the queue is full. Rethrows a worker's failure.
    void push(std::string&& buffer, std::size_t prefix) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return failure_ || queue_.size() < depth_; });
        if (failure_) std::rethrow_exception(failure_);
        queue_.push_back(Job{pushed_++, prefix, std::move(buffer)});
        lock.unlock();
        changed_.notify_all();
    }
    // An empty buffer to fill, reusing the capacity of processed ones.
    std::string spare() {
        std::lock_guard lock(mutex_);
        if (spares_.empty()) return {};
        std::string s = std::move(spares_.back());
        spares_.pop_back();
        s.clear();
        return s;
    }
    // Waits until every queued buffer has been delivered. Rethrows a worker's failure.
    void drain() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return failure_ || delivered_ == pushed_; });
        if (failure_) std::rethrow_exception(failure_);
    }

private:
    struct Job {
        std::uint64_t seq;
        std::size_t prefix;
        std::string buffer;
    };

    void run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            if (stop_) return;
            Job job = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            changed_.notify_all();

            std::exception_ptr failed;
            Result result{};
            try {
                result = process_(job.buffer, job.prefix);
            } catch (...) {
                failed = std::current_exception();
            }
            lock.lock();
            if (spares_.size() < depth_ + workers_.size()) spares_.push_back(std::move(job.buffer));
            // Results go out in the order their buffers came in.
            changed_.wait(lock, [&] { return stop_ || failure_ || delivered_ == job.seq; });
            if (stop_) return;
            if (!failed && !failure_) {
                lock.unlock();
                try {
                    deliver_(std::move(result));
                } catch (...) {
                    failed = std::current_exception();
                }
                lock.lock();
            }
            if (failed && !failure_) {
                failure_ = failed;
                queue_.clear();
            }
            ++delivered_;
            changed_.notify_all();
        }
    }

    Process process_;
    Deliver deliver_;
    std::size_t depth_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> queue_;
    std::vector<std::string> spares_;
    std::uint64_t pushed_ = 0;
    std::uint64_t delivered_ = 0;
    bool stop_ = false;
    std::exception_ptr failure_;
    std::vector<std::thread> workers_;
};

}  // namespace dodedir::io
