#pragma once
// Hands buffers of bytes from the thread that fills them to a second thread
// that consumes them (deflates and writes them), through a short queue: the
// producer waits when the consumer falls behind, so memory stays flat.
//
// The consumer never lets an exception escape its thread: the first one is
// kept, the rest of the queue is dropped, and the producer's next push() or
// drain() rethrows it.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace dodedir::io {

class ChunkPipeline {
public:
    using Consumer = std::function<void(const std::string&)>;

    ChunkPipeline(Consumer consume, std::size_t depth);
    // Stops the consumer thread; chunks still queued are dropped.
    ~ChunkPipeline();
    ChunkPipeline(const ChunkPipeline&) = delete;
    ChunkPipeline& operator=(const ChunkPipeline&) = delete;

    // Queues a chunk, waiting while the queue is full. Rethrows the
    // consumer's failure.
    void push(std::string&& chunk);
    // An empty buffer to fill, reusing the capacity of consumed chunks.
    std::string spare();
    // Waits until every queued chunk has been consumed. Rethrows the
    // consumer's failure.
    void drain();

private:
    void run();
    void rethrow_failure();  // with the lock held

    Consumer consume_;
    std::size_t depth_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> queue_;
    std::vector<std::string> spares_;
    bool busy_ = false;
    bool stop_ = false;
    std::exception_ptr failure_;
    std::thread worker_;
};

}  // namespace dodedir::io
