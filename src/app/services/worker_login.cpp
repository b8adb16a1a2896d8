/*
 * Sends the sign-in payload as a JSON POST from a background task and reports the outcome through
 * the signals manager. On success it passes the parsed answer and its HTTP status, and on any
 * exception it passes the exception text. The constructor calls abort_requests_on_quit before any
 * request runs.
 */
#include "services/worker_login.h"

#include "dodedir/app/diagnostics.h"
#include "services/http_exchange.h"
#include "services/request_session.h"
#include "services/service_answer.h"

#include <exception>

namespace dodedir::app {

WorkerLogin::WorkerLogin(QJsonObject payload, bool auto_login, QString domain)
    : payload_(std::move(payload)), auto_login_(auto_login), domain_(std::move(domain)) {
    abort_requests_on_quit();
}

void WorkerLogin::run() {
    HttpRequest request;
    request.method = "POST";
    const QString path = auto_login_ ? QStringLiteral("/api/auto_login") : QStringLiteral("/api/client_login");
    request.url = domain_.isEmpty() ? service_url(path) : QUrl(domain_ + path, QUrl::StrictMode);
    request.json = payload_;
    request.time_limit = LOGIN_TIME_LIMIT;
    try {
        RequestSession session;
        const HttpReply reply = send_request(session, request);
        diag(QStringLiteral("sign-in status %1").arg(reply.status));
        // Both send_request and answer_object report failure by throwing into the catch below, so
        // the success signal goes out only once a JSON object answer exists.
        const QJsonObject answer = answer_object(request, reply);
        emit signals_manager()->login_request_success_signal(answer.toVariantMap(), reply.status);
    } catch (const std::exception& e) {
        diag(QStringLiteral("Connection error: ") + QString::fromUtf8(e.what()));
        emit signals_manager()->login_request_failed_signal(QString::fromUtf8(e.what()));
    }
}

}  // namespace dodedir::app
