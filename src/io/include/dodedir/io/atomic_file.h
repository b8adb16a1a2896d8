#pragma once
// Writing a file without ever leaving a half-written one: the content goes to
// a temporary file beside the target, which is flushed to disk and renamed
// over the target on commit. Until then the old target stays untouched, and a
// writer destroyed without commit removes its temporary file.
#include <string>
#include <string_view>

namespace dodedir::io {

class AtomicFile {
public:
    // Creates the temporary file in the target's folder. Throws dodedir::Error
    // naming the target when the folder does not take new files.
    explicit AtomicFile(std::string target);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    const std::string& target() const { return target_; }
    // The temporary file; a library that writes by file name may write here.
    const std::string& temp_path() const { return temp_; }

    // Appends bytes to the temporary file (buffered). Throws on a write error.
    void write(std::string_view bytes);
    // Flushes, syncs and renames the temporary file over the target.
    void commit();
    // Drops the temporary file; the target is left as it was.
    void discard();

private:
    void flush_buffer();
    [[noreturn]] void fail(int err);

    std::string target_;
    std::string temp_;
    int fd_ = -1;
    std::string buffer_;
    bool done_ = false;
};

}  // namespace dodedir::io
