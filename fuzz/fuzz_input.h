#pragma once
// Turning a fuzzer's bytes into the file a reader takes: the readers take a
// path, so every input is written to a scratch file first.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fuzzing {

// Writes bytes to a scratch file of this process with the given extension and returns its path.
std::string scratch_file(std::string_view bytes, const std::string& extension);

// Splits the input at each "@@@@" into at most max_parts pieces.
std::vector<std::string_view> split_parts(std::string_view input, std::size_t max_parts);

// A zip package (entries stored, so their checksums stay right whatever the
// bytes) written to a scratch file; returns its path.
std::string scratch_package(const std::vector<std::pair<std::string, std::string>>& parts, const std::string& extension);

}  // namespace fuzzing
