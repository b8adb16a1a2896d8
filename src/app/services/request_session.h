#pragma once
// The HTTP session every request to the vendor service goes through: no
// proxy (environment proxies and stored credentials are ignored), normal TLS
// certificate verification, and requests that end when the program quits.
#include <QObject>

#include <memory>

class QNetworkAccessManager;

namespace dodedir::app {

class RequestSession {
public:
    RequestSession();
    ~RequestSession();
    RequestSession(const RequestSession&) = delete;
    RequestSession& operator=(const RequestSession&) = delete;

    // The session's network manager, made on the first call in the calling
    // thread; a task calls this on the thread that sends the requests.
    QNetworkAccessManager* get_session();

private:
    std::unique_ptr<QNetworkAccessManager> manager_;
};

// Tells the requests still running to stop at once. Announced when the
// application is about to quit, so that quitting never waits for a request;
// from then on new requests fail without being sent.
class RequestAbortHub : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
signals:
    void abort_all();
};

RequestAbortHub* request_abort_hub();
// Connects the application's quit to abort_running_requests (once); the
// request tasks call it when they are made on the GUI thread.
void abort_requests_on_quit();
// Aborts every running request and refuses new ones.
void abort_running_requests();
bool requests_aborted();

}  // namespace dodedir::app
