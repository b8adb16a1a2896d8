#include "dodedir/service/data_dir.h"

#include <cstdlib>
#include <stdexcept>

namespace dodedir::service {

std::filesystem::path default_data_dir() {
    constexpr const char* NAME = "brindle-dodedir-service";
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
        return std::filesystem::path(xdg) / NAME;
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') throw std::runtime_error("neither XDG_DATA_HOME nor HOME is set; use --data DIR");
    return std::filesystem::path(home) / ".local" / "share" / NAME;
}

std::filesystem::path prepare_data_dir(const std::filesystem::path& dir) {
    namespace fs = std::filesystem;
    std::error_code error;
    if (!fs::exists(dir, error)) {
        fs::create_directories(dir, error);
        if (error) throw std::runtime_error(dir.string() + ": cannot be created: " + error.message());
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, error);
    }
    if (!fs::is_directory(dir, error)) throw std::runtime_error(dir.string() + ": not a folder");
    return dir / "service.sqlite3";
}

}  // namespace dodedir::service
