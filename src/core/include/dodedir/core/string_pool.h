#pragma once
// An append-only arena of texts. Cells hold views into it, so a sheet of a
// million texts costs one allocation per block instead of one per cell.
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace dodedir {

class StringPool {
public:
    StringPool() = default;
    StringPool(const StringPool&) = delete;
    StringPool& operator=(const StringPool&) = delete;

    // Copies the text into the pool; the view stays valid as long as the pool lives.
    std::string_view add(std::string_view text);
    std::size_t bytes() const { return bytes_; }

private:
    static constexpr std::size_t BLOCK = 64 * 1024;
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t used_ = BLOCK;  // bytes used in the last block; BLOCK means "no room"
    std::size_t bytes_ = 0;
};

using StringPoolPtr = std::shared_ptr<const StringPool>;

}  // namespace dodedir
