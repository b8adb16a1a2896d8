#pragma once
// Where the service keeps its database and settings.
#include <filesystem>

namespace dodedir::service {

// $XDG_DATA_HOME/brindle-dodedir-service, else ~/.local/share/brindle-dodedir-service.
// Throws std::runtime_error when neither XDG_DATA_HOME nor HOME is set.
std::filesystem::path default_data_dir();

// Creates dir (owner-only access when it is new) and returns the database file inside it.
std::filesystem::path prepare_data_dir(const std::filesystem::path& dir);

}  // namespace dodedir::service
