/*
 * Provides two HTTP endpoints for the sign-in tests. LocalService runs the service binary as a
 * child process on a loopback port the system picks, with its data in a temporary folder. It
 * learns the URL from the child's standard output, adds accounts through a second run of the same
 * binary on that data folder, and counts requests in the standard-error log. CannedServer is an
 * in-process QTcpServer that reads one whole request at a time, records its request line, and
 * sends a fixed reply unless it is silent.
 */
#include "login_fixtures.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QtTest>

namespace dodedir::app::testing {

LocalService::LocalService() = default;

LocalService::~LocalService() {
    // Asks the child to stop, then kills it if it has not exited within 5 s, so a stuck service
    // does not outlive the test run.
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        if (!process_.waitForFinished(5000)) process_.kill();
    }
}

bool LocalService::start() {
    // Port 0 lets the service choose a free port; the real one is read back from its "listening
    // on" line.
    process_.start(QStringLiteral(DODEDIR_SERVICE_BIN),
                   {"--host", "127.0.0.1", "--port", "0", "--data", data_.path()});
    if (!process_.waitForStarted(5000)) return false;
    static const QRegularExpression listening(QStringLiteral("listening on (http://127\\.0\\.0\\.1:[0-9]+)"));
    QByteArray out;
    QElapsedTimer t;
    t.start();
    // Output is gathered across reads because the line can arrive in pieces; the whole buffer is
    // matched again every 200 ms for up to 10 s, and false is returned if the line never appears.
    while (t.elapsed() < 10000) {
        process_.waitForReadyRead(200);
        out += process_.readAllStandardOutput();
        const QRegularExpressionMatch m = listening.match(QString::fromUtf8(out));
        if (m.hasMatch()) {
            base_url_ = m.captured(1);
            return true;
        }
    }
    return false;
}

bool LocalService::add_user(const QString& email, const QString& password, bool verified) {
    QProcess add;
    QStringList args{"add-user", email, "--data", data_.path()};
    if (!verified) args << "--unverified";
    add.start(QStringLiteral(DODEDIR_SERVICE_BIN), args);
    if (!add.waitForStarted(5000)) return false;
    // Password plus newline on standard input, then the channel is closed so the command sees end
    // of input.
    add.write(password.toUtf8() + '\n');
    add.closeWriteChannel();
    return add.waitForFinished(30000) && add.exitStatus() == QProcess::NormalExit && add.exitCode() == 0;
}

int LocalService::requests_to(const QString& path) {
    // The log line of a request is written after its answer; give it a moment.
    QTest::qWait(50);
    // readAllStandardError consumes what it returns, so it is appended to log_; the count is
    // therefore over everything logged since start.
    log_ += process_.readAllStandardError();
    int n = 0;
    for (const QByteArray& line : log_.split('\n'))
        if (line.contains(' ' + path.toUtf8() + ' ')) ++n;
    return n;
}

CannedServer::CannedServer(int status, QByteArray content_type, QByteArray body, bool silent) : silent_(silent) {
    reply_ = "HTTP/1.1 " + QByteArray::number(status) + " Canned\r\nContent-Type: " + content_type +
             "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
    server_.listen(QHostAddress::LocalHost, 0);
    connect(&server_, &QTcpServer::newConnection, this, &CannedServer::on_connection);
}

QString CannedServer::base_url() const { return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()); }

void CannedServer::on_connection() {
    // Drains every pending connection; parenting each socket to this object ties its lifetime to
    // the server.
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            // peek leaves a partial request buffered, so the next readyRead sees it whole.
            const QByteArray head = socket->peek(socket->bytesAvailable());
            const qsizetype end = head.indexOf("\r\n\r\n");
            if (end < 0) return;
            static const QRegularExpression length(QStringLiteral("content-length:\\s*([0-9]+)"),
                                                   QRegularExpression::CaseInsensitiveOption);
            const QRegularExpressionMatch m = length.match(QString::fromLatin1(head.left(end)));
            // For example, a blank line at offset 100 with Content-Length 13 gives want = 100 + 4
            // + 13 = 117 bytes; with fewer, it waits.
            const qsizetype want = end + 4 + (m.hasMatch() ? m.captured(1).toLongLong() : 0);
            if (head.size() < want) return;
            const QByteArray request = socket->read(want);
            lines_.append(request.left(request.indexOf("\r\n")));
            // A silent server records the request but never replies, so the client is left
            // waiting.
            if (silent_) return;
            socket->write(reply_);
            socket->disconnectFromHost();
        });
    }
}

}  // namespace dodedir::app::testing
