#pragma once
// Where a profile's service settings come from and how they are read.
#include "dodedir/app/config.h"

#include <QString>

#include <functional>
#include <optional>

namespace dodedir::app {

struct ProfileFileSources {
    bool development = false;
    std::optional<QString> env_file;  // DODEDIR_CONFIG_FILE, when set
    QString development_file;         // the repository's development settings
    QString production_file;          // given at build time; may be empty
    QString program_dir;              // the directory of the running executable
};

// The settings file of the profile, or empty when there is none:
// 1. DODEDIR_CONFIG_FILE, when set and not empty, whatever the profile;
// 2. development: the repository's file;
// 3. production: the build-time file's name beside the program (the installed
//    copy), else the build-time path itself, when it exists.
QString find_profile_settings_file(const ProfileFileSources& sources,
                                   const std::function<bool(const QString&)>& exists);

// Reads the service settings of a JSON object file. A missing, unreadable or
// malformed file, or a value of the wrong type, leaves the settings empty
// (a diagnostic line says which).
ServiceSettings read_service_settings(const QString& path);

// The directory of the running executable (usable before the application
// object exists); empty when it cannot be told.
QString program_directory();

}  // namespace dodedir::app
