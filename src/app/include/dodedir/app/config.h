#pragma once
// The program's one configuration object, CONF: the profile chosen by APP_ENV,
// the identity of this installation and the service settings of the profile.
#include <QJsonObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace dodedir::app {

// The service settings a profile receives from its settings file; every one
// is empty when the file does not give it.
struct ServiceSettings {
    QString APP_DOMAIN;
    QJsonObject GOOGLE_CLIENT_CONFIG;
    QString WECHAT_CLIENT_ID;
    QString WECHAT_CLIENT_SECRET;
    QString WECHAT_LOGIN_REDIRECT_URL;
    QString APPLE_CLIENT_ID;
    QString APPLE_LOGIN_REDIRECT_URL;
    QString PASSTOKEN_SECRET_KEY;
    QString UPDATE_DOWNLOAD_BASE_URL;
};

class BaseConfig : public ServiceSettings {
public:
    virtual ~BaseConfig() = default;
    // "development" or "production".
    virtual QString profile() const = 0;
    bool is_development() const { return profile() == QLatin1String("development"); }

    QString APP_VERSION;
    QString APP_BUILD;
    QString APP_NAME;
    QString APP_FOLDER;
    QString CLIENT_SYSTEM;
    QString SYSTEM_BUILD;
    std::optional<QString> MAC_ADDRESS;  // absent when no interface gives one
    QString HOSTNAME;
    // The settings file the service settings came from (empty when none).
    QString SETTINGS_FILE;
};

class DevelopmentConfig : public BaseConfig {
public:
    QString profile() const override { return QStringLiteral("development"); }
};

class ProductionConfig : public BaseConfig {
public:
    QString profile() const override { return QStringLiteral("production"); }
};

// Everything a configuration is derived from, so that it can be built from
// the real machine or from a test's made-up one.
struct ConfigSources {
    std::function<std::optional<QString>(const char* name)> env;  // environment lookup
    QString home;                                                  // the user's home directory
    QString client_system;                                         // "Windows", "MacOS" or "Linux"
    // May throw: MAC_ADDRESS then becomes "unknown".
    std::function<std::optional<QString>()> hardware_identifier;
    std::function<QString()> host_name;                            // empty when unknown
    // Finds the profile's settings file (empty: none).
    std::function<QString(bool development)> settings_file;
};

// "Windows", "MacOS" or "Linux" for the platform the program was built for.
QString client_system();

// "none_store" and "mac_store": CLIENT_SYSTEM + " Dodedir"; "win_store":
// CLIENT_SYSTEM + " Dodedir Store"; anything else: empty.
QString system_build(const QString& client_system, const QString& app_build);

std::unique_ptr<BaseConfig> build_config(const ConfigSources& sources);

// The sources of the machine the program runs on.
ConfigSources system_config_sources();

// Access to the global configuration: CONF->APP_NAME. Built from the machine
// on first use; the start-up builds it before anything else.
struct ConfHandle {
    const BaseConfig* operator->() const;
    const BaseConfig& operator*() const;
};
inline constexpr ConfHandle CONF{};

// Builds CONF now (first start-up step); later calls do nothing.
const BaseConfig& init_conf();

}  // namespace dodedir::app
