/*
 * Holds the program-wide abort state: a flag that is set once and never cleared, and a hub whose
 * signal wakes waiting requests. Each session makes its own network manager lazily.
 */
#include "services/request_session.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkProxy>

#include <atomic>
#include <mutex>

namespace dodedir::app {

namespace {

std::atomic<bool> g_aborted{false};

}  // namespace

void abort_requests_on_quit() {
    static std::once_flag once;
    // Only the first call tries to connect. If no application exists at that moment, later calls
    // do not connect.
    std::call_once(once, [] {
        if (QCoreApplication* app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, request_abort_hub(), &abort_running_requests,
                             Qt::DirectConnection);
    });
}

RequestAbortHub* request_abort_hub() {
    static RequestAbortHub* hub = [] {
        auto* h = new RequestAbortHub;
        // The hub is moved to the application's thread whichever thread first asks for it, and it
        // is never deleted.
        if (QCoreApplication* app = QCoreApplication::instance()) h->moveToThread(app->thread());
        return h;
    }();
    return hub;
}

void abort_running_requests() {
    // The flag is set before the signal, so a request that checks it later still refuses to start.
    g_aborted = true;
    emit request_abort_hub()->abort_all();
}

bool requests_aborted() { return g_aborted; }

RequestSession::RequestSession() { abort_requests_on_quit(); }

RequestSession::~RequestSession() = default;

QNetworkAccessManager* RequestSession::get_session() {
    if (!manager_) {
        manager_ = std::make_unique<QNetworkAccessManager>();
        // Every request goes directly to the host.
        manager_->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    }
    return manager_.get();
}

}  // namespace dodedir::app
