/*
 * Builds the program's single configuration object from injectable sources and serves it lazily.
 * The sources are environment lookups, home folder, platform name, hardware identifier, host name
 * and a settings-file locator. build_config picks the development or production type from APP_ENV,
 * fills the fixed fields, then overlays the service settings read from the located file.
 * system_config_sources binds those sources to the running system. conf_slot builds the
 * configuration on first use through ConfHandle or init_conf, and every later call reuses that
 * object.
 */
#include "dodedir/app/config.h"

#include "dodedir/app/diagnostics.h"
#include "dodedir/app/hardware_id.h"
#include "dodedir/app/profile_settings.h"

#include <QDir>
#include <QHostInfo>

#include <exception>

namespace dodedir::app {

namespace {

// Only an absent lookup or a nullopt result falls back; an empty QString returned by the lookup is
// kept as it is.
QString env_or(const ConfigSources& s, const char* name, const QString& fallback) {
    if (!s.env) return fallback;
    const std::optional<QString> v = s.env(name);
    return v ? *v : fallback;
}

}  // namespace

QString client_system() {
#if defined(Q_OS_WIN)
    return QStringLiteral("Windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("MacOS");
#else
    return QStringLiteral("Linux");
#endif
}

// Maps the build channel to a label: "none_store" and "mac_store" give for example "Windows
// Dodedir", "win_store" gives "Windows Dodedir Store", and any other build gives an empty string.
QString system_build(const QString& client_system, const QString& app_build) {
    if (app_build == QLatin1String("none_store") || app_build == QLatin1String("mac_store"))
        return client_system + QStringLiteral(" Dodedir");
    if (app_build == QLatin1String("win_store")) return client_system + QStringLiteral(" Dodedir Store");
    return {};
}

std::unique_ptr<BaseConfig> build_config(const ConfigSources& sources) {
    // Any APP_ENV other than exactly "development", including an unset one, selects the production
    // type.
    const bool development = env_or(sources, "APP_ENV", QStringLiteral("production")) == QLatin1String("development");
    std::unique_ptr<BaseConfig> conf;
    if (development)
        conf = std::make_unique<DevelopmentConfig>();
    else
        conf = std::make_unique<ProductionConfig>();

    conf->APP_VERSION = env_or(sources, "APP_VERSION", QStringLiteral("1.5.2"));
    conf->APP_BUILD = env_or(sources, "APP_BUILD", QStringLiteral("none_store"));
    conf->APP_NAME = QStringLiteral("Brindle Dodedir");
    conf->APP_FOLDER = QDir(sources.home).filePath(QStringLiteral(".brindle-dodedir"));
    conf->CLIENT_SYSTEM = sources.client_system;
    conf->SYSTEM_BUILD = system_build(conf->CLIENT_SYSTEM, conf->APP_BUILD);

    // A throwing identifier source is logged and recorded as "unknown". A missing source, or one
    // returning nullopt, leaves MAC_ADDRESS as nullopt, so the two cases stay distinguishable.
    try {
        conf->MAC_ADDRESS = sources.hardware_identifier ? sources.hardware_identifier() : std::nullopt;
    } catch (const std::exception& e) {
        diag(QStringLiteral("hardware identifier failed: %1").arg(QString::fromUtf8(e.what())));
        conf->MAC_ADDRESS = QStringLiteral("unknown");
    } catch (...) {
        diag(QStringLiteral("hardware identifier failed"));
        conf->MAC_ADDRESS = QStringLiteral("unknown");
    }

    // A missing host-name source, a throwing one and an empty name all end as "unknown".
    QString host;
    try {
        host = sources.host_name ? sources.host_name() : QString();
    } catch (...) {
        host.clear();
    }
    conf->HOSTNAME = host.isEmpty() ? QStringLiteral("unknown") : host;

    // With no settings file the ServiceSettings part keeps its defaults. Otherwise the sliced
    // assignment replaces only the ServiceSettings base of conf, leaving the fields set above
    // untouched.
    conf->SETTINGS_FILE = sources.settings_file ? sources.settings_file(development) : QString();
    if (conf->SETTINGS_FILE.isEmpty())
        diag(QStringLiteral("no settings file for the %1 profile; service settings are empty").arg(conf->profile()));
    else
        static_cast<ServiceSettings&>(*conf) = read_service_settings(conf->SETTINGS_FILE);
    return conf;
}

ConfigSources system_config_sources() {
    ConfigSources s;
    s.env = [](const char* name) -> std::optional<QString> {
        if (!qEnvironmentVariableIsSet(name)) return std::nullopt;
        return qEnvironmentVariable(name);
    };
    s.home = QDir::homePath();
    s.client_system = client_system();
    s.hardware_identifier = [] { return get_hardware_identifier(); };
    s.host_name = [] { return QHostInfo::localHostName(); };
    s.settings_file = [](bool development) {
        ProfileFileSources p;
        p.development = development;
        // When set and non-empty, this path wins over both profile files in
        // find_profile_settings_file.
        if (qEnvironmentVariableIsSet("DODEDIR_CONFIG_FILE")) p.env_file = qEnvironmentVariable("DODEDIR_CONFIG_FILE");
        p.development_file = QStringLiteral(DODEDIR_DEVELOPMENT_CONFIG);
        p.production_file = QStringLiteral(DODEDIR_PRODUCTION_CONFIG);
        p.program_dir = program_directory();
        return find_profile_settings_file(p, [](const QString& f) { return QFileInfo(f).isFile(); });
    };
    return s;
}

namespace {

// A function-local static is built on the first call, thread-safely under C++11 rules, and lives
// until exit. If build_config throws, the slot stays unbuilt and the next call tries again.
std::unique_ptr<BaseConfig>& conf_slot() {
    static std::unique_ptr<BaseConfig> slot = build_config(system_config_sources());
    return slot;
}

}  // namespace

// Both accessors and init_conf go through conf_slot, so whichever runs first triggers the build.
const BaseConfig* ConfHandle::operator->() const { return conf_slot().get(); }
const BaseConfig& ConfHandle::operator*() const { return *conf_slot(); }
const BaseConfig& init_conf() { return *conf_slot(); }

}  // namespace dodedir::app
