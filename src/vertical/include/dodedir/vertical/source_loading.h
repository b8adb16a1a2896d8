#pragma once
// Source loading: finds the spreadsheet files of a folder (or of a list of
// files), reads every sheet of every workbook and every CSV file, and returns
// them in reading order as dataset_all, with one report per file.
#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dodedir/vertical/dataset_all.h"

namespace dodedir::vertical {

// What is known about one accepted file once it has been tried.
struct FileReport {
    std::string file;  // relative path
    bool file_good = false;
    int current = 0;  // 1-based position among the accepted files
    int total = 0;
    std::string encoding;  // CSV files that were read; empty otherwise
    std::string root;
    std::string error;  // why the file could not be read
};

// Work done on the reading thread on each file just read, before it is
// handed over; it may change the file (cut its sheets and let go of them).
// A failure there counts as a failure to read the file.
using FilePrepare = std::function<void(LoadedFile&)>;

// Folder mode when `folder` is set; otherwise file-list mode over `files`.
struct LoadRequest {
    std::string folder;
    std::vector<std::string> files;
    // How many files are read at once (0: one per processor, at most four).
    // Files are still handed over, reported and stored in reading order.
    unsigned threads = 0;
    FilePrepare prepare;
};

struct LoadResult {
    std::string root;
    DatasetAll dataset_all;
    std::vector<FileReport> reports;  // one per accepted file tried, in order
    int unreadable = 0;
    int current = 0;  // equal to total unless the load was stopped
    int total = 0;
    std::chrono::system_clock::time_point start, end;
};

// Called after each accepted file, read or not; returning false stops the
// load after that file.
using LoadProgress = std::function<bool(const FileReport&)>;
// Receives the diagnostic lines: one per encoding tried and "{} cannot be opened.".
using Diagnostic = std::function<void(const std::string&)>;

// A file that cannot be read is reported and skipped. Throws dodedir::Error
// when the load as a whole fails: a folder that cannot be listed, or an empty
// file list.
LoadResult load_sources(const LoadRequest& request, const LoadProgress& progress = {},
                        const Diagnostic& diagnostic = {});

// Receives each file that was read, in reading order.
using LoadedFileSink = std::function<void(LoadedFile&&)>;
// The same load, handing each file that was read to `take` (before its
// progress report) instead of keeping it: dataset_all stays empty, so a caller
// that is done with a file once it has seen it holds only a few at a time.
// Every callback runs on the calling thread.
LoadResult load_sources_each(const LoadRequest& request, const LoadedFileSink& take, const LoadProgress& progress = {},
                             const Diagnostic& diagnostic = {});

// The rules the load is made of.
// A name the load takes: ends (letter case ignored) with ".xls", ".xlsx",
// "xlsm", "xlsb" or ".csv".
bool is_accepted_source(std::string_view name);
bool is_csv_source(std::string_view name);
// Office lock files ("~$") and resource-fork files ("._") are never listed.
bool is_skipped_name(std::string_view file_name);
// The one sheet name of a CSV file: the relative path in lower case, cut
// before the first ".csv" ("Sales/Jan.CSV" -> "sales/jan").
std::string csv_sheet_name(const std::string& relative_path);
// Removes redundant separators and "." and ".." parts, without touching the disk.
std::string normalize_path(std::string_view path);
// The longest common folder of the files' parent folders (absolute paths).
std::string common_folder(const std::vector<std::string>& files);

}  // namespace dodedir::vertical
