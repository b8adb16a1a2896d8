// Times loading and detection of the benchmark workbooks, the best of a few
// runs each, and the time ratio for ten times the cells. Times are processor
// seconds of this (single-threaded) process, so that other work on a shared
// machine does not blur the ratios; the wall time is printed beside them.
//   detect_bench CORPUS_DIR [RUNS]
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "dodedir/horizontal/detection/pipeline.h"
#include "dodedir/horizontal/detection/sheet_loader.h"

using namespace dodedir::detection;
using Clock = std::chrono::steady_clock;

namespace {

double cpu_seconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

struct Timing {
    double load = 1e9, detect = 1e9, wall = 1e9;
    long long cells = 0;
    std::size_t tables = 0;
    double total() const { return load + detect; }
};

Timing measure(const std::string& path, int runs) {
    Timing best;
    for (int k = 0; k < runs; ++k) {
        const auto w0 = Clock::now();
        const double t0 = cpu_seconds();
        const SheetData sheet = load_sheet(path);
        const double t1 = cpu_seconds();
        const std::vector<ProcessingResult> results = process_sheet_with_segments(sheet, path);
        const double t2 = cpu_seconds();
        best.wall = std::min(best.wall, std::chrono::duration<double>(Clock::now() - w0).count());
        best.load = std::min(best.load, t1 - t0);
        best.detect = std::min(best.detect, t2 - t1);
        best.cells = static_cast<long long>(sheet.rows) * sheet.cols;
        best.tables = results.size();
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: detect_bench CORPUS_DIR [RUNS]\n");
        return 1;
    }
    const std::filesystem::path dir(argv[1]);
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    std::printf("%-24s %10s %8s %10s %10s %10s %10s\n", "workbook", "cells", "tables", "load_cpu", "detect_cpu",
                "total_cpu", "wall_s");
    std::vector<Timing> sizes;
    for (const char* name : {"statement_1000.xlsx", "statement_10000.xlsx", "statement_100000.xlsx", "stacked_50.xlsx"}) {
        const Timing t = measure((dir / name).string(), runs);
        std::printf("%-24s %10lld %8zu %10.4f %10.4f %10.4f %10.4f\n", name, t.cells, t.tables, t.load, t.detect,
                    t.total(), t.wall);
        sizes.push_back(t);
    }
    for (std::size_t k = 0; k + 2 < sizes.size() && k < 2; ++k)
        std::printf("ratio for 10x cells (%s): load+detect %.2fx, detect alone %.2fx\n",
                    k == 0 ? "1,000 -> 10,000 rows" : "10,000 -> 100,000 rows", sizes[k + 1].total() / sizes[k].total(),
                    sizes[k + 1].detect / sizes[k].detect);
    return 0;
}
