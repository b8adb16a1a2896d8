#pragma once
// The service's settings file: the lowest client version it accepts, the latest version
// it announces and the announcement pages. Every value has a harmless default.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace dodedir::service {

struct LatestVersion {
    std::string number;
    bool mandatory = false;
    std::string download_url;

    nlohmann::ordered_json to_json() const;
};

struct Announcement {
    std::string html;                                 // body of the page
    std::string validation_date;                      // "YYYY-MM-DD"
    std::vector<std::string> intended_system_builds;  // e.g. "Windows Dodedir"
};

struct ServiceSettings {
    std::string min_client_version;  // empty: every client version is accepted
    LatestVersion latest_version;    // for systems without an entry of their own
    std::map<std::string, LatestVersion> latest_version_by_system;
    std::map<std::string, Announcement> announcements;  // by language: "cn", "en"

    const LatestVersion& latest_for(const std::string& system) const;
};

// Defaults: every client accepted, this build's version as the latest, no announcements.
ServiceSettings default_settings();

// Reads settings.json-style text; keys left out keep their defaults. Throws
// std::runtime_error naming the key when a value has the wrong type.
ServiceSettings parse_settings(const std::string& text);

// The settings file of a data folder ("settings.json"); a missing file gives the defaults.
// Throws std::runtime_error naming the file when it cannot be read or parsed.
ServiceSettings load_settings(const std::filesystem::path& data_dir);

}  // namespace dodedir::service
