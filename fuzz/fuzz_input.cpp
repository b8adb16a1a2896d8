/*
 * Writes fuzzer inputs to files a reader can open. Every path is /tmp/dodedir-fuzz- plus the
 * process id and the extension, so each call with the same extension in one process overwrites the
 * previous file. split_parts cuts one input into pieces at "@@@@", and scratch_package packs named
 * pieces into a libzip archive with stored entries, aborting on any libzip failure.
 */
#include "fuzz_input.h"

#include <unistd.h>
#include <zip.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

namespace fuzzing {

namespace {
std::string scratch_path(const std::string& extension) {
    return "/tmp/dodedir-fuzz-" + std::to_string(getpid()) + extension;
}
}  // namespace

std::string scratch_file(std::string_view bytes, const std::string& extension) {
    const std::string path = scratch_path(extension);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return path;
}

std::vector<std::string_view> split_parts(std::string_view input, std::size_t max_parts) {
    std::vector<std::string_view> parts;
    // Cuts at most max_parts - 1 times, so the last piece keeps any later markers: "a@@@@b@@@@c"
    // with max_parts 2 gives "a" and "b@@@@c", and an input with no marker comes back as one
    // piece.
    while (parts.size() + 1 < max_parts) {
        const std::size_t at = input.find("@@@@");
        if (at == std::string_view::npos) break;
        parts.push_back(input.substr(0, at));
        input.remove_prefix(at + 4);
    }
    parts.push_back(input);
    return parts;
}

std::string scratch_package(const std::vector<std::pair<std::string, std::string>>& parts, const std::string& extension) {
    const std::string path = scratch_path(extension);
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (!z) std::abort();
    for (const auto& [name, bytes] : parts) {
        zip_source_t* src = zip_source_buffer(z, bytes.data(), bytes.size(), 0);
        const zip_int64_t idx = zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE);
        if (idx < 0) std::abort();
        zip_set_file_compression(z, zip_uint64_t(idx), ZIP_CM_STORE, 0);
    }
    if (zip_close(z) != 0) std::abort();
    return path;
}

}  // namespace fuzzing
