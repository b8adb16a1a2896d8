// xlsx_load_bench PATH... : reads every .xlsx/.xlsm under the paths twice, once
// only inflating the parts the reader parses (the floor) and once with the real
// reader, and prints both times, their ratio, the cell count and the peak memory.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "dodedir/core/error.h"
#include "dodedir/io/workbook.h"
#include "xlsx/package.h"
#include "xlsx/zip_archive.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

std::vector<std::string> collect(int argc, char** argv) {
    std::vector<std::string> files;
    auto wanted = [](const fs::path& p) {
        auto ext = p.extension().string();
        return ext == ".xlsx" || ext == ".xlsm";
    };
    for (int i = 1; i < argc; ++i) {
        fs::path p(argv[i]);
        if (fs::is_directory(p)) {
            for (const auto& e : fs::recursive_directory_iterator(p))
                if (e.is_regular_file() && wanted(e.path())) files.push_back(e.path().string());
        } else {
            files.push_back(p.string());
        }
    }
    return files;
}

// Opens the package and inflates only the shared strings part, when there is one, and each sheet
// part, summing the chunk sizes the callback receives; the total becomes the "xml MB" figure.
std::uint64_t inflate_parts(const std::string& path) {
    using namespace dodedir::io::xlsx;
    ZipArchive zip(path);
    PackageInfo info = read_package_info(zip);
    std::uint64_t bytes = 0;
    auto count = [&](const char*, std::size_t n) {
        bytes += n;
        return true;
    };
    if (!info.shared_strings_part.empty()) zip.read(info.shared_strings_part, count);
    for (const auto& s : info.sheets) zip.read(s.part, count);
    return bytes;
}

double seconds_since(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

}  // namespace

int main(int argc, char** argv) {
    auto files = collect(argc, argv);
    if (files.empty()) {
        std::fprintf(stderr, "usage: xlsx_load_bench FILE_OR_FOLDER...\n");
        return 1;
    }
    // Both passes run over every file before anything is printed; a dodedir::Error from either
    // pass prints its message and exits with status 1.
    try {
        auto t0 = Clock::now();
        std::uint64_t bytes = 0;
        for (const auto& f : files) bytes += inflate_parts(f);
        double floor_s = seconds_since(t0);

        t0 = Clock::now();
        std::uint64_t cells = 0;
        for (const auto& f : files)
            for (const auto& sheet : dodedir::io::read_workbook(f)) cells += sheet.frame.rows() * sheet.frame.cols();
        double read_s = seconds_since(t0);

        // This is the peak resident size of the whole process over both passes; ru_maxrss is taken
        // as kilobytes, so dividing by 1024 gives megabytes.
        rusage ru{};
        getrusage(RUSAGE_SELF, &ru);
        std::printf("files %zu  xml %.1f MB  cells %llu\n", files.size(), bytes / 1e6,
                    static_cast<unsigned long long>(cells));
        // The ratio divides the reader's time by the inflate-only floor, e.g. 2.0 s against 0.5 s
        // prints 4.00.
        std::printf("inflate only %.3f s  read %.3f s  ratio %.2f  peak memory %.0f MB\n", floor_s, read_s,
                    read_s / floor_s, ru.ru_maxrss / 1024.0);
    } catch (const dodedir::Error& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
