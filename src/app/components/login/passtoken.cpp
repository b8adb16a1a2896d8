/*
 * Builds and checks the compact signed tokens that remember a sign-in: the base64url form, without
 * padding, of a fixed JSON header and of the compact JSON payload, joined by dots and followed by
 * the base64url HMAC-SHA-512 of those first two parts. sign_passtoken and verify_passtoken take
 * the key and the time as arguments; gen_passtoken and extract_passtoken bind them to CONF's key
 * and the current clock, and extract_passtoken also reads the file and logs any refusal through
 * diag. Verification checks the signature before decoding anything, then the header's alg, iat and
 * exp, then the payload. write_passtoken_file stores a token through QSaveFile, so the target is
 * replaced only on commit.
 */
#include "components/login/passtoken.h"

#include "dodedir/app/config.h"
#include "dodedir/app/diagnostics.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QList>
#include <QMessageAuthenticationCode>
#include <QSaveFile>

namespace dodedir::app {

namespace {

constexpr auto kBase64Url = QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals;

QByteArray b64(const QByteArray& bytes) { return bytes.toBase64(kBase64Url); }

std::optional<QByteArray> unb64(const QByteArray& text) {
    // AbortOnBase64DecodingErrors makes any character outside the URL alphabet fail the decode
    // instead of being skipped.
    auto decoded = QByteArray::fromBase64Encoding(text, kBase64Url | QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded) return std::nullopt;
    return *decoded;
}

QByteArray signature(const QByteArray& signing_input, const QByteArray& key) {
    // HMAC-SHA-512 gives 64 bytes, which are 86 characters once encoded without padding.
    return b64(QMessageAuthenticationCode::hash(signing_input, key, QCryptographicHash::Sha512));
}

// Equal texts, in a time that does not depend on where they differ.
bool same_bytes(const QByteArray& a, const QByteArray& b) {
    // A length mismatch returns at once, so only the length, not the content, affects the timing.
    if (a.size() != b.size()) return false;
    unsigned char diff = 0;
    // Every byte is compared: 'b' against 'c' leaves 1 in diff, and no later equal byte can clear
    // it.
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]);
    return diff == 0;
}

std::optional<QJsonObject> json_object(const QByteArray& bytes) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    return doc.object();
}

std::optional<std::int64_t> whole_seconds(const QJsonValue& v) {
    // JSON numbers arrive as doubles; anything else, such as the string "100", is refused.
    if (!v.isDouble()) return std::nullopt;
    const double d = v.toDouble();
    const auto i = static_cast<std::int64_t>(d);
    // Fractions are refused: 1.5 truncates to 1, which differs from 1.5.
    if (static_cast<double>(i) != d) return std::nullopt;
    return i;
}

// Records the reason when the caller asked for one and returns the empty result, so each check
// needs only one return.
std::optional<QJsonObject> refuse(QString* why, const QString& reason) {
    if (why) *why = reason;
    return std::nullopt;
}

std::int64_t now_seconds() { return QDateTime::currentSecsSinceEpoch(); }

}  // namespace

QString sign_passtoken(const QJsonObject& credentials, std::int64_t validity, const QByteArray& key, std::int64_t now) {
    // The header's keys in this order: "alg", "iat", "exp".
    const QByteArray header = QByteArrayLiteral("{\"alg\":\"HS512\",\"iat\":") + QByteArray::number(now) +
                              QByteArrayLiteral(",\"exp\":") + QByteArray::number(now + validity) + '}';
    // The header above is built by hand, so its keys keep a fixed order and its times stay
    // integral: now 1000 and validity 2592000 give "iat":1000 and "exp":2593000.
    const QByteArray payload = QJsonDocument(credentials).toJson(QJsonDocument::Compact);
    const QByteArray signing_input = b64(header) + '.' + b64(payload);
    // Base64url text and dots are ASCII, so the Latin-1 conversion loses nothing.
    return QString::fromLatin1(signing_input + '.' + signature(signing_input, key));
}

std::optional<QJsonObject> verify_passtoken(const QByteArray& token, const QByteArray& key, std::int64_t now,
                                            QString* why) {
    // trimmed drops surrounding whitespace, such as a trailing newline in the file.
    const QList<QByteArray> parts = token.trimmed().split('.');
    if (parts.size() != 3) return refuse(why, QStringLiteral("not a compact signature"));
    const QByteArray signing_input = parts[0] + '.' + parts[1];
    // The signature is recomputed over the first two parts exactly as received and compared before
    // either part is decoded.
    if (!same_bytes(parts[2], signature(signing_input, key))) return refuse(why, QStringLiteral("signature mismatch"));

    const std::optional<QByteArray> header_bytes = unb64(parts[0]);
    const std::optional<QJsonObject> header = header_bytes ? json_object(*header_bytes) : std::nullopt;
    if (!header) return refuse(why, QStringLiteral("malformed header"));
    if (header->value(QStringLiteral("alg")) != QLatin1String("HS512"))
        return refuse(why, QStringLiteral("algorithm is not HS512"));
    const std::optional<std::int64_t> iat = whole_seconds(header->value(QStringLiteral("iat")));
    const std::optional<std::int64_t> exp = whole_seconds(header->value(QStringLiteral("exp")));
    if (!iat || !exp) return refuse(why, QStringLiteral("header without issue or expiry time"));
    // Expiry includes now: exp 2593000 passes at now 2593000 and is refused at 2593001. iat must
    // be a whole number but is not compared with anything.
    if (*exp < now) return refuse(why, QStringLiteral("expired"));

    const std::optional<QByteArray> payload_bytes = unb64(parts[1]);
    const std::optional<QJsonObject> payload = payload_bytes ? json_object(*payload_bytes) : std::nullopt;
    if (!payload) return refuse(why, QStringLiteral("malformed payload"));
    return payload;
}

QString gen_passtoken(const QJsonObject& credentials, std::int64_t validity) {
    return sign_passtoken(credentials, validity, CONF->PASSTOKEN_SECRET_KEY.toUtf8(), now_seconds());
}

QJsonObject extract_passtoken(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        diag(QStringLiteral("remembered sign-in: cannot read %1: %2").arg(path, f.errorString()));
        return {};
    }
    QString why;
    const std::optional<QJsonObject> payload =
        verify_passtoken(f.readAll(), CONF->PASSTOKEN_SECRET_KEY.toUtf8(), now_seconds(), &why);
    if (!payload) {
        diag(QStringLiteral("remembered sign-in: %1 refused: %2").arg(path, why));
        return {};
    }
    return *payload;
}

QString passtoken_path() { return QDir(CONF->APP_FOLDER).filePath(QStringLiteral("auto_login_info")); }

bool write_passtoken_file(const QString& path, const QString& token) {
    // Creates every missing folder on the path first.
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    // Owner only, before a byte of the token is written.
    if (!f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) return false;
    const QByteArray bytes = token.toLatin1();
    // A short write fails the call, and returning before commit leaves the target file untouched.
    if (f.write(bytes) != bytes.size()) return false;
    // commit replaces the target with the fully written file.
    return f.commit();
}

}  // namespace dodedir::app
