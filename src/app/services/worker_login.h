#pragma once
// The sign-in request: the payload POSTed to "/api/client_login", or to
// "/api/auto_login" for a remembered sign-in. Any JSON object answer arrives
// through login_request_success_signal with its HTTP status, whatever the
// status; no answer or a body that is not a JSON object through
// login_request_failed_signal.
#include <QJsonObject>
#include <QString>

#include <chrono>
#include <memory>

#include "services/signal_task.h"

namespace dodedir::app {

class RequestSession;

inline constexpr std::chrono::seconds LOGIN_TIME_LIMIT{30};

class WorkerLogin : public SignalTask {
public:
    // `domain` is the service's base address; empty means APP_DOMAIN.
    explicit WorkerLogin(QJsonObject payload, bool auto_login = false, QString domain = {});

    bool is_auto_login() const { return auto_login_; }
    void run() override;

private:
    QJsonObject payload_;
    bool auto_login_;
    QString domain_;
};

}  // namespace dodedir::app
