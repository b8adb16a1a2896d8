#pragma once
// What the sign-in tests talk to: the real local service started on a free
// loopback port, and a one-answer HTTP server for answers the service never
// gives.
#include <QByteArray>
#include <QList>
#include <QProcess>
#include <QString>
#include <QTcpServer>
#include <QTemporaryDir>

namespace dodedir::app::testing {

class LocalService {
public:
    LocalService();
    ~LocalService();
    // Starts the service and waits for its "listening on" line.
    bool start();
    // "http://127.0.0.1:PORT".
    const QString& base_url() const { return base_url_; }
    // Adds an account; the password goes through standard input.
    bool add_user(const QString& email, const QString& password, bool verified = true);
    // How many requests to `path` the service has logged so far.
    int requests_to(const QString& path);

private:
    QTemporaryDir data_;
    QProcess process_;
    QString base_url_;
    QByteArray log_;
};

// Answers every request with one canned reply (or never, when silent) and
// keeps the request lines it received.
class CannedServer : public QObject {
    Q_OBJECT
public:
    CannedServer(int status, QByteArray content_type, QByteArray body, bool silent = false);
    QString base_url() const;
    const QList<QByteArray>& request_lines() const { return lines_; }

private:
    void on_connection();
    QTcpServer server_;
    QByteArray reply_;
    bool silent_;
    QList<QByteArray> lines_;
};

}  // namespace dodedir::app::testing
