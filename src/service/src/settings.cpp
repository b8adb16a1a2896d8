/*
 * Reads the optional settings.json of the data folder into ServiceSettings: the minimum client
 * version, the general latest version, per-system overrides and announcements by language. A
 * missing file gives the defaults. Any malformed value throws a runtime_error naming the file and
 * the dotted path of the field, such as "latest_version.number". Per-system entries start from the
 * general latest version, so they only need the fields that differ.
 */
#include "dodedir/service/settings.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "dodedir/service/versions.h"

namespace dodedir::service {
namespace {

using nlohmann::json;

// A missing key returns a shared null value, which callers read as "keep the default". A present
// key of another type throws with where plus key, e.g. "latest_version.mandatory: wrong type
// (string)".
const json& member(const json& object, const char* key, json::value_t type, const std::string& where) {
    static const json NONE;
    const auto found = object.find(key);
    if (found == object.end()) return NONE;
    if (found->type() != type) throw std::runtime_error(where + key + ": wrong type (" + found->type_name() + ")");
    return *found;
}

void read_text(const json& object, const char* key, std::string& out, const std::string& where) {
    const auto& value = member(object, key, json::value_t::string, where);
    // Only a present value overwrites out, so defaults survive absent keys.
    if (!value.is_null()) out = value.get<std::string>();
}

// out arrives holding the starting values, and only keys present in object change it.
LatestVersion read_latest(const json& object, LatestVersion out, const std::string& where) {
    if (!object.is_object()) throw std::runtime_error(where + ": expected an object");
    read_text(object, "number", out.number, where + ".");
    const auto& mandatory = member(object, "mandatory", json::value_t::boolean, where + ".");
    if (!mandatory.is_null()) out.mandatory = mandatory.get<bool>();
    read_text(object, "download_url", out.download_url, where + ".");
    // Checked after merging, so an inherited number is checked again for each system.
    if (!parse_version(out.number)) throw std::runtime_error(where + ".number: not a dotted version");
    return out;
}

Announcement read_announcement(const json& object, const std::string& where) {
    if (!object.is_object()) throw std::runtime_error(where + ": expected an object");
    Announcement out;
    read_text(object, "html", out.html, where + ".");
    read_text(object, "validation_date", out.validation_date, where + ".");
    // An absent list leaves the builds empty; a list with any non-text entry throws.
    const auto& builds = member(object, "intended_system_builds", json::value_t::array, where + ".");
    if (builds.is_array()) {
        for (const auto& build : builds) {
            if (!build.is_string()) throw std::runtime_error(where + ".intended_system_builds: texts expected");
            out.intended_system_builds.push_back(build.get<std::string>());
        }
    }
    return out;
}

}  // namespace

nlohmann::ordered_json LatestVersion::to_json() const {
    return {{"number", number}, {"mandatory", mandatory}, {"download_url", download_url}};
}

const LatestVersion& ServiceSettings::latest_for(const std::string& system) const {
    const auto found = latest_version_by_system.find(system);
    // Systems without an entry of their own get the general latest version.
    return found == latest_version_by_system.end() ? latest_version : found->second;
}

ServiceSettings default_settings() {
    ServiceSettings settings;
    // The default number is the service's own build version.
    settings.latest_version.number = DODEDIR_SERVICE_VERSION;
    return settings;
}

ServiceSettings parse_settings(const std::string& text) {
    // Invalid JSON throws nlohmann's parse error, which load_settings prefixes with the file name.
    const json root = json::parse(text);
    if (!root.is_object()) throw std::runtime_error("expected a JSON object");
    ServiceSettings settings = default_settings();
    read_text(root, "min_client_version", settings.min_client_version, "");
    // An empty minimum is allowed; a non-empty one must parse as a dotted version.
    if (!settings.min_client_version.empty() && !parse_version(settings.min_client_version)) {
        throw std::runtime_error("min_client_version: not a dotted version");
    }
    const auto& latest = member(root, "latest_version", json::value_t::object, "");
    // Read before the per-system entries, which copy it as their starting point. A system entry
    // giving only "number" therefore keeps the general mandatory flag and download_url.
    if (!latest.is_null()) settings.latest_version = read_latest(latest, settings.latest_version, "latest_version");
    const auto& by_system = member(root, "latest_version_by_system", json::value_t::object, "");
    if (by_system.is_object()) {
        for (const auto& [system, value] : by_system.items()) {
            settings.latest_version_by_system[system] =
                read_latest(value, settings.latest_version, "latest_version_by_system." + system);
        }
    }
    const auto& announcements = member(root, "announcements", json::value_t::object, "");
    if (announcements.is_object()) {
        for (const auto& [language, value] : announcements.items()) {
            // Any language key is stored, though the announcement route serves only "cn" and "en".
            settings.announcements[language] = read_announcement(value, "announcements." + language);
        }
    }
    return settings;
}

ServiceSettings load_settings(const std::filesystem::path& data_dir) {
    const auto file = data_dir / "settings.json";
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        // Only a file that does not exist falls back to the defaults; one that exists but cannot
        // be opened throws.
        if (!std::filesystem::exists(file)) return default_settings();
        throw std::runtime_error(file.string() + ": cannot be read");
    }
    std::ostringstream text;
    text << in.rdbuf();
    try {
        return parse_settings(text.str());
    } catch (const std::exception& e) {
        // Prefixes every parse or check error with the file's path.
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

}  // namespace dodedir::service
