/*
 * Replaces a file so that the target path keeps either its old content or the complete new one.
 * Bytes collect in a 64 KiB buffer and go to a hidden temporary file beside the target. commit()
 * flushes, syncs and closes that file, renames it over the target and syncs the folder. After
 * commit() or discard(), done_ is set, so write() and commit() throw and the destructor does
 * nothing. Failed writes and commit steps go through fail(), which discards before it throws.
 */
#include "dodedir/io/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "dodedir/core/error.h"

namespace dodedir::io {
namespace {

constexpr std::size_t BUFFER_SIZE = 1 << 16;

std::string folder_of(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string name_of(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The mode a newly created file gets: 0666 less the process's umask, read
// from /proc so that no other thread sees a changed umask.
mode_t new_file_mode() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // For a line such as "Umask:\t0022", strtoul skips the tab and reads 022 as octal, giving
        // 0666 & ~022 = 0644.
        if (line.rfind("Umask:", 0) == 0) return 0666 & ~static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    }
    return 0644;
}

}  // namespace

AtomicFile::AtomicFile(std::string target) : target_(std::move(target)) {
    // For "out/a.csv" the pattern is "out/.a.csv.XXXXXX". mkostemp fills in the Xs inside buf
    // itself, which is why temp_ is copied from buf only after the call.
    std::string pattern = folder_of(target_) + "/." + name_of(target_) + ".XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    fd_ = ::mkostemp(buf.data(), O_CLOEXEC);
    if (fd_ < 0) throw Error("Cannot write " + target_ + ": " + std::strerror(errno));
    temp_ = buf.data();
    // Keep the permissions of the file being replaced, else the usual ones.
    struct stat st {};
    mode_t mode = ::stat(target_.c_str(), &st) == 0 ? (st.st_mode & 07777) : new_file_mode();
    ::fchmod(fd_, mode);
    buffer_.reserve(BUFFER_SIZE);
}

AtomicFile::~AtomicFile() {
    if (!done_) discard();
}

void AtomicFile::fail(int err) {
    discard();
    throw Error("Cannot write " + target_ + ": " + std::strerror(err));
}

void AtomicFile::flush_buffer() {
    std::size_t off = 0;
    while (off < buffer_.size()) {
        ssize_t n = ::write(fd_, buffer_.data() + off, buffer_.size() - off);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail(errno);
        }
        off += static_cast<std::size_t>(n);
    }
    buffer_.clear();
}

void AtomicFile::write(std::string_view bytes) {
    if (done_) throw Error("Cannot write " + target_ + ": the file is already closed");
    // With 60000 bytes buffered and 10000 more arriving, the sum exceeds 65536, so the buffer is
    // written out first.
    if (buffer_.size() + bytes.size() > BUFFER_SIZE) flush_buffer();
    if (bytes.size() >= BUFFER_SIZE) {
        buffer_.assign(bytes);
        flush_buffer();
    } else {
        buffer_.append(bytes);
    }
}

void AtomicFile::commit() {
    if (done_) throw Error("Cannot write " + target_ + ": the file is already closed");
    flush_buffer();
    if (::fsync(fd_) != 0) fail(errno);
    if (::close(fd_) != 0) {
        // fd_ is cleared before fail() so that discard() does not close the descriptor a second
        // time.
        fd_ = -1;
        fail(errno);
    }
    fd_ = -1;
    if (::rename(temp_.c_str(), target_.c_str()) != 0) fail(errno);
    // Set only after the rename, so a failed rename still lets discard() unlink the temporary
    // file; errors while syncing the folder below are not reported.
    done_ = true;
    // Make the rename itself durable.
    int dir = ::open(folder_of(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void AtomicFile::discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!done_ && !temp_.empty()) ::unlink(temp_.c_str());
    done_ = true;
}

}  // namespace dodedir::io
