#pragma once
// One HTTP exchange with the vendor service, waited for in the calling thread
// (a task's pool thread): the answer's status, body and content type, or a
// RequestError naming the method, address and what went wrong.
#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <chrono>
#include <stdexcept>

namespace dodedir::app {

class RequestSession;

// Requests that are given no time limit of their own get this one.
inline constexpr std::chrono::seconds DEFAULT_REQUEST_TIME_LIMIT{60};

struct HttpRequest {
    QByteArray method = "GET";  // "GET" or "POST"
    QUrl url;
    QJsonObject json;           // the body of a POST, sent as UTF-8 JSON
    QVariantMap headers;        // extra request headers
    std::chrono::milliseconds time_limit = DEFAULT_REQUEST_TIME_LIMIT;
};

struct HttpReply {
    int status = 0;
    QByteArray body;
    QString content_type;  // empty when the answer has none
};

class RequestError : public std::runtime_error {
public:
    explicit RequestError(const QString& what) : std::runtime_error(what.toStdString()) {}
    QString text() const { return QString::fromStdString(what()); }
};

// Sends the request and waits for the whole answer. Any HTTP status counts as
// an answer; no answer (connection failure, time limit reached, program
// quitting) throws RequestError.
HttpReply send_request(RequestSession& session, const HttpRequest& request);

// The address APP_DOMAIN + path, kept exactly as written (percent escapes
// included).
QUrl service_url(const QString& path);

// "/api/version/check?system=" + the system build with each space written
// as "%20".
QString version_check_path(const QString& system_build);

// "METHOD URL" for error texts and diagnostics.
QString describe(const HttpRequest& request);

}  // namespace dodedir::app
