// Source loading: which files are taken, in which order, under which names,
// and how unreadable files and odd folders are handled.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/temp_folder.h"
#include "dodedir/core/error.h"
#include "dodedir/io/xlsx_writer.h"
#include "dodedir/vertical/source_loading.h"

using namespace dodedir;
using namespace dodedir::vertical;
using dodedir::testing::TempFolder;
namespace fs = std::filesystem;

namespace {

// Report file names in the order the files were read.
std::vector<std::string> files_of(const LoadResult& r) {
    std::vector<std::string> out;
    for (const auto& rep : r.reports) out.push_back(rep.file);
    return out;
}

// Gives the index of s in v; a missing name fails the test and returns v.size().
std::size_t position(const std::vector<std::string>& v, const std::string& s) {
    auto it = std::find(v.begin(), v.end(), s);
    EXPECT_NE(it, v.end()) << s << " not loaded";
    return static_cast<std::size_t>(it - v.begin());
}

// Each sheet gets its own name in A1, so reading back shows which sheet landed where.
void write_workbook(const std::string& path, const std::vector<std::string>& sheets) {
    io::XlsxWriter w(path);
    for (const auto& name : sheets) w.add_sheet(name).write_text(0, 0, name);
    w.save();
}

}  // namespace

// Suffixes are matched in any case. xlsm and xlsb are taken even without a dot, while xlsx and csv
// need one. Only a leading ~$ or ._ marks a skipped name, so x~$.xlsx is kept.
TEST(SourceRules, SuffixesAndSkippedNames) {
    struct Case {
        const char* name;
        bool accepted;
        bool skipped;
    };
    const std::vector<Case> cases = {
        {"report.xlsx", true, false},  {"report.XLSX", true, false}, {"REPORT.CSV", true, false},
        {"old.xls", true, false},      {"macro.xlsm", true, false},  {"bin.XLSB", true, false},
        {"noxlsm", true, false},       {"noxlsb", true, false},      {"noxlsx", false, false},
        {"nocsv", false, false},       {"notes.txt", false, false},  {"a.csv.bak", false, false},
        {"~$report.xlsx", true, true}, {"._report.xlsx", true, true}, {"x~$.xlsx", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(is_accepted_source(c.name), c.accepted);
        EXPECT_EQ(is_skipped_name(c.name), c.skipped);
    }
}

// The name is cut before the first .csv met in any case, even inside a folder part. Every letter
// is lowercased on its own, so a final Σ becomes σ.
TEST(SourceRules, CsvSheetNameIsLowerCasedPathCutBeforeCsv) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Sales/Jan.CSV", "sales/jan"},
        {"a.csv.csv", "a"},
        {"data.csv.d/x.csv", "data"},
        {"Ünïcode/Été.CSV", "ünïcode/été"},
        {"ΟΔΟΣ.csv", "οδοσ"},
        {"plain.csv", "plain"},
    };
    for (const auto& [path, name] : cases) EXPECT_EQ(csv_sheet_name(path), name) << path;
}

TEST(SourceRules, PathsAreNormalisedAndTheCommonFolderFound) {
    const std::vector<std::pair<std::string, std::string>> norm = {
        {"/a//b/./c/", "/a/b/c"}, {"/a/b/../c", "/a/c"}, {"a/../../b", "../b"},
        {"/../x", "/x"},          {"", "."},             {"./", "."},
    };
    // Normalising works on the text alone. Empty parts and dots go, and .. removes the part before
    // it. A leading .. stays at the front of a relative path and is dropped above the root. An
    // empty path becomes a dot.
    for (const auto& [in, out] : norm) EXPECT_EQ(normalize_path(in), out) << in;
    // The common folder goes by whole path parts, so /d/a and /d/ab share only /d.
    EXPECT_EQ(common_folder({"/d/a/x.xlsx", "/d/ab/y.xlsx"}), "/d");
    EXPECT_EQ(common_folder({"/d/a/x.xlsx", "/d/a/sub/y.csv"}), "/d/a");
    EXPECT_EQ(common_folder({"/d/a/x.xlsx"}), "/d/a");
    EXPECT_EQ(common_folder({"/x.csv", "/d/y.csv"}), "/");
    // An empty list has no common folder and throws.
    EXPECT_THROW(common_folder({}), Error);
}

