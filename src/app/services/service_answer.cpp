/*
 * Turns raw HTTP replies into the JSON objects that the request tasks emit. parse decides whether
 * a body is JSON at all, and answer_object demands an object. decorated_get_answer also wraps
 * bodies that are not JSON, while body_text and failure_message produce the texts used in those
 * objects and in errors.
 */
#include "services/service_answer.h"

#include <QJsonDocument>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QJsonArray>

#include <optional>

namespace dodedir::app {

namespace {

// The parsed document, or nothing when the body is not JSON at all.
std::optional<QJsonDocument> parse(const QByteArray& body) {
    QJsonParseError error{};
    QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError) return std::nullopt;
    return doc;
}

}  // namespace

QJsonObject answer_object(const HttpRequest& request, const HttpReply& reply) {
    const std::optional<QJsonDocument> doc = parse(reply.body);
    if (!doc) throw RequestError(describe(request) + QStringLiteral(": status %1, the answer is not JSON").arg(reply.status));
    // The body "[1,2]" with status 200 passes the first check and throws "…: status 200, the
    // answer is not a JSON object".
    if (!doc->isObject())
        throw RequestError(describe(request) + QStringLiteral(": status %1, the answer is not a JSON object").arg(reply.status));
    return doc->object();
}

QJsonObject decorated_get_answer(const HttpRequest& request, const HttpReply& reply) {
    if (parse(reply.body)) {
        QJsonObject answer = answer_object(request, reply);
        answer.insert(QStringLiteral("_status_code"), reply.status);
        return answer;
    }
    // For the body "<html>" with status 503 and type text/html, the result holds "<html>" under
    // both text and content, 503 and "text/html".
    const QString text = body_text(reply);
    return QJsonObject{{QStringLiteral("text"), text},
                       {QStringLiteral("content"), text},
                       {QStringLiteral("_status_code"), reply.status},
                       {QStringLiteral("_content_type"), reply.content_type}};
}

QString body_text(const HttpReply& reply) {
    static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*\"?([^\";\\s]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    // From text/html; charset="ISO-8859-1" the pattern captures ISO-8859-1, stopping at a quote, a
    // semicolon or whitespace.
    const QRegularExpressionMatch m = charset.match(reply.content_type);
    if (m.hasMatch()) {
        QStringDecoder decoder(m.captured(1).toLatin1().constData());
        // An unknown charset name gives an invalid decoder, and the body then falls back to UTF-8.
        if (decoder.isValid()) return decoder.decode(reply.body);
    }
    return QString::fromUtf8(reply.body);
}

QString failure_message(const QJsonObject& answer) {
    const QJsonValue message = answer.value(QStringLiteral("message"));
    if (message.isString()) return message.toString();
    if (message.isObject()) return QString::fromUtf8(QJsonDocument(message.toObject()).toJson(QJsonDocument::Compact));
    if (message.isArray()) return QString::fromUtf8(QJsonDocument(message.toArray()).toJson(QJsonDocument::Compact));
    // Numbers use QString::number's default format, so 42.0 becomes "42". A null or missing
    // message yields an empty string.
    if (message.isDouble()) return QString::number(message.toDouble());
    if (message.isBool()) return message.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

}  // namespace dodedir::app
