/*
 * Runs one GET or POST on a pool thread and emits either the decoded answer with the HTTP status
 * added as "_status_code", or the error text.
 */
#include "services/request_runnable.h"

#include "dodedir/app/diagnostics.h"
#include "services/request_session.h"
#include "services/service_answer.h"

#include <exception>

namespace dodedir::app {

RequestRunnable::RequestRunnable(QString url, QJsonObject data, std::optional<QVariantMap> headers,
                                 std::shared_ptr<RequestSession> session, QString type)
    : url_(std::move(url)),
      data_(std::move(data)),
      headers_(std::move(headers)),
      session_(std::move(session)),
      type_(std::move(type)) {
    abort_requests_on_quit();
}

void RequestRunnable::run() {
    // The type is matched without regard to case, so "POST" also posts. Any other type, an empty
    // one included, sends a GET, and data_ is ignored.
    const bool post = type_.compare(QLatin1String("post"), Qt::CaseInsensitive) == 0;
    HttpRequest request;
    request.method = post ? "POST" : "GET";
    request.url = QUrl(url_, QUrl::StrictMode);
    if (post) request.json = data_;
    if (headers_) request.headers = *headers_;
    request.time_limit = time_limit_;
    try {
        if (!session_) session_ = std::make_shared<RequestSession>();
        const HttpReply reply = send_request(*session_, request);
        QJsonObject answer;
        if (post) {
            // A POST body must be a JSON object, or a RequestError is thrown. A GET also accepts
            // text bodies through decorated_get_answer.
            answer = answer_object(request, reply);
            answer.insert(QStringLiteral("_status_code"), reply.status);
        } else {
            answer = decorated_get_answer(request, reply);
        }
        emit signals_manager()->request_finished(answer.toVariantMap());
    } catch (const std::exception& e) {
        const QString error = QString::fromUtf8(e.what());
        // Only POST failures are logged, but both kinds are emitted.
        if (post) diag(QStringLiteral("requestrunnable -> ") + error);
        emit signals_manager()->request_failed(error);
    }
    // The session and its connections end on this thread.
    session_.reset();
}

}  // namespace dodedir::app
