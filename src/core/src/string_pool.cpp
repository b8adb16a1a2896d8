/*
 * Copies texts into 64 KiB blocks that never move, so returned views stay valid while blocks_
 * grows.
 */
#include "dodedir/core/string_pool.h"

#include <cstring>

namespace dodedir {

std::string_view StringPool::add(std::string_view text) {
    // Empty text allocates nothing.
    if (text.empty()) return std::string_view("", 0);
    if (text.size() > BLOCK / 4) {
        // Large texts get a block of their own, so the current block keeps its room.
        auto big = std::make_unique<char[]>(text.size());
        std::memcpy(big.get(), text.data(), text.size());
        std::string_view v(big.get(), text.size());
        if (blocks_.empty()) {
            blocks_.push_back(std::move(big));
        } else {
            // The block is inserted before the last one so back() stays the block being filled.
            // When it is the only block, used_ stays at BLOCK, and the next small text opens a new
            // block.
            blocks_.insert(blocks_.end() - 1, std::move(big));
        }
        bytes_ += text.size();
        return v;
    }
    if (used_ + text.size() > BLOCK) {
        blocks_.push_back(std::make_unique<char[]>(BLOCK));
        used_ = 0;
    }
    char* dst = blocks_.back().get() + used_;
    std::memcpy(dst, text.data(), text.size());
    used_ += text.size();
    bytes_ += text.size();
    return std::string_view(dst, text.size());
}

}  // namespace dodedir
