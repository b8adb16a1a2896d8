/*
 * Keeps each distinct text once. index_ maps a view of the table's own copy to its index, and
 * keep() copies texts into blocks that are never moved or freed while the table lives, so the
 * views in index_ and items_ stay valid.
 */
#include "write/shared_strings.h"

#include <cstring>

namespace dodedir::io {
namespace {
constexpr std::size_t BLOCK = 1 << 20;
}

std::string_view SharedStrings::keep(std::string_view text) {
    if (text.empty()) return "";
    if (text.size() > room_) {
        // A 300 KiB text exceeds BLOCK / 4 and gets a block of exactly its size. A 100 KiB text
        // with 50 KiB of room left starts a new 1 MiB block, and the old block's last 50 KiB go
        // unused.
        const std::size_t size = text.size() > BLOCK / 4 ? text.size() : BLOCK;
        blocks_.push_back(std::make_unique<char[]>(size));
        if (size == BLOCK) {
            free_ = blocks_.back().get();
            room_ = BLOCK;
        } else {  // a long text gets a block of its own; the current one stays in use
            std::memcpy(blocks_.back().get(), text.data(), text.size());
            return {blocks_.back().get(), text.size()};
        }
    }
    std::memcpy(free_, text.data(), text.size());
    std::string_view kept(free_, text.size());
    free_ += text.size();
    room_ -= text.size();
    return kept;
}

std::uint32_t SharedStrings::add(std::string_view text) {
    ++references_;
    auto found = index_.find(text);
    if (found != index_.end()) return found->second;
    const std::string_view kept = keep(text);
    const auto index = static_cast<std::uint32_t>(items_.size());
    index_.emplace(kept, index);
    items_.push_back(kept);
    bytes_ += kept.size();
    return index;
}

}  // namespace dodedir::io
