// dodedir vmerge PATH... --key TEXT [--upper U] [--lower L] [--sheets NAME,...]
//   [--level N] [--keep NAME,...] -o OUTPUT [--format xlsx|csv|csv-bom] [--threads N]
// The whole vertical merge: load, render, append, save.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dodedir/cli/commands.h"
#include "dodedir/cli/load_request.h"
#include "dodedir/cli/progress.h"
#include "dodedir/vertical/combine.h"
#include "dodedir/vertical/header_catalogue.h"
#include "dodedir/vertical/render.h"
#include "dodedir/vertical/save_output.h"
#include "dodedir/vertical/source_loading.h"

namespace dodedir::cli {
namespace {

// Prefix of the messages given to fail.
const char* const NAME = "vmerge";

// Options after parsing; a repeated option keeps its last value. No --sheets means every sheet,
// and no --level means the rendered tables' total level.
struct VmergeArgs {
    std::vector<std::string> paths;
    std::optional<std::string> key;
    std::size_t upper = 0, lower = 0;
    std::optional<std::vector<std::string>> sheets;
    std::optional<std::size_t> level;
    std::optional<std::vector<std::string>> keep;
    std::string output;
    std::string format;  // empty: from the output's extension
    unsigned threads = 0;  // files read at once; 0: one per processor, at most four
};

// Empty pieces are dropped, so "a,,b," gives {"a", "b"} and an empty text gives an empty list.
std::vector<std::string> split_commas(const std::string& s) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = s.find(',', start);
        std::string piece = s.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!piece.empty()) out.push_back(std::move(piece));
        if (comma == std::string::npos) return out;
        start = comma + 1;
    }
}

// The whole text must be read as a number, so "12x" stops after two characters and is refused. The
// leading '-' test is needed because std::stoull accepts "-1" and wraps it to a huge value. A
// number too large for unsigned long long throws and is refused too.
std::size_t parse_count(const std::string& option, const std::string& text) {
    std::size_t used = 0;
    unsigned long long v = 0;
    try {
        v = std::stoull(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || text.empty() || text[0] == '-') throw Error(option + " takes a whole number 0 or more, not \"" + text + "\"");
    return static_cast<std::size_t>(v);
}

VmergeArgs parse_args(const std::vector<std::string>& args) {
    VmergeArgs a;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Throws when the option is the last argument; otherwise advances i so the value is not
        // read again as a path.
        const auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw Error(arg + " needs a value");
            return args[++i];
        };
        if (arg == "--key") a.key = value();
        else if (arg == "--upper") a.upper = parse_count(arg, value());
        else if (arg == "--lower") a.lower = parse_count(arg, value());
        else if (arg == "--sheets") a.sheets = split_commas(value());
        else if (arg == "--level") a.level = parse_count(arg, value());
        else if (arg == "--keep") a.keep = split_commas(value());
        else if (arg == "-o" || arg == "--output") a.output = value();
        else if (arg == "--format") a.format = value();
        else if (arg == "--threads") a.threads = static_cast<unsigned>(std::min<std::size_t>(parse_count(arg, value()), 64));
        else if (arg.size() > 1 && arg[0] == '-') throw Error("unknown option " + arg);
        else a.paths.push_back(arg);
    }
    // Checked after the loop, so arguments may come in any order. A missing --level is allowed,
    // but an explicit 0 is not.
    if (!a.key || a.key->empty()) throw Error("--key TEXT is required");
    if (a.output.empty()) throw Error("-o OUTPUT is required");
    if (a.level && *a.level == 0) throw Error("--level takes a number from 1 up");
    return a;
}

