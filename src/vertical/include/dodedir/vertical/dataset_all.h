#pragma once
// dataset_all: the loaded sources of a vertical merge, in the order they were
// read: each file by its relative path with its sheets in workbook order (a
// CSV file as one sheet).
#include <string>
#include <vector>

#include "dodedir/core/frame.h"

namespace dodedir::vertical {

struct LoadedSheet {
    std::string name;
    Frame frame;  // columns 0..n-1, rows 0..m-1 as on the sheet
};

struct LoadedFile {
    std::string file;  // relative path
    std::vector<LoadedSheet> sheets;
};

using DatasetAll = std::vector<LoadedFile>;

// The file's entry, or nullptr when it was not loaded.
const LoadedFile* find_file(const DatasetAll& dataset, const std::string& file);

}  // namespace dodedir::vertical
