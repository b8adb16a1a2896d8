#pragma once
// The compound document container of legacy workbooks: a small FAT file
// system inside one file (header, FAT with its DIFAT, directory, mini stream).
// Only what reading a workbook needs: the streams directly below the root.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dodedir::io::xls {

// What is wrong with the container; the reader adds the file name.
struct ContainerError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

bool has_compound_signature(std::string_view data);

class CompoundFile {
public:
    // Parses the header, the FAT, the mini FAT and the directory of the file's
    // bytes (kept by reference: data must outlive the object).
    explicit CompoundFile(std::string_view data);

    // Names of the streams directly below the root storage, in directory order.
    const std::vector<std::string>& stream_names() const { return names_; }
    // The stream with this name (compared without case), or false when absent.
    bool find(std::string_view name, std::string* contents) const;
    // The same, without a copy when the stream's sectors follow one another in
    // the file: *view then points into the file's bytes; otherwise the stream
    // is copied into *storage and *view points there.
    bool find_view(std::string_view name, std::string_view* view, std::unique_ptr<char[]>* storage) const;

private:
    struct Entry {
        std::string name;
        std::uint8_t type = 0;
        std::uint32_t left = 0, right = 0, child = 0, start = 0;
        std::uint64_t size = 0;
    };

    std::string_view sector(std::uint32_t id) const;
    std::vector<std::uint32_t> chain(std::uint32_t start, const std::vector<std::uint32_t>& table,
                                     std::size_t limit, std::size_t wanted, const char* what) const;
    const Entry* top_level(std::string_view name) const;
    std::string_view contiguous_chain(std::uint32_t start, std::uint64_t size, const char* what) const;
    void copy_chain(std::uint32_t start, std::uint64_t size, const char* what, char* out) const;
    std::string read_chain(std::uint32_t start, std::uint64_t size, const char* what) const;
    std::string read_mini(std::uint32_t start, std::uint64_t size, const char* what) const;
    void load_fat();
    void load_directory();
    void collect_top_level();

    std::string_view data_;
    std::uint16_t major_ = 3;
    std::size_t sector_size_ = 512;
    std::size_t sector_count_ = 0;
    std::uint32_t mini_cutoff_ = 4096;
    std::vector<std::uint32_t> fat_;
    std::vector<std::uint32_t> mini_fat_;
    std::string mini_stream_;
    std::vector<Entry> entries_;
    std::vector<std::size_t> top_;  // entries directly below the root that are streams
    std::vector<std::string> names_;
};

}  // namespace dodedir::io::xls
