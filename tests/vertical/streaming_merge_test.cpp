// The pieces that let a merge stream: packed table bodies, work on several
// threads taken in order, and loading that hands each file over as it comes.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "../../src/vertical/src/ordered_work.h"
#include "../support/temp_folder.h"
#include "dodedir/core/error.h"
#include "dodedir/vertical/combine.h"
#include "dodedir/vertical/packed_rows.h"
#include "dodedir/vertical/render.h"
#include "dodedir/vertical/source_loading.h"
#include "sheet_fixture.h"

using namespace dodedir;
using namespace dodedir::vertical;
using dodedir::testing::TempFolder;
using dodedir::vertical::testing::make_sheet;

namespace {

// Same type and same bits (so NaN and -0.0 count as kept).
bool same_cell(const CellValue& a, const CellValue& b) {
    // A type mismatch ends the comparison before either value is read.
    if (a.type() != b.type()) return false;
    // Reals compare by sign bit first, so -0.0 and 0.0 differ even though == calls them equal. Two
    // NaNs match here even though == never holds between them.
    if (a.is_real()) return std::signbit(a.as_real()) == std::signbit(b.as_real()) &&
                            (a.as_real() == b.as_real() || (std::isnan(a.as_real()) && std::isnan(b.as_real())));
    // Every other type falls back on CellValue's own equality.
    return a == b;
}

// ASSERT returns from this helper on a shape mismatch, so the cell loop never reads past a smaller
// frame.
void expect_same_frames(const Frame& a, const Frame& b) {
    ASSERT_EQ(a.columns(), b.columns());
    ASSERT_EQ(a.index(), b.index());
    // Each differing cell is reported with its position and both values as text, and the loop goes
    // on, so every mismatch in a frame shows up.
    for (std::size_t r = 0; r < a.rows(); ++r)
        for (std::size_t c = 0; c < a.cols(); ++c)
            EXPECT_TRUE(same_cell(a.at(r, c), b.at(r, c))) << "row " << r << ", column " << c << ": "
                                                           << to_text(a.at(r, c)) << " vs " << to_text(b.at(r, c));
}

}  // namespace

TEST(PackedRows, EveryKindOfCellComesBackUnchanged) {
    // Seventy thousand characters is more than 65535, so this text's length does not fit in 16
    // bits.
    const std::string long_text(70000, 'x');
    // The list covers several edge values: empty, padded, long and multi-byte UTF-8 text, the
    // integer extremes, -0.0, NaN, negative infinity, both booleans, and datetime, date and time
    // values.
    const std::vector<CellValue> kinds = {
        CellValue::missing(),
        CellValue::text(""),
        CellValue::text("  Oslo | Lyon  "),
        CellValue::text(long_text),
        CellValue::text("\xe4\xb8\xad\xe6\x96\x87"),
        CellValue::integer(0),
        CellValue::integer(-1),
        CellValue::integer(std::numeric_limits<std::int64_t>::min()),
        CellValue::integer(std::numeric_limits<std::int64_t>::max()),
        CellValue::real(-0.0),
        CellValue::real(0.1),
        CellValue::real(std::numeric_limits<double>::quiet_NaN()),
        CellValue::real(-std::numeric_limits<double>::infinity()),
        CellValue::boolean(true),
        CellValue::boolean(false),
        CellValue::datetime(CivilDateTime{1899, 12, 31, 23, 59, 59, 999999}),
        CellValue::datetime(CivilDateTime{2024, 2, 29, 12, 0, 0, 0}),
        CellValue::date(1, 1, 1),
        CellValue::time(23, 59, 59, 5),
    };
    // Every kind in every column position, and labels of every size and sign.
    const std::size_t width = 4;
    std::vector<Label> columns, index;
    for (std::size_t c = 0; c < width; ++c) columns.emplace_back("c" + std::to_string(c));
    // The labels mix zero, small positive and negative values, 127 and 128, 2^20 and the int64
    // maximum.
    const std::vector<std::int64_t> labels = {0, 5, -3, 127, 128, 1 << 20, std::numeric_limits<std::int64_t>::max()};
    std::vector<CellValue> cells;
    // With 19 kinds and width 4, cell (r, c) holds kinds[(r + c) % 19]. Row 17, for example, gets
    // kinds 17, 18, 0 and 1, so over the 19 rows every kind lands in every column.
    for (std::size_t r = 0; r < kinds.size(); ++r) {
        // Labels cycle every 7 rows, so row 7 gets label 0 again and the index holds repeated
        // labels.
        index.emplace_back(labels[r % labels.size()]);
        for (std::size_t c = 0; c < width; ++c) cells.push_back(kinds[(r + c) % kinds.size()]);
    }
    // The cells were pushed row by row, width at a time, matching how frame.at(r, c) is read
    // later.
    const Frame frame(columns, index, cells);

    // unpack takes the column labels back as an argument, and cols() reports only the width.
    PackedRows packed(frame);
    EXPECT_EQ(packed.rows(), frame.rows());
    EXPECT_EQ(packed.cols(), width);
    PackedRows moved = std::move(packed);  // texts must survive the move
    expect_same_frames(moved.unpack(columns), frame);

    std::size_t r = 0;
    // for_each_row yields each row's label as int64 and a pointer to width cells. r tracks the
    // position, so rows out of order would fail the comparisons.
    moved.for_each_row([&](std::int64_t label, const CellValue* row) {
        EXPECT_EQ(Label(label), frame.index()[r]);
        for (std::size_t c = 0; c < width; ++c) EXPECT_TRUE(same_cell(row[c], frame.at(r, c))) << r << "," << c;
        ++r;
    });
    // Ending at frame.rows() shows no row was skipped or repeated.
    EXPECT_EQ(r, frame.rows());
    // A frame with columns but no rows packs to zero rows.
    EXPECT_EQ(PackedRows(Frame(columns, {})).rows(), 0u);
}

