/*
 * Finds spreadsheet and CSV sources, either by walking a folder or from a list of files, and reads
 * each one into a LoadedFile of named sheets. Paths are first made normal, a root folder is fixed,
 * and every file is then named relative to that root. load_sources_each reads files through
 * run_in_order, possibly on several threads. Each file's outcome, including its buffered
 * diagnostic lines, is handed back by index to a deliver step, which feeds the sink, the progress
 * callback and the LoadResult counters. load_sources is the variant that gathers every good file
 * into one DatasetAll.
 */
#include "dodedir/vertical/source_loading.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <thread>

#include "dodedir/core/error.h"
#include "dodedir/io/csv_reader.h"
#include "dodedir/io/text_encodings.h"
#include "dodedir/io/workbook.h"
#include "ordered_work.h"

namespace dodedir::vertical {
namespace fs = std::filesystem;

namespace {

// Only the name is lowered, so callers must pass the suffix in lower case. For example,
// "Book.XLSX" with ".xlsx" compares "xlsx" to "xlsx" and matches.
bool ends_with_lower(std::string_view name, std::string_view suffix) {
    if (name.size() < suffix.size()) return false;
    const std::string_view tail = name.substr(name.size() - suffix.size());
    for (std::size_t i = 0; i < suffix.size(); ++i) {
        char c = tail[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != suffix[i]) return false;
    }
    return true;
}

// Empty pieces are dropped, so leading, trailing and doubled slashes yield nothing. For example,
// "/a//b/" gives {"a","b"}. The loop runs while i <= size so that the last piece, which has no
// slash after it, is still taken.
std::vector<std::string> split_parts(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t i = 0;
    while (i <= path.size()) {
        std::size_t j = path.find('/', i);
        if (j == std::string_view::npos) j = path.size();
        if (j > i) parts.emplace_back(path.substr(i, j - i));
        i = j + 1;
    }
    return parts;
}

std::string join_path(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

// Returns "" when the path has no slash and "/" for a file directly under the root. For example,
// "/d/x.csv" gives "/d" and "/x.csv" gives "/".
std::string parent_folder(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return "";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Folder mode: a folder's own files first, in the order the file system lists
// them, then each subfolder the same way. Symbolic links to folders are not
// followed, so a link loop costs nothing.
void walk(const std::string& folder, const std::string& relative, std::vector<std::string>& out) {
    // A folder that cannot be opened, and a failure while stepping through its entries, both end
    // the walk with an Error. Failures while asking an entry's kind are left in kind_ec and
    // ignored.
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) throw Error("Cannot list the folder " + folder + ": " + ec.message());
    std::vector<std::string> subfolders;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        const fs::directory_entry& entry = *it;
        const std::string name = entry.path().filename().string();
        std::error_code kind_ec;
        // is_directory follows links, so a link to a folder lands here and is then dropped by the
        // is_symlink check rather than being listed as a file.
        if (entry.is_directory(kind_ec)) {
            if (!entry.is_symlink(kind_ec)) subfolders.push_back(name);
            continue;
        }
        // Hidden-prefix names are filtered here, but the extension is not. Every other file name
        // is collected, and load_sources_each filters by suffix later.
        if (!is_skipped_name(name)) out.push_back(join_path(relative, name));
    }
    if (ec) throw Error("Cannot list the folder " + folder + ": " + ec.message());
    // Subfolders are visited only after all files of this folder are recorded. That ordering is
    // what puts a folder's own files ahead of its subfolders' files.
    for (const auto& sub : subfolders) walk(join_path(folder, sub), join_path(relative, sub), out);
}

// On return, encoding holds the detected text encoding for CSV files and is left untouched for
// workbooks. Any failure from the readers propagates to the caller.
LoadedFile read_one(const std::string& path, const std::string& relative, const Diagnostic& diagnostic,
                    std::string& encoding) {
    LoadedFile loaded{relative, {}};
    if (is_csv_source(relative)) {
        // Reports each encoding the CSV reader tries and whether it worked, and is silent when no
        // diagnostic is set.
        auto attempt = [&](const std::string& encoding, bool ok) {
            if (diagnostic) diagnostic("Reading " + relative + " as " + encoding + (ok ? ": ok" : ": failed"));
        };
        io::CsvTable table = io::read_csv(path, relative, attempt);
        encoding = table.encoding;
        // A CSV always yields exactly one sheet, named by csv_sheet_name. Workbooks yield one
        // sheet per sheet the reader returns, in its order.
        loaded.sheets.push_back({csv_sheet_name(relative), std::move(table.frame)});
    } else {
        for (auto& sheet : io::read_workbook(path))
            loaded.sheets.push_back({sheet.name, std::move(sheet.frame)});
    }
    return loaded;
}

}  // namespace

// Matching is case-insensitive on the name and done purely by the endings listed here.
bool is_accepted_source(std::string_view name) {
    for (std::string_view suffix : {".xls", ".xlsx", "xlsm", "xlsb", ".csv"})
        if (ends_with_lower(name, suffix)) return true;
    return false;
}

bool is_csv_source(std::string_view name) { return ends_with_lower(name, ".csv"); }

// Only the first two characters are tested, so names shorter than two characters are never
// skipped.
bool is_skipped_name(std::string_view file_name) {
    return file_name.substr(0, 2) == "~$" || file_name.substr(0, 2) == "._";
}

// The path is lowered and cut at its first ".csv". For example, "Data/Sales.CSV" becomes
// "data/sales".
std::string csv_sheet_name(const std::string& relative_path) {
    std::string lower = io::lower_text(relative_path);
    const std::size_t cut = lower.find(".csv");
    if (cut != std::string::npos) lower.resize(cut);
    return lower;
}

// Resolves "." and ".." purely as text, without touching the file system. For example,
// "a/./b/../c" gives "a/c" and "/../x" gives "/x", because ".." above the root is dropped. A
// relative "../a" keeps its "..". An empty path or an empty result gives ".".
std::string normalize_path(std::string_view path) {
    if (path.empty()) return ".";
    std::string prefix;
    // Exactly two leading slashes are kept as "//", while one slash, or three or more, collapse to
    // "/".
    if (path[0] == '/') prefix = (path.size() > 1 && path[1] == '/' && (path.size() == 2 || path[2] != '/')) ? "//" : "/";
    std::vector<std::string> out;
    for (auto& part : split_parts(path)) {
        if (part == ".") continue;
        if (part == "..") {
            if (!out.empty() && out.back() != "..") {
                out.pop_back();
                continue;
            }
            if (!prefix.empty()) continue;  // nothing above the root
        }
        out.push_back(part);
    }
    std::string joined = prefix;
    for (std::size_t i = 0; i < out.size(); ++i) joined += (i ? "/" : "") + out[i];
    return joined.empty() ? "." : joined;
}

// Expects absolute, normalized file paths and returns the longest folder prefix they all share,
// always starting with "/". For example, "/d/a/x.csv" and "/d/b/y.csv" give "/d". An empty list
// throws.
std::string common_folder(const std::vector<std::string>& files) {
    if (files.empty()) throw Error("No files to load");
    std::vector<std::string> common = split_parts(parent_folder(files.front()));
    for (const auto& f : files) {
        const auto parts = split_parts(parent_folder(f));
        std::size_t n = 0;
        while (n < common.size() && n < parts.size() && common[n] == parts[n]) ++n;
        // resize only shrinks here, since n never exceeds common.size(), so the prefix can only
        // get shorter with each file.
        common.resize(n);
    }
    std::string root = "/";
    for (std::size_t i = 0; i < common.size(); ++i) root += (i ? "/" : "") + common[i];
    return root;
}

namespace {

// What reading one file gave, kept until its turn comes.
struct ReadOutcome {
    LoadedFile loaded;
    // Set only when reading and the optional prepare step both finished without throwing.
    bool good = false;
    std::string encoding, error;
    std::vector<std::string> diagnostics;  // replayed in order on the calling thread
};

// An explicit thread count wins. Otherwise the hardware count is clamped to 1..4, so a platform
// reporting 0 still gets one thread.
unsigned reading_threads(const LoadRequest& request) {
    if (request.threads > 0) return request.threads;
    return std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
}

}  // namespace

LoadResult load_sources_each(const LoadRequest& request, const LoadedFileSink& take, const LoadProgress& progress,
                             const Diagnostic& diagnostic) {
    LoadResult result;
    std::vector<std::string> candidates;
    if (!request.folder.empty()) {
        result.root = normalize_path(request.folder);
        // Walking from the normalized root makes every candidate relative to it, which is the form
        // join_path and the reports expect.
        walk(result.root, "", candidates);
    } else {
        std::vector<std::string> absolute;
        for (const auto& f : request.files) absolute.push_back(normalize_path(fs::absolute(f).string()));
        result.root = common_folder(absolute);
        // Cuts the root and its following slash off each absolute path. For example, root "/d"
        // with "/d/a/x.csv" gives skip 3 and "a/x.csv". Root "/" has no extra slash to cut, so
        // skip is 1.
        const std::size_t skip = result.root == "/" ? 1 : result.root.size() + 1;
        for (const auto& f : absolute) candidates.push_back(f.substr(skip));
    }
    std::vector<std::string> accepted;
    std::copy_if(candidates.begin(), candidates.end(), std::back_inserter(accepted),
                 [](const std::string& c) { return is_accepted_source(c); });
    // total counts only accepted files, so rejected candidates appear in neither the reports nor
    // the progress numbers.
    result.total = static_cast<int>(accepted.size());

    result.start = std::chrono::system_clock::now();
    // May run on a worker thread, so it writes only into its own ReadOutcome and reads shared data
    // that does not change during the run.
    const auto read = [&](std::size_t i) {
        ReadOutcome out;
        const std::string& relative = accepted[i];
        // Lines are buffered rather than passed straight through, so that deliver can later emit
        // them in file order. Nothing is kept when no diagnostic callback was given.
        const Diagnostic note = [&](const std::string& line) {
            if (diagnostic) out.diagnostics.push_back(line);
        };
        try {
            out.loaded = read_one(join_path(result.root, relative), relative, note, out.encoding);
            if (request.prepare) request.prepare(out.loaded);
            out.good = true;
        } catch (const std::exception& e) {
            out.error = e.what();
        } catch (...) {
            out.error = "an unknown failure while reading " + relative;
        }
        // A failed file is cleared of any partly read sheets or encoding, so nothing half-loaded
        // reaches the sink, and a closing line names it.
        if (!out.good) {
            out.loaded = {};
            out.encoding.clear();
            note(relative + " cannot be opened.");
        }
        return out;
    };
    const auto deliver = [&](std::size_t i, ReadOutcome&& out) {
        // diagnostic is called without a check because lines were buffered only when it was set.
        for (const std::string& line : out.diagnostics) diagnostic(line);
        // current is the 1-based position of the file among the accepted ones. For example, the
        // third file reports 3 of total.
        FileReport report{accepted[i], out.good, static_cast<int>(i + 1), result.total, out.encoding, result.root,
                          out.error};
        if (out.good) {
            take(std::move(out.loaded));
        } else {
            ++result.unreadable;
        }
        result.current = report.current;
        result.reports.push_back(report);
        // This is the value handed back to run_in_order: true when there is no progress callback,
        // otherwise whatever the callback returns.
        return !progress || progress(report);
    };
    run_in_order<ReadOutcome>(accepted.size(), reading_threads(request), read, deliver);
    result.end = std::chrono::system_clock::now();
    return result;
}

LoadResult load_sources(const LoadRequest& request, const LoadProgress& progress, const Diagnostic& diagnostic) {
    DatasetAll dataset;
    LoadResult result = load_sources_each(
        request, [&](LoadedFile&& file) { dataset.push_back(std::move(file)); }, progress, diagnostic);
    result.dataset_all = std::move(dataset);
    return result;
}

}  // namespace dodedir::vertical
