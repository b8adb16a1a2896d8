#pragma once
// The generic background request: a GET or a POST whose answer arrives as a
// decorated JSON object through request_finished, or as an error through
// request_failed.
#include <QJsonObject>
#include <QString>
#include <QVariantMap>

#include <chrono>
#include <memory>
#include <optional>

#include "services/http_exchange.h"
#include "services/signal_task.h"

namespace dodedir::app {

class RequestSession;

class RequestRunnable : public SignalTask {
public:
    // `type` is "get" or "post"; without a session the task makes its own.
    RequestRunnable(QString url, QJsonObject data, std::optional<QVariantMap> headers,
                    std::shared_ptr<RequestSession> session, QString type = QStringLiteral("get"));

    // Requests are given DEFAULT_REQUEST_TIME_LIMIT unless a caller sets another.
    void set_time_limit(std::chrono::milliseconds limit) { time_limit_ = limit; }

    void run() override;

private:
    QString url_;
    QJsonObject data_;
    std::optional<QVariantMap> headers_;
    std::shared_ptr<RequestSession> session_;
    QString type_;
    std::chrono::milliseconds time_limit_ = DEFAULT_REQUEST_TIME_LIMIT;
};

}  // namespace dodedir::app