TEST(RunInOrder, ResultsArriveInOrderWhateverTheThreadsAndTimings) {
    for (unsigned threads : {1u, 2u, 3u, 8u}) {
        // Seeding with the thread count makes every run's delays repeatable. Each of the 25 jobs
        // sleeps up to 3 ms, so jobs finish out of order.
        std::mt19937 rng(threads);
        std::vector<int> delays(25);
        for (int& d : delays) d = static_cast<int>(rng() % 3000);
        std::atomic<int> running{0}, most{0};
        std::vector<std::size_t> seen;
        // work(i) produces a result and take(i, result) receives it. The check below expects take
        // to see indices 0 to 24 in order whatever the timings; returning true from take lets the
        // run continue.
        run_in_order<std::size_t>(
            delays.size(), threads,
            [&](std::size_t i) {
                // running counts jobs inside work and most keeps the highest count seen, which is
                // later held to at most the thread count.
                most = std::max(most.load(), ++running);
                std::this_thread::sleep_for(std::chrono::microseconds(delays[i]));
                --running;
                return i * 10;
            },
            [&](std::size_t i, std::size_t result) {
                // Each result must be paired with its own index, for example job 7 with 70.
                EXPECT_EQ(result, i * 10);
                seen.push_back(i);
                return true;
            });
        std::vector<std::size_t> expected(delays.size());
        for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = i;
        EXPECT_EQ(seen, expected) << threads << " threads";
        EXPECT_LE(most.load(), static_cast<int>(threads)) << threads << " threads";
    }
}

TEST(RunInOrder, StopsWhenTakeSaysSoAndPassesItsFailureOn) {
    for (unsigned threads : {1u, 3u}) {
        std::atomic<int> started{0};
        std::vector<std::size_t> seen;
        run_in_order<int>(
            100, threads,
            [&](std::size_t) {
                ++started;
                return 0;
            },
            [&](std::size_t i, int) {
                seen.push_back(i);
                // take returns true for indices 0 to 3 and false for 4, so exactly five results
                // are taken.
                return i < 4;
            });
        // Five taken results plus the window give the bound on started jobs. With 3 threads, at
        // most 9 of the 100 jobs may have started.
        EXPECT_EQ(seen.size(), 5u);
        // No job starts more than the window ahead of the last one taken.
        EXPECT_LE(started.load(), 5 + static_cast<int>(threads) + 1);

        // An exception thrown by take at index 7 of 50 must reach the caller as a
        // std::runtime_error.
        EXPECT_THROW(run_in_order<int>(
                         50, threads, [](std::size_t) { return 1; },
                         [](std::size_t i, int) -> bool {
                             if (i == 7) throw std::runtime_error("take failed");
                             return true;
                         }),
                     std::runtime_error);
    }
}

