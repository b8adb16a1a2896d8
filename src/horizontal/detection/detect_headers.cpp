// Detection over the sheets of a workbook file.
#include <filesystem>

#include "dodedir/horizontal/detection/pipeline.h"
#include "dodedir/horizontal/detection/sheet_loader.h"

namespace dodedir::detection {

// Runs the pipeline on one sheet if a name is given, otherwise on every sheet of the file, and
// pools all results into one summary.
PipelineResult detect_headers(const std::string& path, const std::optional<std::string>& sheet_name,
                              const Config& config, bool segment_tables) {
    // Results record only the file name, without its directories.
    const std::string file = std::filesystem::path(path).filename().string();
    const std::vector<std::string> names = sheet_name ? std::vector<std::string>{*sheet_name} : sheet_names(path);
    std::vector<ProcessingResult> results;
    for (const std::string& name : names) {
        const SheetData sheet = load_sheet(path, name);
        // With segmentation, one sheet can yield several results, and each is moved into the
        // pooled list; without it, the sheet is a single table with id 0.
        if (segment_tables) {
            for (ProcessingResult& r : process_sheet_with_segments(sheet, file, config)) results.push_back(std::move(r));
        } else {
            results.push_back(process_sheet(sheet, file, 0, config));
        }
    }
    return summarize(std::move(results));
}

}  // namespace dodedir::detection
