#pragma once
// Turning the paths of a command line into a load request: one folder
// (folder mode) or one or more files (file-list mode).
#include <string>
#include <vector>

#include "dodedir/core/error.h"
#include "dodedir/vertical/source_loading.h"

namespace dodedir::cli {

// Throws dodedir::Error naming the path when a path does not exist, when
// none is given, or when a folder comes with other paths.
vertical::LoadRequest load_request_from_paths(const std::vector<std::string>& paths);

}  // namespace dodedir::cli
