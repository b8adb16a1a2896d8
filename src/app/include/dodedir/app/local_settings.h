#pragma once
// settings.json in the application folder: the user's local choices
// ("theme", "display_lang").
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace dodedir::app {

// APP_FOLDER + "/settings.json".
QString settings_file_path(const QString& app_folder);

// The object of the file; none when it is absent, unreadable, not JSON or not
// an object.
std::optional<QJsonObject> read_settings(const QString& path);

// The text value of one key; none when the file or key is absent or the value
// is not a text.
std::optional<QString> read_setting_text(const QString& path, const QString& key);

// The text written for a settings object: keys sorted, four-space indentation,
// non-ASCII characters as they are, UTF-8.
QByteArray settings_json_bytes(const QJsonObject& object);

// Writes one key into app_folder/settings.json, keeping every other key.
// Creates the folder when missing. A file that is not a JSON object is moved
// aside to settings.json.bad and replaced. The file is replaced whole (written
// beside it, then renamed), so a failure leaves the old one as it was.
// Returns false, with the reason in *error, when the folder or file cannot be
// read or written.
bool write_setting(const QString& app_folder, const QString& key, const QJsonValue& value,
                   QString* error = nullptr);

}  // namespace dodedir::app