// Six of the nine files pass: notes.txt lacks a source suffix, and the ~$ and ._ names are
// skipped.
TEST(LoadSources, FolderModeReadsOwnFilesBeforeSubfoldersAndSkipsLockFiles) {
    TempFolder dir;
    dir.write("b.csv", "1,2\n");
    dir.write("A.CSV", "x\n");
    dir.write("~$lock.xlsx", "junk");
    dir.write("._fork.csv", "junk");
    dir.write("notes.txt", "not a sheet");
    dir.write("sub/c.csv", "3\n");
    dir.write("sub/deeper/d.csv", "4\n");
    dir.write("sub2/e.csv", "5\n");
    write_workbook(dir.file("book.xlsx"), {"First", "Second"});

    std::vector<FileReport> seen;
    // The first field of the request is a folder and the second a file list; the progress callback
    // returns true to go on.
    LoadResult r = load_sources({dir.path().string(), {}}, [&](const FileReport& rep) {
        seen.push_back(rep);
        return true;
    });
    const auto files = files_of(r);
    EXPECT_EQ(r.total, 6);
    EXPECT_EQ(r.current, 6);
    EXPECT_EQ(r.unreadable, 0);
    EXPECT_EQ(r.root, dir.path().string());
    std::vector<std::string> sorted = files;
    // Order within one folder is not fixed, so the names are compared sorted and the order is
    // checked only across folders.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"A.CSV", "b.csv", "book.xlsx", "sub/c.csv", "sub/deeper/d.csv",
                                                "sub2/e.csv"}));
    for (const char* top : {"A.CSV", "b.csv", "book.xlsx"})
        for (const char* nested : {"sub/c.csv", "sub/deeper/d.csv", "sub2/e.csv"})
            EXPECT_LT(position(files, top), position(files, nested)) << top << " before " << nested;
    EXPECT_LT(position(files, "sub/c.csv"), position(files, "sub/deeper/d.csv"));

    ASSERT_EQ(seen.size(), 6u);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].current, static_cast<int>(i + 1));
        EXPECT_EQ(seen[i].total, 6);
        EXPECT_TRUE(seen[i].file_good) << seen[i].file << ": " << seen[i].error;
        // CSV files are read as utf_8_sig, while workbooks report no encoding.
        EXPECT_EQ(seen[i].encoding, seen[i].file == "book.xlsx" ? "" : "utf_8_sig") << seen[i].file;
    }
    // dataset_all follows the reading order and names sheets by the rules.
    ASSERT_EQ(r.dataset_all.size(), 6u);
    for (std::size_t i = 0; i < files.size(); ++i) EXPECT_EQ(r.dataset_all[i].file, files[i]);
    const LoadedFile& book = r.dataset_all[position(files, "book.xlsx")];
    ASSERT_EQ(book.sheets.size(), 2u);
    EXPECT_EQ(book.sheets[0].name, "First");
    EXPECT_EQ(book.sheets[1].name, "Second");
    EXPECT_EQ(book.sheets[1].frame.at(0, 0).as_text(), "Second");
    const LoadedFile& upper = r.dataset_all[position(files, "A.CSV")];
    ASSERT_EQ(upper.sheets.size(), 1u);
    // A CSV sheet is named from its path, so A.CSV gives a and a nested file keeps its folders.
    EXPECT_EQ(upper.sheets[0].name, "a");
    const LoadedFile& deep = r.dataset_all[position(files, "sub/deeper/d.csv")];
    EXPECT_EQ(deep.sheets[0].name, "sub/deeper/d");
    EXPECT_EQ(deep.sheets[0].frame.at(0, 0).as_text(), "4");
}

// loop points back to the root and alias to sub; neither is entered, so each real file appears
// once and the walk ends.
TEST(LoadSources, SymlinkedFoldersAreNotFollowedSoLoopsAreHarmless) {
    TempFolder dir;
    dir.write("a.csv", "1\n");
    dir.write("sub/b.csv", "2\n");
    fs::create_directory_symlink(dir.path(), dir.path() / "sub" / "loop");
    fs::create_directory_symlink(dir.path() / "sub", dir.path() / "alias");
    LoadResult r = load_sources({dir.path().string(), {}});
    auto files = files_of(r);
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"a.csv", "sub/b.csv"}));
}

