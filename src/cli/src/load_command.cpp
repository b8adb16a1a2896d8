// dodedir load PATH... [--json]: source loading as the program does it, one
// folder (folder mode) or several files (file-list mode).
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "dodedir/cli/commands.h"
#include "dodedir/cli/json_text.h"
#include "dodedir/cli/load_request.h"
#include "dodedir/cli/progress.h"
#include "dodedir/vertical/source_loading.h"

namespace dodedir::cli {
namespace {

namespace fs = std::filesystem;
// Prefix of the messages given to fail.
const char* const NAME = "load";

// Writes to standard output in large pieces.
class Output {
public:
    // Writes out whatever is left, so the closing brackets of the JSON reach standard output.
    ~Output() { flush(); }
    std::string& buffer() { return buf_; }
    void maybe_flush() {
        // Flushes only above 1 MiB (1 << 20 = 1,048,576 bytes), which keeps the writes large.
        if (buf_.size() > (1u << 20)) flush();
    }
    void flush() {
        std::fwrite(buf_.data(), 1, buf_.size(), stdout);
        std::fflush(stdout);
        buf_.clear();
    }

private:
    std::string buf_;
};

// For example "3/10 a.csv ok utf-8", or "3/10 b.xlsx failed" followed by the error. An empty
// encoding is left off.
std::string report_line(const vertical::FileReport& r) {
    std::string line = std::to_string(r.current) + "/" + std::to_string(r.total) + " " + r.file;
    if (r.file_good) {
        line += " ok";
        if (!r.encoding.empty()) line += " " + r.encoding;
    } else {
        line += " failed " + r.error;
    }
    return line;
}

void write_json(const vertical::LoadResult& result, Output& out) {
    std::string& s = out.buffer();
    s += "{\"root\": ";
    append_json_string(s, result.root);
    s += ", \"files\": [";
    // Counts the good reports so far. dataset_all has entries only for files that loaded, so a
    // failed report must not take one; at throws std::out_of_range if there are fewer entries.
    std::size_t loaded = 0;
    for (std::size_t i = 0; i < result.reports.size(); ++i) {
        const auto& rep = result.reports[i];
        if (i) s += ", ";
        s += "{\"file\": ";
        append_json_string(s, rep.file);
        if (!rep.file_good) {
            s += ", \"ok\": false, \"error\": ";
            append_json_string(s, rep.error);
            s += '}';
            continue;
        }
        s += ", \"ok\": true, \"encoding\": ";
        append_json_string(s, rep.encoding);
        s += ", \"sheets\": [";
        const vertical::LoadedFile& file = result.dataset_all.at(loaded++);
        for (std::size_t k = 0; k < file.sheets.size(); ++k) {
            const auto& sheet = file.sheets[k];
            if (k) s += ", ";
            s += "{\"name\": ";
            append_json_string(s, sheet.name);
            s += ", \"rows\": [";
            // Each sheet is written as its rows of cells; the frame's row and column labels are
            // not written.
            const Frame& f = sheet.frame;
            for (std::size_t r = 0; r < f.rows(); ++r) {
                s += r ? ", [" : "[";
                for (std::size_t c = 0; c < f.cols(); ++c) {
                    if (c) s += ", ";
                    append_json_cell(s, f.at(r, c));
                }
                s += ']';
                // Checked after each row, so the buffer stays near the threshold even on large
                // sheets.
                out.maybe_flush();
            }
            s += "]}";
        }
        s += "]}";
    }
    s += "]}\n";
}

}  // namespace

int load_command(const std::vector<std::string>& args) {
    bool json = false;
    std::vector<std::string> paths;
    // --json may come anywhere, and a lone "-" counts as a path.
    for (const auto& a : args) {
        if (a == "--json") json = true;
        else if (a.size() > 1 && a[0] == '-') return fail(NAME, "unknown option " + a);
        else paths.push_back(a);
    }
    vertical::LoadRequest request;
    try {
        request = load_request_from_paths(paths);
    } catch (const Error& e) {
        return fail(NAME, e.what());
    }

    Output out;
    std::optional<Progress> bar;
    // The bar is drawn only for JSON output, which fills standard output. Without JSON, each
    // report line goes to standard output and is flushed at once.
    if (json) bar.emplace();
    auto progress = [&](const vertical::FileReport& r) {
        if (json) {
            bar->step(r.current, r.total, r.file);
        } else {
            out.buffer() += report_line(r) + "\n";
            out.flush();
        }
        return true;
    };
    const vertical::LoadResult result = vertical::load_sources(request, progress);
    // Destroying the bar ends its line on standard error before the JSON is written.
    bar.reset();
    if (json) write_json(result, out);
    // Returns 0 even when some files failed; the failures are in the report lines or in the JSON.
    return 0;
}

}  // namespace dodedir::cli
