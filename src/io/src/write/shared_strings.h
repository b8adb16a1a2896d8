#pragma once
// The shared-strings table of a workbook being written: each distinct text
// once, in order of first use, copied so that the caller's texts may go away.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace dodedir::io {

class SharedStrings {
public:
    // The index of the text, adding it when new.
    std::uint32_t add(std::string_view text);

    const std::vector<std::string_view>& items() const { return items_; }
    // How many cells refer to the table.
    std::size_t references() const { return references_; }
    // Bytes of all distinct texts.
    std::size_t bytes() const { return bytes_; }

private:
    std::string_view keep(std::string_view text);

    std::unordered_map<std::string_view, std::uint32_t> index_;
    std::vector<std::string_view> items_;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* free_ = nullptr;
    std::size_t room_ = 0;
    std::size_t references_ = 0;
    std::size_t bytes_ = 0;
};

}  // namespace dodedir::io
