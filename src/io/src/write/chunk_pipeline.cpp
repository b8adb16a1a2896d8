/*
 * Feeds pushed chunks to consume_ in push order on one worker thread, through a queue that holds
 * at most depth_ chunks, so push() waits while the queue is full. Consumed chunks are kept as
 * spares, up to depth_, and spare() hands them back with their capacity. The first exception from
 * consume_ is stored, the queue is emptied and consumption stops; push() and drain() then rethrow
 * it.
 */
#include "write/chunk_pipeline.h"

#include <utility>

namespace dodedir::io {

ChunkPipeline::ChunkPipeline(Consumer consume, std::size_t depth)
    : consume_(std::move(consume)), depth_(depth == 0 ? 1 : depth) {
    worker_ = std::thread([this] { run(); });
}

ChunkPipeline::~ChunkPipeline() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        queue_.clear();
    }
    changed_.notify_all();
    worker_.join();
}

void ChunkPipeline::rethrow_failure() {
    if (failure_) std::rethrow_exception(failure_);
}

void ChunkPipeline::push(std::string&& chunk) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return failure_ || queue_.size() < depth_; });
    rethrow_failure();
    queue_.push_back(std::move(chunk));
    lock.unlock();
    changed_.notify_all();
}

std::string ChunkPipeline::spare() {
    std::lock_guard lock(mutex_);
    if (spares_.empty()) return {};
    std::string s = std::move(spares_.back());
    spares_.pop_back();
    s.clear();
    return s;
}

void ChunkPipeline::drain() {
    std::unique_lock lock(mutex_);
    // busy_ makes drain() also wait for the chunk being consumed, not just for an empty queue.
    changed_.wait(lock, [this] { return failure_ || (queue_.empty() && !busy_); });
    rethrow_failure();
}

void ChunkPipeline::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        std::string chunk = std::move(queue_.front());
        queue_.pop_front();
        // Set under the lock before it is released, so drain() never sees an empty queue while a
        // chunk is still in hand.
        busy_ = true;
        lock.unlock();
        changed_.notify_all();
        std::exception_ptr failed;
        try {
            // Runs unlocked so the producer can push while a chunk is consumed.
            consume_(chunk);
        } catch (...) {
            failed = std::current_exception();
        }
        lock.lock();
        busy_ = false;
        if (failed) {
            failure_ = failed;
            queue_.clear();
        } else if (spares_.size() < depth_) {
            spares_.push_back(std::move(chunk));
        }
        changed_.notify_all();
        if (failed) {
            // Nothing more is consumed; wait to be stopped.
            changed_.wait(lock, [this] { return stop_; });
            return;
        }
    }
}

}  // namespace dodedir::io