TEST(LoadSources, FileListModeUsesTheLongestCommonFolderAndKeepsTheOrder) {
    TempFolder dir;
    const std::string second = dir.write("x/deep/second.csv", "2\n");
    const std::string first = dir.write("x/first.csv", "1\n");
    const std::string other = dir.write("y/other.csv", "3\n");
    const std::string skipped_rule = dir.write("x/~$kept.csv", "4\n");
    // In list mode the root is the longest folder shared by the accepted files, names are relative
    // to it and the given order stays; readme.txt is dropped for its suffix.
    LoadResult r = load_sources({"", {second, first, other, skipped_rule, dir.write("x/readme.txt", "")}});
    EXPECT_EQ(r.root, dir.path().string());
    // Lock-file names are only skipped when walking a folder.
    EXPECT_EQ(files_of(r), (std::vector<std::string>{"x/deep/second.csv", "x/first.csv", "y/other.csv",
                                                    "x/~$kept.csv"}));

    // With one file the root is that file's own folder.
    LoadResult single = load_sources({"", {second}});
    EXPECT_EQ(single.root, (dir.path() / "x" / "deep").string());
    EXPECT_EQ(files_of(single), std::vector<std::string>{"second.csv"});
    EXPECT_EQ(single.dataset_all.at(0).sheets.at(0).name, "second");
}

TEST(LoadSources, UnreadableFileIsReportedAndLoadingGoesOn) {
    TempFolder dir;
    dir.write("good.csv", "a,b\n");
    dir.write("bad.xlsx", "this is not a workbook");
    dir.write("empty.xlsx", "");
    write_workbook(dir.file("fine.xlsx"), {"S"});
    std::vector<std::string> diagnostics;
    // No progress callback is passed; the third argument collects diagnostic lines.
    LoadResult r = load_sources({dir.path().string(), {}}, {},
                                [&](const std::string& line) { diagnostics.push_back(line); });
    // Unreadable files still count towards total and current, but only readable ones enter
    // dataset_all.
    EXPECT_EQ(r.total, 4);
    EXPECT_EQ(r.current, 4);
    EXPECT_EQ(r.unreadable, 2);
    std::vector<std::string> loaded;
    for (const auto& f : r.dataset_all) loaded.push_back(f.file);
    std::sort(loaded.begin(), loaded.end());
    EXPECT_EQ(loaded, (std::vector<std::string>{"fine.xlsx", "good.csv"}));
    for (const auto& rep : r.reports) {
        const bool bad = rep.file == "bad.xlsx" || rep.file == "empty.xlsx";
        EXPECT_EQ(rep.file_good, !bad) << rep.file;
        EXPECT_EQ(rep.error.empty(), !bad) << rep.file << ": " << rep.error;
        if (bad) {
            EXPECT_NE(rep.error.find(rep.file), std::string::npos) << rep.error;
            EXPECT_EQ(rep.encoding, "");
            EXPECT_NE(std::find(diagnostics.begin(), diagnostics.end(), rep.file + " cannot be opened."),
                      diagnostics.end());
        }
    }
    EXPECT_NE(std::find(diagnostics.begin(), diagnostics.end(), "Reading good.csv as utf_8_sig: ok"),
              diagnostics.end());
}

TEST(LoadSources, EmptyFolderLoadsNothingAndMissingFolderFails) {
    TempFolder dir;
    dir.write("readme.txt", "no sheets here");
    int calls = 0;
    // The callback counts its calls, and it is never called because no file qualifies.
    LoadResult r = load_sources({dir.path().string(), {}}, [&](const FileReport&) { return ++calls > 0; });
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(r.total, 0);
    EXPECT_TRUE(r.dataset_all.empty());
    // A missing folder, or neither a folder nor files, is an Error.
    EXPECT_THROW(load_sources({dir.file("missing"), {}}), Error);
    EXPECT_THROW(load_sources({"", {}}), Error);
}

TEST(LoadSources, ProgressCanStopTheLoad) {
    TempFolder dir;
    for (const char* name : {"a.csv", "b.csv", "c.csv"}) dir.write(name, "1\n");
    // The callback returns false on the second file. That file is still kept, and loading stops
    // before the third.
    LoadResult r = load_sources({dir.path().string(), {}}, [](const FileReport& rep) { return rep.current < 2; });
    EXPECT_EQ(r.total, 3);
    EXPECT_EQ(r.current, 2);
    EXPECT_EQ(r.dataset_all.size(), 2u);
}