// The save option of --format, or of the output's extension when none is given.
std::string save_option(const VmergeArgs& a) {
    if (a.format == "xlsx") return vertical::SAVE_XLSX;
    if (a.format == "csv") return vertical::SAVE_CSV;
    if (a.format == "csv-bom") return vertical::SAVE_CSV_BOM;
    if (!a.format.empty()) throw Error("--format takes xlsx, csv or csv-bom, not \"" + a.format + "\"");
    // Without --format, only a case-insensitive ".csv" ending chooses CSV. "OUT.CSV" gives CSV,
    // while "out.txt" or a name without an extension gives xlsx.
    const std::string csv = ".csv";
    std::string tail = a.output.size() >= csv.size() ? a.output.substr(a.output.size() - csv.size()) : "";
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == csv ? vertical::SAVE_CSV : vertical::SAVE_XLSX;
}

// Checks the names of --keep against the header lists; every other name is left out.
void check_names(vertical::HeaderMap& shared, vertical::HeaderMap& other, const std::optional<std::vector<std::string>>& keep,
                 std::size_t level) {
    // Without --keep, every header in both lists is flagged, so every column goes into the output.
    if (!keep) {
        for (auto& [name, flag] : shared) flag = true;
        for (auto& [name, flag] : other) flag = true;
        return;
    }
    // Each name is looked up in shared and then in other. A name in neither list throws an Error
    // that names the level.
    for (const std::string& name : *keep) {
        auto it = shared.find(name);
        if (it == shared.end()) it = other.find(name);
        if (it == other.end())
            throw Error("no column is named \"" + name + "\" at level " + std::to_string(level) +
                        " (the names are the last " + std::to_string(level) + " header levels)");
        it->second = true;
    }
}

// Processor time of the calling thread.
double thread_seconds() {
    // CLOCK_THREAD_CPUTIME_ID counts only this thread's processor time, so waiting and work on
    // other threads are not included.
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// Returns the seconds since mark and moves mark to now, so successive calls give the time of each
// stage in turn.
double seconds_since(std::chrono::steady_clock::time_point& mark) {
    const auto now = std::chrono::steady_clock::now();
    const double s = std::chrono::duration<double>(now - mark).count();
    mark = now;
    return s;
}

}  // namespace

