/*
 * Finds a loaded file by exact name in a linear scan; the first match wins, and no match gives
 * null.
 */
#include "dodedir/vertical/dataset_all.h"

#include <algorithm>

namespace dodedir::vertical {

const LoadedFile* find_file(const DatasetAll& dataset, const std::string& file) {
    const auto it = std::find_if(dataset.begin(), dataset.end(), [&](const LoadedFile& f) { return f.file == file; });
    return it == dataset.end() ? nullptr : &*it;
}

}  // namespace dodedir::vertical
