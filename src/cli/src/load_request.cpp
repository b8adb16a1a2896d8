/*
 * Turns the command-line paths into a LoadRequest. A single existing folder becomes folder mode
 * with its normalized absolute path; otherwise the paths go on unchanged as a file list. Empty
 * input, a path that does not exist, or a folder among several paths throws Error.
 */
#include "dodedir/cli/load_request.h"

#include <filesystem>

#include "dodedir/core/error.h"

namespace dodedir::cli {

vertical::LoadRequest load_request_from_paths(const std::vector<std::string>& paths) {
    namespace fs = std::filesystem;
    if (paths.empty()) throw Error("give one folder or one or more files");
    for (const auto& p : paths) {
        std::error_code ec;
        const fs::file_status st = fs::status(p, ec);
        if (!fs::exists(st)) throw Error("no such file or folder: " + p);
        if (fs::is_directory(st) && paths.size() > 1)
            throw Error("give one folder or several files, not both: " + p + " is a folder");
    }
    vertical::LoadRequest request;
    const std::string first = vertical::normalize_path(fs::absolute(paths.front()).string());
    if (paths.size() == 1 && fs::is_directory(first)) request.folder = first;
    else request.files = paths;
    return request;
}

}  // namespace dodedir::cli
