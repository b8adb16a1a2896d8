/*
 * TempFolder gives each test a folder named from the process id, test suite and test name. The
 * folder is emptied when the object is made and removed when it is destroyed. file and write build
 * paths below it, and slurp reads a whole file back as bytes.
 */
#pragma once
// A fresh folder per test under the system's temporary folder, removed at the end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace dodedir::testing {

class TempFolder {
public:
    TempFolder() {
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Outside a running test, no test info exists, so "io" and "t" stand in for the names.
        std::string name = std::string(info ? info->test_suite_name() : "io") + "_" + (info ? info->name() : "t");
        for (char& c : name)
            if (c == '/') c = '_';
        // The process id keeps concurrent test runs apart.
        path_ = std::filesystem::temp_directory_path() / ("dodedir_" + std::to_string(::getpid()) + "_" + name);
        // Leftovers from an earlier run with the same name are removed first.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        // Errors are ignored so that the destructor never throws.
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::string file(const std::string& rel) const { return (path_ / rel).string(); }

    // Writes bytes to a file below the folder, creating its folders.
    std::string write(const std::string& rel, const std::string& bytes) const {
        auto p = path_ / rel;
        std::filesystem::create_directories(p.parent_path());
        // Binary mode writes the bytes unchanged and replaces any existing file.
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }

private:
    std::filesystem::path path_;
};

inline std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace dodedir::testing
