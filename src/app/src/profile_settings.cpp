/*
 * Locates and reads the JSON file that holds the service settings for the active profile.
 * find_profile_settings_file chooses the path. read_service_settings copies the recognised keys
 * into a ServiceSettings, logging and skipping unreadable files and ill-typed values.
 * program_directory supplies the folder where an installed production file is looked for first.
 */
#include "dodedir/app/profile_settings.h"

#include "dodedir/app/diagnostics.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>

namespace dodedir::app {

// The choice goes in order: a non-empty env_file, then development_file in development, then a
// file named like production_file inside program_dir, then production_file itself, otherwise
// empty. For example, production_file "/etc/x/prod.json" with program_dir "/opt/d/bin" tries
// "/opt/d/bin/prod.json" first. The last two are taken only if exists confirms them.
QString find_profile_settings_file(const ProfileFileSources& sources,
                                   const std::function<bool(const QString&)>& exists) {
    if (sources.env_file && !sources.env_file->isEmpty()) return *sources.env_file;
    // The development path is returned without an existence check; a missing file is logged later
    // when read_service_settings cannot open it.
    if (sources.development) return sources.development_file;
    if (sources.production_file.isEmpty()) return {};
    if (!sources.program_dir.isEmpty()) {
        const QString beside =
            QDir(sources.program_dir).filePath(QFileInfo(sources.production_file).fileName());
        if (exists(beside)) return beside;
    }
    if (exists(sources.production_file)) return sources.production_file;
    return {};
}

namespace {

// Absent and null keys leave field as it was; a value of any other non-text type is logged and
// likewise leaves it unchanged.
void take_text(const QJsonObject& o, const char* key, QString& field, const QString& path) {
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull()) return;
    if (!v.isString()) {
        diag(QStringLiteral("settings file %1: %2 is not a text; left empty").arg(path, QLatin1String(key)));
        return;
    }
    field = v.toString();
}

}  // namespace

ServiceSettings read_service_settings(const QString& path) {
    ServiceSettings s;
    QFile f(path);
    // Each failure logs and returns the default-constructed settings, since no field has been set
    // yet.
    if (!f.open(QIODevice::ReadOnly)) {
        diag(QStringLiteral("settings file %1 cannot be read: %2").arg(path, f.errorString()));
        return s;
    }
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &err);
    // A valid document whose top level is an array or scalar is refused too; its logged offset and
    // message then come from a parse that reported no error.
    if (err.error != QJsonParseError::NoError || !doc.isObject()) {
        diag(QStringLiteral("settings file %1 is not a JSON object (offset %2: %3)")
                 .arg(path)
                 .arg(err.offset)
                 .arg(err.errorString()));
        return s;
    }
    const QJsonObject o = doc.object();
    take_text(o, "APP_DOMAIN", s.APP_DOMAIN, path);
    // GOOGLE_CLIENT_CONFIG is the one key taken as a whole JSON object; any other non-null type is
    // logged and ignored.
    const QJsonValue google = o.value(QLatin1String("GOOGLE_CLIENT_CONFIG"));
    if (google.isObject())
        s.GOOGLE_CLIENT_CONFIG = google.toObject();
    else if (!google.isUndefined() && !google.isNull())
        diag(QStringLiteral("settings file %1: GOOGLE_CLIENT_CONFIG is not an object; left empty").arg(path));
    // Keys in the file that are not named here are ignored.
    take_text(o, "WECHAT_CLIENT_ID", s.WECHAT_CLIENT_ID, path);
    take_text(o, "WECHAT_CLIENT_SECRET", s.WECHAT_CLIENT_SECRET, path);
    take_text(o, "WECHAT_LOGIN_REDIRECT_URL", s.WECHAT_LOGIN_REDIRECT_URL, path);
    take_text(o, "APPLE_CLIENT_ID", s.APPLE_CLIENT_ID, path);
    take_text(o, "APPLE_LOGIN_REDIRECT_URL", s.APPLE_LOGIN_REDIRECT_URL, path);
    take_text(o, "PASSTOKEN_SECRET_KEY", s.PASSTOKEN_SECRET_KEY, path);
    take_text(o, "UPDATE_DOWNLOAD_BASE_URL", s.UPDATE_DOWNLOAD_BASE_URL, path);
    return s;
}

// Once a QCoreApplication exists, Qt's application folder is used. Before that, on Linux, the
// folder of the /proc/self/exe link target is used, and otherwise the result is empty, which makes
// find_profile_settings_file skip its program-folder lookup.
QString program_directory() {
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
#if defined(Q_OS_LINUX)
    const QString exe = QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
    if (!exe.isEmpty()) return QFileInfo(exe).absolutePath();
#endif
    return {};
}

}  // namespace dodedir::app