// Parses and checks everything first, then loads each file while cutting its sheets into tables.
// It then renders, plans the combined columns and saves. Timings and counts go to standard error,
// and the save result goes to standard output.
int vmerge_command(const std::vector<std::string>& raw) {
    VmergeArgs args;
    vertical::LoadRequest load_request;
    std::string option;
    // Every argument, path and format error is reported through fail before any file is read.
    try {
        args = parse_args(raw);
        load_request = load_request_from_paths(args.paths);
        load_request.threads = args.threads;
        option = save_option(args);
    } catch (const Error& e) {
        return fail(NAME, e.what());
    }
    // Start of the first timed stage, the load.
    auto mark = std::chrono::steady_clock::now();

    vertical::RenderRequest request;
    if (args.sheets)
        request.sheets.insert(args.sheets->begin(), args.sheets->end());
    else
        request.every_sheet = true;
    request.key = *args.key;
    request.upper = args.upper;
    request.lower = args.lower;
    request.hand_back_trimmed = false;
    request.pack_bodies = true;  // the output is streamed, so the tables may stay packed
    vertical::RenderBuilder builder(request);

    // Each file is cut into tables on the thread that read it, and let go of
    // there; the cuts join the render in reading order on this thread. The
    // packed tables hold all the merge needs.
    using SheetCuts = std::vector<std::pair<std::string, vertical::SheetCut>>;  // sheet name, cut
    // cuts is written by prepare on the reading threads and read by the per-file callback on this
    // thread, so every access holds cuts_mutex.
    std::mutex cuts_mutex;
    std::unordered_map<std::string, SheetCuts> cuts;
    // Atomic because prepare runs on several threads at once.
    std::atomic<std::int64_t> cut_ns{0};
    load_request.prepare = [&](vertical::LoadedFile& file) {
        const double begin = thread_seconds();
        SheetCuts file_cuts;
        for (vertical::LoadedSheet& sheet : file.sheets) {
            if (builder.takes_part(file.file, sheet.name))
                file_cuts.emplace_back(sheet.name, builder.cut_sheet(sheet.frame));
            // Every frame is emptied, whether it was cut or not, so the loaded file keeps no table
            // data once prepared.
            sheet.frame = Frame();
        }
        cut_ns += static_cast<std::int64_t>((thread_seconds() - begin) * 1e9);
        const std::lock_guard lock(cuts_mutex);
        cuts[file.file] = std::move(file_cuts);
    };
    double t_render = 0;
    vertical::LoadResult loaded;
    try {
        Progress bar;
        loaded = vertical::load_sources_each(
            load_request,
            [&](vertical::LoadedFile&& file) {
                const double begin = thread_seconds();
                SheetCuts file_cuts;
                {
                    const std::lock_guard lock(cuts_mutex);
                    // extract removes the entry, so the map only holds files not yet handed on. A
                    // file with no entry adds no cuts but still begins a file in the builder.
                    if (auto node = cuts.extract(file.file)) file_cuts = std::move(node.mapped());
                }
                builder.begin_file(file.file);
                for (auto& [name, cut] : file_cuts) builder.add_cut(name, std::move(cut));
                // Only this thread's processor time for adding cuts; it is taken off the load time
                // below.
                t_render += thread_seconds() - begin;
            },
            [&](const vertical::FileReport& r) {
                bar.step(r.current, r.total, r.file);
                return true;
            });
    } catch (const std::exception& e) {
        return fail(NAME, e.what());
    }
    // The progress bar ended with the try block, so these lines start on a line of their own.
    for (const auto& r : loaded.reports)
        if (!r.file_good) std::cerr << "dodedir vmerge: skipped " << r.file << ": " << r.error << '\n';
    // The load is the wall time of reading less what this thread spent adding
    // the cuts; the render is counted in processor time on every thread, as
    // most of it runs on the reading threads.
    const double t_load = std::max(0.0, seconds_since(mark) - t_render);
    // For example, 10 s of reading wall time with 1 s spent adding cuts counts as a 9 s load. The
    // cutting time from every thread is then added to the render.
    t_render += static_cast<double>(cut_ns.load()) * 1e-9;
    vertical::RenderResult rendered = builder.finish();
    // finish is timed as wall time and added to the render as well.
    t_render += seconds_since(mark);

    std::cerr << "files " << rendered.files << ", sheets " << rendered.sheets << ", tables " << rendered.tables
              << ", sheets missing the keyword " << rendered.sheets_missing_keyword.size() << '\n';
    for (const auto& [file, sheet] : rendered.sheets_missing_keyword)
        std::cerr << "  missing the keyword: " << file << " | " << sheet << '\n';
    // An empty mask means that no selected sheet produced a table.
    if (rendered.df_mask.rows() == 0)
        return fail(NAME, "no table to merge: no selected sheet holds the keyword \"" + *args.key + "\"");

    // The output is gathered row by row as it is written, never held whole.
    const std::size_t level = args.level.value_or(rendered.total_level);
    vertical::CombinePlan output;
    try {
        // Header listing, the --keep check and the plan are timed together as the append stage.
        auto [shared, other] = vertical::generate_header_list(rendered.df_mask, level);
        check_names(shared, other, args.keep, level);
        output = vertical::plan_combine(rendered.dataset_new, rendered.df_mask, shared, other, level);
    } catch (const Error& e) {
        return fail(NAME, e.what());
    }
    const double t_append = seconds_since(mark);

    std::string saved;
    try {
        // Its returned text is the only thing written to standard output; every report above goes
        // to standard error.
        saved = vertical::save_output(output, args.output, option);
    } catch (const Error& e) {
        return fail(NAME, e.what());
    }
    const double t_save = seconds_since(mark);
    std::cerr << "rows " << output.rows() << ", columns " << output.columns().size() << '\n';
    // snprintf cuts the line to fit the 160-byte buffer rather than writing past it.
    char timing[160];
    std::snprintf(timing, sizeof timing, "time: load %.3f s, render %.3f s, append %.3f s, save %.3f s\n", t_load,
                  t_render, t_append, t_save);
    std::cerr << timing;
    std::cout << saved << '\n';
    return 0;
}

}  // namespace dodedir::cli
