#pragma once
// Errors that carry what failed and where: file, sheet, cell.
#include <stdexcept>
#include <string>

namespace dodedir {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& what) : std::runtime_error(what) {}
};

// A file that cannot be read: the message names the file and what is wrong.
class ReadError : public Error {
public:
    ReadError(std::string file, const std::string& what)
        : Error(file.empty() ? what : file + ": " + what), file_(std::move(file)), detail_(what) {}
    const std::string& file() const { return file_; }
    const std::string& detail() const { return detail_; }

private:
    std::string file_;
    std::string detail_;
};

}  // namespace dodedir
