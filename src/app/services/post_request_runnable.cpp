/*
 * Runs one POST on a pool thread and reports through its signal hub. A "success" category emits
 * the whole answer object, and anything else emits an error text that is also logged.
 */
#include "services/post_request_runnable.h"

#include "dodedir/app/diagnostics.h"
#include "services/http_exchange.h"
#include "services/request_session.h"
#include "services/service_answer.h"

#include <exception>
#include <optional>

namespace dodedir::app {

PostRequestRunnable::PostRequestRunnable(QString url, QJsonObject data, QVariantMap headers,
                                         std::shared_ptr<RequestSession> session)
    : url_(std::move(url)), data_(std::move(data)), headers_(std::move(headers)), session_(std::move(session)) {
    // Called on the creating thread, so the quit-time abort is connected before the task runs.
    abort_requests_on_quit();
}

void PostRequestRunnable::run() {
    HttpRequest request;
    request.method = "POST";
    request.url = QUrl(url_, QUrl::StrictMode);
    request.json = data_;
    request.headers = headers_;
    request.time_limit = POST_REQUEST_TIME_LIMIT;
    std::optional<QString> error;
    try {
        if (!session_) session_ = std::make_shared<RequestSession>();
        const QJsonObject answer = answer_object(request, send_request(*session_, request));
        const QJsonValue category = answer.value(QStringLiteral("category"));
        // A category that is present but not "success", of any JSON type, takes its text from
        // failure_message, which is empty when the message is missing or null.
        if (category == QLatin1String("success")) {
            emit signals_manager()->post_request_finished(answer.toVariantMap());
        } else if (category.isUndefined()) {
            error = describe(request) + QStringLiteral(": the answer has no category");
        } else {
            error = failure_message(answer);
        }
    } catch (const std::exception& e) {
        error = QString::fromUtf8(e.what());
    }
    if (error) {
        diag(QStringLiteral("postrequestrunnable -> ") + *error);
        emit signals_manager()->post_request_failed(*error);
    }
    // Drops this task's reference, so a session made in run ends on this thread.
    session_.reset();
}

}  // namespace dodedir::app