TEST(LoadSourcesEach, HandsFilesOverInReadingOrderWithTheSameReportsOnAnyNumberOfThreads) {
    TempFolder dir;
    for (int i = 0; i < 12; ++i) {
        std::string rows;
        // File i gets i*40+1 lines from r = 0 to i*40 (f2.csv has 81), so files take different
        // times to read.
        for (int r = 0; r <= i * 40; ++r) rows += std::to_string(i) + "," + std::to_string(r) + "\n";
        dir.write("f" + std::to_string(i) + ".csv", rows);
    }
    // The .xlsx name with plain text inside is the one unreadable file. The subfolder file checks
    // that the search goes below the top folder.
    dir.write("broken.xlsx", "not a workbook");
    dir.write("sub/g.csv", "x\n");

    // Run gathers everything one load produces, so loads with different thread counts can be
    // compared field by field.
    struct Run {
        LoadResult result;
        std::vector<std::string> taken, diagnostics;
        std::vector<std::size_t> heights;
    };
    const auto run = [&](unsigned threads) {
        Run out;
        LoadRequest request{dir.path().string(), {}, threads};
        // The callbacks are, in order: the hand-over for each loaded file, the progress report
        // whose true return lets loading go on, and the diagnostic lines.
        out.result = load_sources_each(
            request,
            [&](LoadedFile&& f) {
                out.taken.push_back(f.file);
                out.heights.push_back(f.sheets.at(0).frame.rows());
            },
            [&](const FileReport& rep) {
                // A file is handed over before its report.
                if (rep.file_good) {
                    // Only good files are handed over, so only their reports are matched against
                    // the last name taken.
                    EXPECT_EQ(out.taken.back(), rep.file);
                }
                return true;
            },
            [&](const std::string& line) { out.diagnostics.push_back(line); });
        return out;
    };
    const Run one = run(1);
    // The total of 14 is the 12 CSVs plus the broken workbook and sub/g.csv. Thirteen taken is 14
    // minus the one unreadable file.
    ASSERT_EQ(one.result.total, 14);
    EXPECT_EQ(one.result.unreadable, 1);
    // dataset_all is expected to stay empty, because files reach the caller only through the
    // hand-over.
    EXPECT_TRUE(one.result.dataset_all.empty());
    EXPECT_EQ(one.taken.size(), 13u);
    EXPECT_EQ(one.taken.back(), "sub/g.csv");
    for (unsigned threads : {2u, 4u}) {
        const Run many = run(threads);
        // For every thread count, the hand-over order, the row counts, the diagnostics and each
        // report field must equal the one-thread run.
        EXPECT_EQ(many.taken, one.taken);
        EXPECT_EQ(many.heights, one.heights);
        EXPECT_EQ(many.diagnostics, one.diagnostics);
        ASSERT_EQ(many.result.reports.size(), one.result.reports.size());
        for (std::size_t i = 0; i < one.result.reports.size(); ++i) {
            const FileReport &a = one.result.reports[i], &b = many.result.reports[i];
            EXPECT_EQ(std::tie(a.file, a.file_good, a.current, a.total, a.encoding, a.error),
                      std::tie(b.file, b.file_good, b.current, b.total, b.encoding, b.error));
        }
    }
    // The stop of the progress callback holds with readers ahead of it.
    LoadRequest request{dir.path().string(), {}, 4};
    int handed = 0;
    const LoadResult stopped = load_sources_each(
        request, [&](LoadedFile&&) { ++handed; }, [](const FileReport& rep) { return rep.current < 3; });
    EXPECT_EQ(stopped.current, 3);
    EXPECT_EQ(stopped.reports.size(), 3u);
    // handed is only bounded above, because an unreadable file among the first three reports
    // without a hand-over.
    EXPECT_LE(handed, 3);
}

