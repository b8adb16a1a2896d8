#pragma once
// Rendering: every selected sheet cut into tables with header strings, the
// header catalogue, the first column mask and the shared and other lists.
#include <chrono>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dodedir/core/frame.h"
#include "dodedir/vertical/dataset_all.h"
#include "dodedir/vertical/header_catalogue.h"
#include "dodedir/vertical/progress.h"
#include "dodedir/vertical/tables.h"

namespace dodedir::vertical {

struct RenderRequest {
    std::vector<std::string> files;        // selected relative paths, in order
    std::set<std::string> sheets;          // selected sheet names
    // Sheet name -> relative paths whose sheet of that name is left out.
    std::map<std::string, std::vector<std::string>> sheets_exl_files;
    std::string key;                       // keyword text, entries separated by '|'
    std::size_t upper = 0;                 // header rows above the keyword row (U)
    std::size_t lower = 0;                 // header rows below it (L)
    bool hand_back_trimmed = true;         // return the trimmed sheets (the window keeps them)
    bool every_sheet = false;              // every sheet takes part, whatever `sheets` says
    bool pack_bodies = false;              // keep the bodies packed (for a merge that only streams its output)
};

// A processed sheet with its text cells trimmed, for the caller to keep in
// place of the loaded one.
struct TrimmedSheet {
    std::string file;
    std::string sheet;
    Frame frame;
};

struct RenderResult {
    Frame df_origin;
    std::size_t files = 0, sheets = 0, tables = 0;  // the counters
    std::vector<std::pair<std::string, std::string>> sheets_missing_keyword;
    std::chrono::microseconds elapsed{0};
    DatasetNew dataset_new;
    Frame df_mask;
    HeaderMap shared_head, other_head;
    std::size_t total_level = 1;
    std::vector<TrimmedSheet> trimmed;
};

// One sheet cut into tables: each table's header strings and body.
struct SheetCut {
    std::vector<std::vector<std::string>> headers;
    std::vector<TableBody> tables;
};

// The render built up sheet by sheet, so that a caller may let go of each
// loaded file once it is rendered.
class RenderBuilder {
public:
    explicit RenderBuilder(const RenderRequest& request);

    // Starts the next selected file (its entry in dataset_new).
    void begin_file(const std::string& file);
    // Whether the sheet of the file takes part (selected, not excluded).
    bool takes_part(const std::string& file, const std::string& sheet) const;
    // Cuts one sheet of the current file into tables; the sheet is not changed.
    void add_sheet(const std::string& sheet_name, const Frame& sheet);

    // add_sheet in two steps, so that the cutting may run on other threads:
    // cut_sheet reads only the request and the sheet (any thread, any order);
    // add_cut adds the result to the current file (in order, on one thread).
    // A caller that cuts this way gets no trimmed sheets back.
    SheetCut cut_sheet(const Frame& sheet) const;
    void add_cut(const std::string& sheet_name, SheetCut&& cut);
    // The catalogue, mask and lists; the builder is spent afterwards.
    RenderResult finish();

private:
    const RenderRequest& request_;
    std::vector<std::string> entries_;
    std::size_t head_height_;
    std::chrono::steady_clock::time_point start_;
    std::vector<TableHeaders> headers_;
    RenderResult result_;
};

// The whole render over loaded files: sheets_of(file) gives the file's sheets
// in workbook order as (name, frame) pairs, or nothing for a file not loaded.
template <typename SheetsOf>
RenderResult render_tables_with(const RenderRequest& request, SheetsOf&& sheets_of, const ProgressFn& progress = {}) {
    RenderBuilder builder(request);
    const int total = static_cast<int>(request.files.size());
    int number = 0;
    for (const std::string& file : request.files) {
        report_progress(progress, file, ++number, total);
        builder.begin_file(file);
        for (const auto& [name, frame] : sheets_of(file))
            if (builder.takes_part(file, name)) builder.add_sheet(name, frame);
    }
    return builder.finish();
}

// The render over dataset_all; a selected file that was not loaded has no sheets.
RenderResult render_tables(const RenderRequest& request, const DatasetAll& dataset_all, const ProgressFn& progress = {});

}  // namespace dodedir::vertical
