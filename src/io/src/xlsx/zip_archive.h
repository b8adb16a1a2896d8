#pragma once
// Read-only access to the parts of a zip package, with limits against zip bombs:
// every entry is inflated as a stream and counted as it comes.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct zip;

namespace dodedir::io::xlsx {

struct ZipLimits {
    // Bytes inflated from the whole archive.
    std::uint64_t total_bytes = 4ULL << 30;
    // An entry that inflates beyond entry_ratio_floor bytes may not exceed
    // entry_ratio times its compressed size.
    std::uint64_t entry_ratio_floor = 100ULL << 20;
    std::uint64_t entry_ratio = 1000;
};

class ZipArchive {
public:
    // Throws ReadError naming the file when it is not a readable zip archive.
    explicit ZipArchive(const std::string& path, ZipLimits limits = {});
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    const std::string& path() const { return path_; }
    // Whether an entry of that name exists (ASCII case ignored).
    bool contains(std::string_view name) const;
    // Streams the inflated bytes of an entry in chunks until the sink returns
    // false or the entry ends. Throws ReadError when the entry is missing,
    // damaged, encrypted or inflates beyond the limits.
    void read(std::string_view name, const std::function<bool(const char*, std::size_t)>& sink);
    // The inflated size the archive declares for an entry (0 when unknown or absent).
    std::uint64_t declared_size(std::string_view name) const;
    // The whole entry as text; for the small parts of a package.
    std::string read_all(std::string_view name);

private:
    std::optional<std::uint64_t> locate(std::string_view name) const;

    std::string path_;
    ZipLimits limits_;
    ::zip* archive_ = nullptr;
    std::uint64_t inflated_ = 0;
};

}  // namespace dodedir::io::xlsx
