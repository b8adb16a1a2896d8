#pragma once
// The remembered sign-in token: a JSON Web Signature in compact form, signed
// with HMAC-SHA-512 ("HS512") under PASSTOKEN_SECRET_KEY, whose protected
// header holds "alg", "iat" and "exp" (whole seconds since the epoch) and
// whose payload holds the signed-in user's id and the service's refresh token.
#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>

namespace dodedir::app {

inline constexpr std::int64_t PASSTOKEN_VALIDITY_SECONDS = 2592000;  // 30 days

// The token of `credentials`, valid from now for `validity` seconds, signed
// with CONF's key.
QString gen_passtoken(const QJsonObject& credentials, std::int64_t validity = PASSTOKEN_VALIDITY_SECONDS);

// The payload of the token in the file, or an empty object when the file
// cannot be read, the token is malformed, its signature does not match or it
// has expired (the reason is printed).
QJsonObject extract_passtoken(const QString& path);

// The same with the key and the time given.
QString sign_passtoken(const QJsonObject& credentials, std::int64_t validity, const QByteArray& key, std::int64_t now);
// The payload, or nothing with the reason in `why`.
std::optional<QJsonObject> verify_passtoken(const QByteArray& token, const QByteArray& key, std::int64_t now,
                                            QString* why = nullptr);

// APP_FOLDER/auto_login_info.
QString passtoken_path();

// Writes the token beside the target and renames it over, readable and
// writable by the owner only; creates the folder. False on any failure.
bool write_passtoken_file(const QString& path, const QString& token);

}  // namespace dodedir::app
