#include "dodedir/app/local_settings.h"

#include "dodedir/app/diagnostics.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>

#include <cerrno>

namespace dodedir::app {

QString settings_file_path(const QString& app_folder) {
    return QDir(app_folder).filePath(QStringLiteral("settings.json"));
}

std::optional<QJsonObject> read_settings(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    return doc.object();
}

std::optional<QString> read_setting_text(const QString& path, const QString& key) {
    const std::optional<QJsonObject> o = read_settings(path);
    if (!o) return std::nullopt;
    const QJsonValue v = o->value(key);
    if (!v.isString()) return std::nullopt;
    return v.toString();
}

QByteArray settings_json_bytes(const QJsonObject& object) {
    // QJsonObject keeps its keys sorted; the indented form uses four spaces and
    // writes non-ASCII characters as UTF-8.
    return QJsonDocument(object).toJson(QJsonDocument::Indented);
}

namespace {

bool fail(QString* error, const QString& why) {
    if (error) *error = why;
    return false;
}

}  // namespace

bool write_setting(const QString& app_folder, const QString& key, const QJsonValue& value, QString* error) {
    if (!QDir().mkpath(app_folder))
        return fail(error, QStringLiteral("cannot create the folder %1").arg(app_folder));
    const QString path = settings_file_path(app_folder);

    QJsonObject object;
    const QFileInfo info(path);
    if (info.exists()) {
        QFile f(path);
        if (!info.isFile() || !f.open(QIODevice::ReadOnly))
            return fail(error, QStringLiteral("cannot read %1: %2").arg(path, f.errorString()));
        const QByteArray bytes = f.readAll();
        f.close();
        QJsonParseError err{};
        const QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
        if (err.error == QJsonParseError::NoError && doc.isObject()) {
            object = doc.object();
        } else {
            // A damaged file would block every later change: keep it for the
            // user under another name and start a fresh one.
            const QString aside = path + QStringLiteral(".bad");
            QFile::remove(aside);
            if (!QFile::rename(path, aside))
                return fail(error, QStringLiteral("%1 is not a JSON object and cannot be moved aside").arg(path));
            diag(QStringLiteral("%1 was not a JSON object; moved to %2").arg(path, aside));
        }
    }
    object.insert(key, value);

    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly))
        return fail(error, QStringLiteral("cannot write %1: %2").arg(path, out.errorString()));
    const QByteArray bytes = settings_json_bytes(object);
    // The explicit flush matters: a short write (disk full, file size limit)
    // shows only here, and commit() would otherwise rename a cut-off file
    // over the old one and report success.
    errno = 0;
    if (out.write(bytes) != bytes.size() || !out.flush()) {
        const QString why = errno != 0 ? qt_error_string(errno) : out.errorString();
        out.cancelWriting();
        return fail(error, QStringLiteral("cannot write %1: %2").arg(path, why));
    }
    if (!out.commit()) return fail(error, QStringLiteral("cannot write %1: %2").arg(path, out.errorString()));
    return true;
}

}  // namespace dodedir::app
