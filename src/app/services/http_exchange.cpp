/*
 * Sends one HTTP request through a session's network manager and blocks the calling thread in a
 * local event loop. The loop ends when the reply finishes, the time limit passes or the
 * program-wide abort arrives. network_request builds the QNetworkRequest with peer verification, a
 * redirect policy and headers. send_request turns the outcome into an HttpReply or a RequestError,
 * using describe for the error text.
 */
#include "services/http_exchange.h"

#include "dodedir/app/config.h"
#include "services/request_session.h"

#include <QEventLoop>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <memory>
#if QT_CONFIG(ssl)
#include <QSslConfiguration>
#endif

namespace dodedir::app {

QUrl service_url(const QString& path) { return QUrl(CONF->APP_DOMAIN + path, QUrl::StrictMode); }

QString version_check_path(const QString& system_build) {
    return QStringLiteral("/api/version/check?system=") + QString::fromLatin1(QUrl::toPercentEncoding(system_build));
}

QString describe(const HttpRequest& request) {
    return QString::fromLatin1(request.method) + QLatin1Char(' ') + request.url.toString(QUrl::FullyEncoded);
}

namespace {

QNetworkRequest network_request(const HttpRequest& request) {
    QNetworkRequest r(request.url);
    // Redirects are followed except those that would go from HTTPS to HTTP.
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
#if QT_CONFIG(ssl)
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    r.setSslConfiguration(tls);
#endif
    if (request.method == "POST")
        r.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    for (auto it = request.headers.begin(); it != request.headers.end(); ++it)
        r.setRawHeader(it.key().toUtf8(), it.value().toString().toUtf8());
    return r;
}

}  // namespace

HttpReply send_request(RequestSession& session, const HttpRequest& request) {
    QNetworkAccessManager* manager = session.get_session();
    QEventLoop loop;
    bool aborted = false;

    // Connected before the check, so that a quit between the check and the
    // wait still reaches this request.
    QObject guard;
    // The lambda captures locals by reference, so it is tied to guard, which dies with this call.
    // Because guard lives in this thread, the abort arrives queued and runs inside loop.exec.
    QObject::connect(request_abort_hub(), &RequestAbortHub::abort_all, &guard, [&loop, &aborted] {
        aborted = true;
        loop.quit();
    });
    if (requests_aborted()) throw RequestError(describe(request) + QStringLiteral(": the program is closing"));

    const QNetworkRequest r = network_request(request);
    QNetworkReply* reply = request.method == "POST"
                               ? manager->post(r, QJsonDocument(request.json).toJson(QJsonDocument::Compact))
                               : manager->get(r);
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    timer.start(request.time_limit);
    if (!reply->isFinished() && !aborted) loop.exec(QEventLoop::ExcludeUserInputEvents);
    timer.stop();

    // Ownership is taken here, so the reply is deleted on every way out, each throw below
    // included.
    const std::unique_ptr<QNetworkReply> owned(reply);
    if (!reply->isFinished()) {
        reply->abort();
        if (aborted) throw RequestError(describe(request) + QStringLiteral(": the program is closing"));
        // A time_limit of 45000 ms gives 45, so the text reads "no answer within 45 s".
        const auto seconds = std::chrono::duration_cast<std::chrono::duration<double>>(request.time_limit).count();
        throw RequestError(describe(request) + QStringLiteral(": no answer within %1 s").arg(seconds));
    }
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A missing status means no HTTP answer came at all, for example a refused connection. Any
    // status, 404 and 500 included, is returned as a normal reply.
    if (!status.isValid()) throw RequestError(describe(request) + QStringLiteral(": ") + reply->errorString());

    HttpReply out;
    out.status = status.toInt();
    out.body = reply->readAll();
    out.content_type = QString::fromLatin1(reply->rawHeader("Content-Type"));
    return out;
}

}  // namespace dodedir::app