TEST(PackedRender, GivesTheSameOutputAsTheFramesItPacks) {
    using dodedir::vertical::testing::Cell;
    const Frame sheet = make_sheet({
        {"Report"},
        {"Region", "", "Sales", ""},
        {"Date", "City", "Q1", "Q2"},
        {"2023", " Oslo ", 12, 0.5},
        {"2024", "Lyon", Cell::na(), -1.25},
        {""},
        {"Region", "", "Sales", ""},
        {"Date", "City", "Q1", "Q3"},
        {"2025", "Graz", 7, 3.0},
    });
    // With upper = 1, each table starts one row above its "Date" row. The sheet holds two tables
    // whose heads differ (Q2 against Q3), and it is added for two files, giving four tables.
    RenderRequest request;
    request.every_sheet = true;
    request.key = "Date";
    request.upper = 1;
    request.hand_back_trimmed = false;
    // The same two files and sheet go through a builder with packing on or off, so the two results
    // differ only in how bodies are held.
    const auto render = [&](bool pack) {
        request.pack_bodies = pack;
        RenderBuilder builder(request);
        for (const char* file : {"a.xlsx", "b.xlsx"}) {
            builder.begin_file(file);
            EXPECT_TRUE(builder.takes_part(file, "Any sheet name"));
            builder.add_sheet("Data", sheet);
        }
        return builder.finish();
    };
    const RenderResult plain = render(false), packed = render(true);
    ASSERT_EQ(packed.tables, 4u);
    for (const FileTables& f : packed.dataset_new)
        for (const SheetTables& s : f.sheets)
            for (const TableBody& t : s.tables) {
                // A packed table leaves its body frame empty and reports its row count through
                // rows().
                EXPECT_TRUE(t.is_packed);
                EXPECT_EQ(t.body.rows(), 0u);
                EXPECT_GT(t.rows(), 0u);
            }
    expect_same_frames(packed.df_mask, plain.df_mask);
    const Frame from_plain = combine_tables(plain.dataset_new, plain.df_mask, plain.shared_head, plain.other_head, 2);
    const Frame from_packed =
        combine_tables(packed.dataset_new, packed.df_mask, packed.shared_head, packed.other_head, 2);
    // Six rows comes from 2 files times (2 body rows in the first table plus 1 in the second).
    ASSERT_EQ(from_packed.rows(), 6u);
    expect_same_frames(from_packed, from_plain);

    // The streamed rows match the built output too.
    const CombinePlan plan =
        plan_combine(packed.dataset_new, packed.df_mask, packed.shared_head, packed.other_head, 2);
    std::size_t r = 0;
    // for_each_row streams combined rows from the plan without building a frame. Each row pointer
    // holds columns().size() cells, checked against the built output row by row.
    plan.for_each_row([&](const CellValue* row) {
        for (std::size_t c = 0; c < plan.columns().size(); ++c)
            EXPECT_TRUE(same_cell(row[c], from_plain.at(r, c))) << r << "," << c;
        ++r;
    });
    EXPECT_EQ(r, from_plain.rows());
}

TEST(LoadSourcesEach, PrepareRunsBeforeTheHandOverAndItsFailureCountsAsUnreadable) {
    TempFolder dir;
    for (const char* name : {"a.csv", "b.csv", "c.csv", "d.csv"}) dir.write(name, std::string(name) + "\n");
    for (unsigned threads : {1u, 3u}) {
        LoadRequest request{dir.path().string(), {}, threads};
        // prepare runs on each loaded file. An Error it throws marks that file unreadable, with
        // the message as the report's error and an empty encoding.
        request.prepare = [](LoadedFile& f) {
            if (f.file == "c.csv") throw Error("cannot cut c.csv");
            f.sheets.at(0).name = "prepared " + f.file;
            // Emptying the frame here makes the zero-row check at hand-over show that prepare ran
            // first.
            f.sheets.at(0).frame = Frame();
        };
        std::vector<std::string> names;
        const LoadResult r = load_sources_each(request, [&](LoadedFile&& f) {
            EXPECT_EQ(f.sheets.at(0).frame.rows(), 0u);
            names.push_back(f.sheets.at(0).name);
        });
        // Sorting makes the check independent of hand-over order.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{"prepared a.csv", "prepared b.csv", "prepared d.csv"}));
        EXPECT_EQ(r.unreadable, 1);
        for (const FileReport& rep : r.reports)
            if (rep.file == "c.csv") {
                EXPECT_FALSE(rep.file_good);
                EXPECT_EQ(rep.error, "cannot cut c.csv");
                EXPECT_EQ(rep.encoding, "");
            }
    }
}
