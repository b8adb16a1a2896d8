#pragma once
// A background POST that checks the service's envelope: post_request_finished
// with the whole answer when its "category" is "success", post_request_failed
// otherwise (for a "failure" with exactly its "message").
#include <QJsonObject>
#include <QString>
#include <QVariantMap>

#include <chrono>
#include <memory>

#include "services/signal_task.h"

namespace dodedir::app {

class RequestSession;

inline constexpr std::chrono::seconds POST_REQUEST_TIME_LIMIT{45};

class PostRequestRunnable : public SignalTask {
public:
    // Without a session the task makes its own.
    PostRequestRunnable(QString url, QJsonObject data, QVariantMap headers, std::shared_ptr<RequestSession> session);

    void run() override;

private:
    QString url_;
    QJsonObject data_;
    QVariantMap headers_;
    std::shared_ptr<RequestSession> session_;
};

}  // namespace dodedir::app
