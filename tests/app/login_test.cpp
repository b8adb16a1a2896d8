// The request layer, the remembered sign-in token and the sign-in window
// (Qt Test, offscreen), against the real local service started on a free
// loopback port and, for answers it never gives, a canned one-answer server.
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTranslator>
#include <QtTest>
#include <sys/stat.h>

#include <functional>
#include <memory>

#include "components/login/field_filter.h"
#include "components/login/login_texts.h"
#include "components/login/login_window.h"
#include "components/login/passtoken.h"
#include "dodedir/app/config.h"
#include "dodedir/theme/tokens.h"
#include "login_fixtures.h"
#include "mainwindow/main_window.h"
#include "services/http_exchange.h"
#include "services/post_request_runnable.h"
#include "services/request_runnable.h"
#include "services/request_session.h"
#include "services/worker_login.h"

using namespace dodedir::app;
using dodedir::app::testing::CannedServer;
using dodedir::app::testing::LocalService;

namespace {

// Password given to every account in initTestCase and typed by the window tests.
const QString kPassword = QStringLiteral("correct horse 7");
// Same key that main writes as PASSTOKEN_SECRET_KEY, so tokens made here with hand_made_token or
// sign_passtoken verify against the program's key.
const QByteArray kKey = "TestOnlyKeyAbcde";

// Set in main once the service is listening; base() and the request counts dereference it.
LocalService* g_service = nullptr;

QString base() { return g_service->base_url(); }

// What one task reported, collected on the GUI thread.
struct Reports {
    QList<QVariantMap> answers;
    QList<int> statuses;
    QStringList errors;
    // Sums answers and errors, so waiting for count() > 0 ends on whichever signal comes first.
    int count() const { return int(answers.size() + errors.size()); }
};

// qWaitFor keeps processing events while waiting, which lets queued signals from pool threads
// reach the lambdas.
bool wait_for(const std::function<bool()>& done, int ms = 20000) { return QTest::qWaitFor(done, ms); }

// Signals are connected before the task starts so none is missed. The context object lives on this
// thread's stack, so the lambdas run here through queued connections and are cut off when the
// function returns.
Reports run_request(RequestRunnable* task) {
    Reports r;
    QObject context;
    QObject::connect(task->signals_manager(), &SignalsManager::request_finished, &context,
                     [&r](const QVariantMap& m) { r.answers.append(m); });
    QObject::connect(task->signals_manager(), &SignalsManager::request_failed, &context,
                     [&r](const QString& e) { r.errors.append(e); });
    QThreadPool::globalInstance()->start(task);
    // The wait result is not checked: on a timeout r comes back empty and the caller's size checks
    // fail instead.
    wait_for([&r] { return r.count() > 0; });
    return r;
}

Reports run_post(PostRequestRunnable* task) {
    Reports r;
    QObject context;
    QObject::connect(task->signals_manager(), &SignalsManager::post_request_finished, &context,
                     [&r](const QVariantMap& m) { r.answers.append(m); });
    QObject::connect(task->signals_manager(), &SignalsManager::post_request_failed, &context,
                     [&r](const QString& e) { r.errors.append(e); });
    QThreadPool::globalInstance()->start(task);
    wait_for([&r] { return r.count() > 0; });
    return r;
}

// Same pattern as run_request, but the success signal also carries the HTTP status, collected into
// statuses.
Reports run_login(WorkerLogin* task) {
    Reports r;
    QObject context;
    QObject::connect(task->signals_manager(), &SignalsManager::login_request_success_signal, &context,
                     [&r](const QVariantMap& m, int status) {
                         r.answers.append(m);
                         r.statuses.append(status);
                     });
    QObject::connect(task->signals_manager(), &SignalsManager::login_request_failed_signal, &context,
                     [&r](const QString& e) { r.errors.append(e); });
    QThreadPool::globalInstance()->start(task);
    wait_for([&r] { return r.count() > 0; });
    return r;
}

QJsonObject password_payload(const QString& email, const QString& password) {
    return QJsonObject{{"email", email}, {"password", password}, {"mac_address", "aa:bb:cc:dd:ee:ff"},
                       {"system", "Linux Dodedir"}, {"hostname", "test"}, {"version", "1.5.2"}};
}

// user_id is a QJsonValue so callers can pass a number or the id taken from a service answer.
QJsonObject auto_payload(const QJsonValue& user_id, const QString& refresh_token) {
    return QJsonObject{{"user_id", user_id}, {"refresh_token", refresh_token}, {"mac_address", "aa:bb:cc:dd:ee:ff"},
                       {"system", "Linux Dodedir"}, {"hostname", "test"}, {"version", "1.5.2"}};
}

// Signs in directly and returns the answer (with its refresh token).
QVariantMap sign_in(const QString& email) {
    // value(0) yields an empty map when no answer arrived.
    const Reports r = run_login(new WorkerLogin(password_payload(email, kPassword)));
    return r.answers.value(0);
}

QString b64(const QByteArray& bytes) {
    // URL-safe base64 without padding, the encoding used for each of the three dot-separated token
    // parts.
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QByteArray unb64(const QString& text) {
    return QByteArray::fromBase64(text.toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// A compact signature over any header and payload, with any HMAC.
QString hand_made_token(const QByteArray& header, const QByteArray& payload, QCryptographicHash::Algorithm alg,
                        const QByteArray& key) {
    // The signing input is the two encoded parts joined by a dot; taking any algorithm lets the
    // tests build tokens with the wrong one.
    const QString input = b64(header) + '.' + b64(payload);
    return input + '.' + b64(QMessageAuthenticationCode::hash(input.toLatin1(), key, alg));
}

bool write_text(const QString& path, const QByteArray& bytes) {
    // Creates the parent folder first; if that fails, the open below fails and false is returned.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // True only when every byte was written.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// The permission bits of a file (-1 when it cannot be read).
int unix_mode(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return -1;
    // Keeps permission, setuid, setgid and sticky bits; a regular file with st_mode 0100600 gives
    // 0600.
    return int(st.st_mode & 07777);
}

// The links the program asks the desktop to open, instead of a browser.
class UrlRecorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // A slot, because QDesktopServices::setUrlHandler calls it by the name "open".
    void open(const QUrl& url) { opened.append(url); }
};

void close_main_windows() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<MainWindow*>(w)) {
            w->close();
        }
    // Delivers pending deferred deletions now, so objects scheduled for deletion by the close are
    // gone before the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

class LoginTest : public QObject {
    Q_OBJECT

    UrlRecorder urls_;

private slots:
    void initTestCase() {
        // Routes http and https links to urls_, so no browser opens and the tests can see which
        // links were asked for.
        QDesktopServices::setUrlHandler("http", &urls_, "open");
        QDesktopServices::setUrlHandler("https", &urls_, "open");
        // The second account is added unverified; the other three are verified.
        QVERIFY(g_service->add_user("ada@example.com", kPassword));
        QVERIFY(g_service->add_user("bob@example.com", kPassword, false));
        QVERIFY(g_service->add_user("eve@example.com", kPassword));
        QVERIFY(g_service->add_user("win@example.com", kPassword));
    }

    void cleanupTestCase() {
        QDesktopServices::unsetUrlHandler("http");
        QDesktopServices::unsetUrlHandler("https");
    }

    // Runs after each test; removing the token file stops a remembered sign-in from one test
    // starting an automatic sign-in in the next.
    void cleanup() {
        close_main_windows();
        QFile::remove(passtoken_path());
        urls_.opened.clear();
    }

    // ---- request layer -------------------------------------------------

    void get_answers_are_decorated() {
        // HTML page with 404: delivered as text, not as a failure.
        Reports r = run_request(new RequestRunnable(base() + "/no/such/page", {}, std::nullopt, nullptr, "get"));
        QCOMPARE(r.errors, QStringList());
        QCOMPARE(r.answers.size(), 1);
        QVariantMap a = r.answers[0];
        // An HTML page with status 404 is an answer, not a failure: status, text, content and
        // content type are added to the map.
        QCOMPARE(a.value("_status_code").toInt(), 404);
        QVERIFY(a.value("text").toString().contains("404 Not Found"));
        QCOMPARE(a.value("content"), a.value("text"));
        QVERIFY2(a.value("_content_type").toString().startsWith("text/html"), qPrintable(a.value("_content_type").toString()));

        // JSON body: the object itself plus the status, no text fields.
        r = run_request(new RequestRunnable(base() + version_check_path("Linux Dodedir"), {}, std::nullopt,
                                            std::make_shared<RequestSession>(), "get"));
        QCOMPARE(r.answers.size(), 1);
        a = r.answers[0];
        QCOMPARE(a.value("category").toString(), QString("success"));
        QCOMPARE(a.value("_status_code").toInt(), 200);
        QVERIFY(a.value("latest_version").toMap().contains("number"));
        // A JSON body is delivered as its own object plus _status_code, without the text fields.
        QVERIFY(!a.contains("text"));
        QVERIFY(!a.contains("_content_type"));
    }

    void post_needs_a_json_answer() {
        // The browser page answers a POST with HTML: that is a failure.
        Reports r = run_request(new RequestRunnable(base() + "/register", {{"a", 1}}, std::nullopt, nullptr, "post"));
        QCOMPARE(r.answers.size(), 0);
        QCOMPARE(r.errors.size(), 1);
        // The error text names the URL that was requested.
        QVERIFY2(r.errors[0].contains("/register"), qPrintable(r.errors[0]));

        // A JSON answer arrives with its status, whatever the category.
        r = run_request(new RequestRunnable(base() + "/api/client_login", password_payload("ada@example.com", "nope"),
                                            std::nullopt, nullptr, "post"));
        QCOMPARE(r.answers.size(), 1);
        QCOMPARE(r.answers[0].value("message").toString(), QString("wrong password"));
        // A failure reported in JSON still arrives as an answer with its HTTP status.
        QCOMPARE(r.answers[0].value("_status_code").toInt(), 200);
    }

    void get_with_a_json_array_fails() {
        CannedServer server(200, "application/json", "[1, 2]");
        const Reports r = run_request(new RequestRunnable(server.base_url() + "/x", {}, std::nullopt, nullptr, "get"));
        QCOMPARE(r.answers.size(), 0);
        QCOMPARE(r.errors.size(), 1);
    }

    void post_request_checks_the_envelope_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QString>("error");
        // Each failure row expects the service's message as the only error text, including the 401
        // refusal of a forged refresh token.
        QTest::newRow("failure message exactly") << "/api/client_login" << password_payload("ada@example.com", "bad")
                                                 << false << "wrong password";
        QTest::newRow("other failure") << "/api/client_login" << password_payload("nobody@example.com", "x") << false
                                       << "no user";
        QTest::newRow("refused with 401") << "/api/auto_login" << auto_payload(1, "forged") << false
                                          << "invalid refresh token";
        QTest::newRow("success") << "/api/client_login" << password_payload("ada@example.com", kPassword) << true << "";
    }
    void post_request_checks_the_envelope() {
        QFETCH(QString, url);
        QFETCH(QJsonObject, data);
        QFETCH(bool, succeeds);
        QFETCH(QString, error);
        // PostRequestRunnable reports an answer only for category "success"; any other category
        // becomes an error carrying the message.
        const Reports r = run_post(new PostRequestRunnable(base() + url, data, {}, nullptr));
        // Exactly one signal, whatever the outcome.
        QCOMPARE(r.count(), 1);
        if (succeeds) {
            QCOMPARE(r.answers.size(), 1);
            QCOMPARE(r.answers[0].value("category").toString(), QString("success"));
            QVERIFY(r.answers[0].value("user").toMap().contains("id"));
        } else {
            QCOMPARE(r.errors, QStringList{error});
        }
    }

    void post_request_without_category_or_json_fails() {
        CannedServer no_category(200, "application/json", R"({"message": "hello"})");
        Reports r = run_post(new PostRequestRunnable(no_category.base_url() + "/v2/mapping", {}, {}, nullptr));
        QCOMPARE(r.answers.size(), 0);
        QCOMPARE(r.errors.size(), 1);
        // Without a category the error is not simply the message field.
        QVERIFY(r.errors[0] != "hello");

        r = run_post(new PostRequestRunnable(base() + "/register", {}, {}, nullptr));
        QCOMPARE(r.answers.size(), 0);
        QCOMPARE(r.errors.size(), 1);
    }

    void post_request_sends_its_headers() {
        CannedServer server(200, "application/json", R"({"category": "success"})");
        const Reports r = run_post(new PostRequestRunnable(server.base_url() + "/v2/mapping", {{"prompt", "x"}},
                                                           {{"X-Trace", "abc"}}, nullptr));
        QCOMPARE(r.answers.size(), 1);
        // CannedServer keeps only request lines, so this confirms the method and path of the POST.
        QCOMPARE(server.request_lines().value(0), QByteArray("POST /v2/mapping HTTP/1.1"));
    }

    void login_delivers_every_json_answer_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("delivered");
        // Every JSON object is delivered with its status, even 500; HTML bodies and a JSON array
        // become errors.
        QTest::newRow("500 with JSON") << 500 << QByteArray(R"({"category":"failure","message":"wrong password"})") << true;
        QTest::newRow("200 with JSON") << 200 << QByteArray(R"({"category":"success","user":{"id":3}})") << true;
        QTest::newRow("200 with HTML") << 200 << QByteArray("<html>busy</html>") << false;
        QTest::newRow("502 with HTML") << 502 << QByteArray("<html>gateway</html>") << false;
        QTest::newRow("JSON array") << 200 << QByteArray("[]") << false;
    }
    void login_delivers_every_json_answer() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, delivered);
        // The content type is picked from the body's first character, '<' meaning HTML.
        CannedServer server(status, body.startsWith('<') ? "text/html" : "application/json", body);
        // The third argument points the worker at the canned server instead of the configured
        // service.
        const Reports r = run_login(new WorkerLogin(password_payload("a@b.c", "x"), false, server.base_url()));
        QCOMPARE(r.count(), 1);
        QCOMPARE(server.request_lines().value(0), QByteArray("POST /api/client_login HTTP/1.1"));
        if (delivered) {
            QCOMPARE(r.statuses, QList<int>{status});
            // The answer equals the body object; the status travels separately in the signal.
            QCOMPARE(r.answers[0], QJsonDocument::fromJson(body).object().toVariantMap());
        } else {
            QCOMPARE(r.errors.size(), 1);
        }
    }

    void login_reaches_the_service() {
        // Too many wrong passwords: a JSON answer with 429, still delivered.
        for (int i = 0; i < 5; ++i) {
            const Reports r = run_login(new WorkerLogin(password_payload("eve@example.com", "wrong")));
            QCOMPARE(r.statuses, QList<int>{200});
            QCOMPARE(r.answers[0].value("message").toString(), QString("wrong password"));
        }
        const Reports blocked = run_login(new WorkerLogin(password_payload("eve@example.com", kPassword)));
        QCOMPARE(blocked.statuses, QList<int>{429});
        QCOMPARE(blocked.answers[0].value("category").toString(), QString("failure"));

        // The remembered sign-in goes to /api/auto_login and needs the refresh token.
        const QVariantMap first = sign_in("ada@example.com");
        const QVariant id = first.value("user").toMap().value("id");
        const QString token = first.value("refresh_token").toString();
        QVERIFY(!token.isEmpty());
        // requests_to counts over the whole run, so the count is taken before and compared after.
        const int before = g_service->requests_to("/api/auto_login");
        // The second argument selects the automatic sign-in, which the service logs under
        // /api/auto_login.
        Reports r = run_login(new WorkerLogin(auto_payload(QJsonValue::fromVariant(id), token), true));
        QCOMPARE(r.statuses, QList<int>{200});
        QCOMPARE(r.answers[0].value("user").toMap().value("id"), id);
        QCOMPARE(g_service->requests_to("/api/auto_login"), before + 1);
        // The token was spent.
        r = run_login(new WorkerLogin(auto_payload(QJsonValue::fromVariant(id), token), true));
        // Reusing the same refresh token is refused with 401.
        QCOMPARE(r.statuses, QList<int>{401});
    }

    void connection_failures_are_errors() {
        // A port that was free a moment ago and is now closed, so the connection is refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const QString url = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
        closed.close();
        const Reports login = run_login(new WorkerLogin(password_payload("a@b.c", "x"), false, url));
        QCOMPARE(login.errors.size(), 1);
        const Reports get = run_request(new RequestRunnable(url + "/x", {}, std::nullopt, nullptr, "get"));
        QCOMPARE(get.errors.size(), 1);
        // The error text names the URL that could not be reached.
        QVERIFY2(get.errors[0].contains(url), qPrintable(get.errors[0]));
    }

    void version_check_query_keeps_spaces_as_percent_20() {
        // Spaces in the system name are encoded as %20, not '+', both in the path and on the wire.
        QCOMPARE(version_check_path("Windows Dodedir Store"), QString("/api/version/check?system=Windows%20Dodedir%20Store"));
        CannedServer server(200, "application/json", R"({"category":"success"})");
        const Reports r = run_request(new RequestRunnable(server.base_url() + version_check_path("Windows Dodedir Store"),
                                                          {}, std::nullopt, nullptr, "get"));
        QCOMPARE(r.answers.size(), 1);
        QCOMPARE(server.request_lines().value(0),
                 QByteArray("GET /api/version/check?system=Windows%20Dodedir%20Store HTTP/1.1"));
    }

    void a_request_without_answer_ends_at_its_time_limit() {
        CannedServer silent(200, "application/json", "{}", true);
        auto* task = new RequestRunnable(silent.base_url() + "/x", {}, std::nullopt, nullptr, "get");
        // A 300 ms limit against a server that never replies must end with an error rather than
        // waiting.
        task->set_time_limit(std::chrono::milliseconds(300));
        const Reports r = run_request(task);
        QCOMPARE(r.errors.size(), 1);
        QVERIFY2(r.errors[0].contains("no answer within"), qPrintable(r.errors[0]));
    }

    // ---- remembered sign-in token ----------------------------------------

    void token_round_trip_and_header() {
        // A fixed time makes the header bytes predictable.
        const qint64 now = 1'700'000'000;
        const QJsonObject credentials{{"user_id", 42}, {"refresh_token", "abc"}};
        const QString token = sign_passtoken(credentials, PASSTOKEN_VALIDITY_SECONDS, kKey, now);
        const QStringList parts = token.split('.');
        QCOMPARE(parts.size(), 3);
        // exp minus iat is 1702592000 - 1700000000 = 2,592,000 s, the PASSTOKEN_VALIDITY_SECONDS
        // used above.
        QCOMPARE(unb64(parts[0]), QByteArray(R"({"alg":"HS512","iat":1700000000,"exp":1702592000})"));
        // The signature is the HMAC-SHA-512 of the first two parts.
        QCOMPARE(unb64(parts[2]), QMessageAuthenticationCode::hash((parts[0] + '.' + parts[1]).toLatin1(), kKey,
                                                                    QCryptographicHash::Sha512));
        // Checked at exactly iat + validity and still accepted, so the expiry time itself is
        // valid.
        const auto payload = verify_passtoken(token.toLatin1(), kKey, now + PASSTOKEN_VALIDITY_SECONDS);
        QVERIFY(payload.has_value());
        QCOMPARE(*payload, credentials);
        // A null user_id survives signing and verifying unchanged.
        QCOMPARE(QJsonObject({{"user_id", QJsonValue::Null}}),
                 *verify_passtoken(sign_passtoken({{"user_id", QJsonValue::Null}}, 60, kKey, now).toLatin1(), kKey, now));
    }

    void token_refusals_data() {
        const qint64 now = 1'700'000'000;
        const QByteArray header = R"({"alg":"HS512","iat":1700000000,"exp":1702592000})";
        const QByteArray payload = R"({"user_id":7,"refresh_token":"r"})";
        // A valid token is split so each row can change one part and keep the others.
        const QString good = hand_made_token(header, payload, QCryptographicHash::Sha512, kKey);
        const QStringList parts = good.split('.');
        QTest::addColumn<QString>("token");
        QTest::addColumn<qint64>("now");
        QTest::newRow("payload changed") << parts[0] + '.' + b64(R"({"user_id":8,"refresh_token":"r"})") + '.' + parts[2] << now;
        // The first two signature characters are overwritten with "AA".
        QTest::newRow("signature changed") << parts[0] + '.' + parts[1] + '.' + QString(parts[2]).replace(0, 2, "AA") << now;
        QTest::newRow("signature cut") << parts[0] + '.' + parts[1] + '.' + parts[2].left(40) << now;
        QTest::newRow("other key") << hand_made_token(header, payload, QCryptographicHash::Sha512, "OtherKeyAbcdefgh") << now;
        QTest::newRow("HS256") << hand_made_token(R"({"alg":"HS256","iat":1700000000,"exp":1702592000})", payload,
                                                  QCryptographicHash::Sha256, kKey) << now;
        QTest::newRow("HS384 claimed, HS512 signed")
            << hand_made_token(R"({"alg":"HS384","iat":1700000000,"exp":1702592000})", payload,
                               QCryptographicHash::Sha512, kKey) << now;
        QTest::newRow("none") << b64(R"({"alg":"none","iat":1700000000,"exp":1702592000})") + '.' + b64(payload) + '.' << now;
        // One second past exp.
        QTest::newRow("expired") << good << now + PASSTOKEN_VALIDITY_SECONDS + 1;
        QTest::newRow("no expiry") << hand_made_token(R"({"alg":"HS512","iat":1700000000})", payload,
                                                      QCryptographicHash::Sha512, kKey) << now;
        QTest::newRow("payload not an object") << hand_made_token(header, "[7]", QCryptographicHash::Sha512, kKey) << now;
        QTest::newRow("two parts") << parts[0] + '.' + parts[1] << now;
        QTest::newRow("empty") << QString() << now;
    }
    void token_refusals() {
        QFETCH(QString, token);
        QFETCH(qint64, now);
        QString why;
        QVERIFY(!verify_passtoken(token.toLatin1(), kKey, now, &why).has_value());
        // Every refusal must also give a non-empty reason.
        QVERIFY(!why.isEmpty());
    }

    void token_file_is_private_and_replaced_whole() {
        QTemporaryDir dir;
        const QString path = dir.filePath("sub/auto_login_info");
        // The old content is longer and the file is readable by group and others, so the check
        // below shows the file is replaced, not overwritten in place.
        QVERIFY(write_text(path, "old token that is longer than the new one................................"));
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                                QFileDevice::ReadOther));
        const QString token = gen_passtoken({{"user_id", 5}, {"refresh_token", "t"}});
        QVERIFY(write_passtoken_file(path, token));
        // Owner read and write only, whatever mode the earlier file had.
        QCOMPARE(unix_mode(path), 0600);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLatin1(f.readAll()), token);
        QCOMPARE(extract_passtoken(path), QJsonObject({{"user_id", 5}, {"refresh_token", "t"}}));
        // A missing file gives an empty object.
        QCOMPARE(extract_passtoken(dir.filePath("missing")), QJsonObject());
    }

    // ---- field checks ------------------------------------------------------

    void field_filter_data() {
        QTest::addColumn<bool>("email");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<int>("cursor_after");
        // The cursor moves back by the characters removed before it: "ab c" at 3 loses one space
        // before the cursor, giving 2.
        QTest::newRow("space typed in e-mail") << true << "ab c" << 3 << "abc" << 2;
        // All three spaces lie before the cursor at 9, so it ends at 6.
        QTest::newRow("pasted e-mail with spaces") << true << " a b@c.d " << 9 << "ab@c.d" << 6;
        QTest::newRow("e-mail removal after the cursor") << true << "a@b c" << 1 << "a@bc" << 1;
        QTest::newRow("every allowed e-mail sign") << true << "a.!#$%&'*+/=?^_`{|}~-@Z9" << 0 << "a.!#$%&'*+/=?^_`{|}~-@Z9" << 0;
        // ë and 例 are both before the cursor at 9, so it ends at 7.
        QTest::newRow("non-ASCII letters in e-mail") << true << QString::fromUtf8("zoë@例.com") << 9 << "zo@.com" << 7;
        QTest::newRow("e-mail brackets and comma") << true << "a<b>,c;d" << 8 << "abcd" << 4;
        QTest::newRow("password keeps spaces") << false << "a b ~" << 5 << "a b ~" << 5;
        QTest::newRow("password drops non-ASCII") << false << QString::fromUtf8("pässwort") << 2 << "psswort" << 1;
        // The tab is one UTF-16 unit and the emoji two, all before the cursor at 6, so 3 are
        // removed and it ends at 3.
        QTest::newRow("password drops tabs and emoji") << false << QString::fromUtf8("a\tb😀c") << 6 << "abc" << 3;
    }
    void field_filter() {
        QFETCH(bool, email);
        QFETCH(QString, text);
        QFETCH(int, cursor);
        QFETCH(QString, kept);
        QFETCH(int, cursor_after);
        // The function pointer selects the e-mail or password rule for which characters stay.
        const FilteredField f = filter_field(text, cursor, email ? &email_char_allowed : &password_char_allowed);
        QCOMPARE(f.text, kept);
        QCOMPARE(f.cursor, cursor_after);
    }

    void fields_in_the_window() {
        LoginWindow w("en");
        QLineEdit* email = w.email_field();
        QLineEdit* password = w.password_field();
        // The connect button stays disabled until both fields hold text.
        QVERIFY(!w.connect_button()->isEnabled());
        // The typed space is dropped as it is typed.
        QTest::keyClicks(email, "ad a@example.com");
        QCOMPARE(email->text(), QString("ada@example.com"));
        QVERIFY(!w.connect_button()->isEnabled());
        QTest::keyClicks(password, "se cret");
        QCOMPARE(password->text(), QString("se cret"));
        QVERIFY(w.connect_button()->isEnabled());
        // Pasted text: every disallowed character goes, the rest stays.
        email->selectAll();
        // The paste replaces the selection, and the space and ä are dropped from it.
        email->insert(QString::fromUtf8("new user@exämple.com"));
        QCOMPARE(email->text(), QString("newuser@exmple.com"));
        password->insert(QString::fromUtf8("é"));
        QCOMPARE(password->text(), QString("se cret"));
        // Clearing a field asks for it and disables the button.
        email->clear();
        // An emptied field shows the Required note in the error colour.
        QCOMPARE(w.email_label()->text(), email_label_text(FieldNote::Required));
        QVERIFY(w.email_label()->text().contains(dodedir::theme::tokens::ERROR));
        QVERIFY(!w.connect_button()->isEnabled());
        password->clear();
        QCOMPARE(w.password_label()->text(), password_label_text(FieldNote::Required));
        QTest::keyClicks(email, "x@y.z");
        // Typing again restores the plain label.
        QCOMPARE(w.email_label()->text(), QString("EMAIL"));
        // The eye shows and hides the password.
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        w.eye_action()->trigger();
        QCOMPARE(password->echoMode(), QLineEdit::Normal);
        w.eye_action()->trigger();
        QCOMPARE(password->echoMode(), QLineEdit::Password);
    }

    void window_texts() {
        LoginWindow w("en");
        QCOMPARE(w.windowTitle(), QString("Brindle Dodedir v1.5.2"));
        // The window size is checked exactly.
        QCOMPARE(w.size(), QSize(300, 564));
        QCOMPARE(w.connect_button()->text(), QString("CONNECT TO BRINDLE DODEDIR"));
        QCOMPARE(w.reset_link()->text(),
                 QString("<a href=\"%1/reset_password\" style=\"text-decoration: none;\">Forgot your password?</a>").arg(base()));
        QCOMPARE(w.register_link()->text(),
                 QString("Need an account? <a href=\"%1/register\" style=\"text-decoration: none;\">Register</a>").arg(base()));
        QCOMPARE(w.progress_bar()->objectName(), QString("BlueProgressBar"));
        // A maximum of 0 makes the bar an indeterminate busy indicator.
        QCOMPARE(w.progress_bar()->maximum(), 0);
        QVERIFY(w.info_row()->isHidden());
        QVERIFY(w.progress_bar()->isHidden());
        QVERIFY(w.info_close_button()->isHidden());
        QCOMPARE(w.info_close_button()->objectName(), QString("ghostButton"));
    }

    void chinese_texts() {
        QTranslator zh;
        // The catalogue is installed before the window is built, so its texts are translated from
        // the start.
        QVERIFY(zh.load(":/langs/translations/brindle_zh.qm"));
        QCoreApplication::installTranslator(&zh);
        LoginWindow w("zh");
        QCOMPARE(w.email_label()->text(), QString::fromUtf8("邮箱"));
        QCOMPARE(w.connect_button()->text(), QString::fromUtf8("登录 BRINDLE DODEDIR"));
        // A failure answer with status 500 shows both the general info text and the wrong-password
        // note.
        w.on_login_response({{"category", "failure"}, {"message", "wrong password"}}, 500);
        QCOMPARE(w.info_label()->text(), QString::fromUtf8("无法从服务器获取数据"));
        QVERIFY(w.password_label()->text().contains(QString::fromUtf8("密码错误")));
        QVERIFY(w.password_label()->text().contains(dodedir::theme::tokens::ERROR));
        // Back in English once the catalogue is gone.
        QCoreApplication::removeTranslator(&zh);
        // After the translator is removed, refresh_language sets every visible text again,
        // including the info label.
        w.refresh_language();
        QCOMPARE(w.email_label()->text(), QString("EMAIL"));
        QCOMPARE(w.info_label()->text(), QString("Cannot retrieve data from server"));
    }

    // ---- answers through the window -----------------------------------------

    void response_table_data() {
        const QString err = dodedir::theme::tokens::ERROR;
        const QString ok = dodedir::theme::tokens::SUCCESS;
        QTest::addColumn<QVariantMap>("answer");
        QTest::addColumn<int>("status");
        // Labels below use the colour tokens, so the expected HTML follows the theme.
        QTest::addColumn<QString>("info");  // empty: the row stays hidden
        QTest::addColumn<QString>("email_label");
        QTest::addColumn<QString>("password_label");
        QTest::addColumn<bool>("opens");
        const QString cannot = "Cannot retrieve data from server";
        const QString not_found = QString("EMAIL - <span style=\"color: %1; font-style: italic;\">User not found</span>").arg(err);
        const QString wrong = QString("PASSWORD - <span style=\"color: %1; font-style: italic;\">Wrong password</span>").arg(err);
        const QVariantMap user{{"id", 9}, {"email", "z@example.com"}};
        QTest::newRow("success") << QVariantMap{{"category", "success"}, {"user", user}, {"latest_version", QVariantMap{{"number", "2.0"}}}}
                                 << 200 << "" << "EMAIL" << "PASSWORD" << true;
        // Success without a user map, or with a text in its place, is treated like an unreadable
        // answer.
        QTest::newRow("success without user") << QVariantMap{{"category", "success"}} << 200 << cannot << "EMAIL" << "PASSWORD" << false;
        QTest::newRow("success with a text user") << QVariantMap{{"category", "success"}, {"user", "z"}} << 200 << cannot << "EMAIL"
                                                  << "PASSWORD" << false;
        QTest::newRow("no user") << QVariantMap{{"category", "failure"}, {"message", "no user"}} << 200 << "" << not_found
                                 << "PASSWORD" << false;
        QTest::newRow("wrong password") << QVariantMap{{"category", "failure"}, {"message", "wrong password"}} << 200 << ""
                                        << "EMAIL" << wrong << false;
        QTest::newRow("wrong password with 500") << QVariantMap{{"category", "failure"}, {"message", "wrong password"}} << 500
                                                 << cannot << "EMAIL" << wrong << false;
        QTest::newRow("unverified") << QVariantMap{{"category", "failure"}, {"message", "unverified email"}} << 200
                                    << "Email not verified, <a href=\"" + base() + "/account?email=q%2Bw%40x.y\" style=\"color: " + ok +
                                           ";\">verify email</a>"
                                    << "EMAIL" << "PASSWORD" << false;
        QTest::newRow("version too low") << QVariantMap{{"category", "failure"}, {"message", "version too low"}} << 200
                                         << QString("<p><span style=\"color: %1; font-style: italic;\">Version too low,</span> "
                                                    "<a href=\"%2/download\" style=\"color: %3;\">update</a></p>").arg(err, base(), ok)
                                         << "EMAIL" << "PASSWORD" << false;
        // Any other message is shown with < and > escaped.
        QTest::newRow("other message") << QVariantMap{{"category", "failure"}, {"message", "too <many> attempts"}} << 429
                                       << "too &lt;many&gt; attempts" << "EMAIL" << "PASSWORD" << false;
        // A failure without a message shows nothing at all.
        QTest::newRow("failure without message") << QVariantMap{{"category", "failure"}} << 200 << "" << "EMAIL" << "PASSWORD" << false;
        QTest::newRow("no category") << QVariantMap{{"message", "x"}} << 200 << cannot << "EMAIL" << "PASSWORD" << false;
    }
    void response_table() {
        QFETCH(QVariantMap, answer);
        QFETCH(int, status);
        QFETCH(QString, info);
        QFETCH(QString, email_label);
        QFETCH(QString, password_label);
        QFETCH(bool, opens);
        LoginWindow w("en");
        // Shown first, so isHidden() after a success reflects the window hiding itself.
        w.show();
        QTest::keyClicks(w.email_field(), "q+w@x.y");
        QTest::keyClicks(w.password_field(), "pw");
        w.on_login_response(answer, status);
        QCOMPARE(w.info_row()->isHidden(), info.isEmpty());
        if (!info.isEmpty()) QCOMPARE(w.info_label()->text(), info);
        QCOMPARE(w.email_label()->text(), email_label);
        QCOMPARE(w.password_label()->text(), password_label);
        // A main window opens only for a success with a user map, and only then is a token file
        // written.
        QCOMPARE(w.main_window() != nullptr, opens);
        QCOMPARE(w.isHidden(), opens);
        QVERIFY(w.sign_in_area()->isEnabled());
        QVERIFY(w.progress_bar()->isHidden());
        if (opens) {
            QCOMPARE(w.user().value("id").toInt(), 9);
            QCOMPARE(w.latest_version().value("number").toString(), QString("2.0"));
            QVERIFY(w.main_window()->isVisible());
            QCOMPARE(w.main_window()->display_lang(), QString("en"));
            QCOMPARE(extract_passtoken(passtoken_path()).value("user_id").toInt(), 9);
        } else {
            QVERIFY(!QFile::exists(passtoken_path()));
        }
    }

    void account_query_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QJsonValue>("remembered");
        QTest::addColumn<QString>("query");
        // A typed e-mail wins over a remembered id; a missing id or id 0 gives an empty query.
        QTest::newRow("typed e-mail") << "a+b@c.d" << QJsonValue(4) << "?email=a%2Bb%40c.d";
        QTest::newRow("remembered id") << "" << QJsonValue(4) << "?user_id=4";
        QTest::newRow("nothing") << "" << QJsonValue() << "";
        QTest::newRow("id 0 is no id") << "" << QJsonValue(0) << "";
    }
    void account_query() {
        QFETCH(QString, typed);
        QFETCH(QJsonValue, remembered);
        QFETCH(QString, query);
        QCOMPARE(dodedir::app::account_query(typed, remembered), query);
    }

    void only_the_first_success_opens_a_main_window() {
        LoginWindow w("en");
        const QVariantMap first{{"category", "success"}, {"user", QVariantMap{{"id", 1}}}, {"refresh_token", "one"}};
        const QVariantMap second{{"category", "success"}, {"user", QVariantMap{{"id", 2}}}, {"refresh_token", "two"}};
        // The second success is ignored: the same main window, the first user and the first
        // refresh token stay.
        w.on_login_response(first, 200);
        MainWindow* opened = w.main_window();
        QVERIFY(opened != nullptr);
        w.on_login_response(second, 200);
        QCOMPARE(w.main_window(), opened);
        QCOMPARE(w.user().value("id").toInt(), 1);
        int main_windows = 0;
        for (QWidget* top : QApplication::topLevelWidgets()) main_windows += qobject_cast<MainWindow*>(top) ? 1 : 0;
        QCOMPARE(main_windows, 1);
        QCOMPARE(extract_passtoken(passtoken_path()).value("refresh_token").toString(), QString("one"));
    }

    void failed_request_shows_cannot_retrieve() {
        LoginWindow w("en");
        QTest::keyClicks(w.email_field(), "a@b.c");
        QTest::keyClicks(w.password_field(), "x");
        // A request that failed outright shows the general text and re-enables the form.
        w.on_login_failed("connection refused");
        QVERIFY(!w.info_row()->isHidden());
        QCOMPARE(w.info_label()->text(), QString("Cannot retrieve data from server"));
        QVERIFY(w.sign_in_area()->isEnabled());
    }

    void info_links_data() {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("ends");
        // Only a path of exactly /download, with or without a query, ends the program; addresses
        // or paths merely containing the word do not.
        QTest::newRow("download page") << "http://h:1/download" << true;
        QTest::newRow("download page with query") << "http://h:1/download?x=1" << true;
        QTest::newRow("address with download") << "mailto:download@example.com" << false;
        QTest::newRow("account page") << "http://h:1/account?email=download%40x.y" << false;
        QTest::newRow("downloads folder") << "http://h:1/downloads" << false;
    }
    void info_links() {
        QFETCH(QString, link);
        QFETCH(bool, ends);
        QCOMPARE(link_ends_program(QUrl(link)), ends);
    }

    void info_link_is_opened_in_the_browser() {
        LoginWindow w("en");
        // An unverified answer is shown first so that the info row holds a link to open.
        w.on_login_response({{"category", "failure"}, {"message", "unverified email"}}, 200);
        w.open_info_link(base() + "/account");
        // open_info_link goes through QDesktopServices, so the recorder receives the URL.
        QCOMPARE(urls_.opened, QList<QUrl>{QUrl(base() + "/account")});
    }

    // ---- the whole sign-in against the service ---------------------------

    void password_sign_in_then_remembered_then_log_out() {
        QVERIFY(!QFile::exists(passtoken_path()));
        auto first = std::make_unique<LoginWindow>("en");
        first->show();
        // Wrong password first.
        QTest::keyClicks(first->email_field(), "ada@example.com");
        QTest::keyClicks(first->password_field(), "not it");
        QTest::mouseClick(first->connect_button(), Qt::LeftButton);
        // While the request runs, the form is disabled and the progress bar shows.
        QVERIFY(!first->sign_in_area()->isEnabled());
        QVERIFY(!first->progress_bar()->isHidden());
        QVERIFY(wait_for([&] { return first->sign_in_area()->isEnabled(); }));
        QCOMPARE(first->password_label()->text(), password_label_text(FieldNote::WrongPassword));
        QVERIFY(first->main_window() == nullptr);
        // Then the right one, with Return.
        first->password_field()->clear();
        QTest::keyClicks(first->password_field(), kPassword);
        // Return in the password field submits like the button.
        QTest::keyClick(first->password_field(), Qt::Key_Return);
        QVERIFY(wait_for([&] { return first->main_window() != nullptr; }));
        QVERIFY(first->isHidden());
        QCOMPARE(first->user().value("email").toString(), QString("ada@example.com"));
        const QVariant id = first->user().value("id");
        // The token file is written with owner-only permissions.
        QCOMPARE(unix_mode(passtoken_path()), 0600);
        const QJsonObject remembered = extract_passtoken(passtoken_path());
        QCOMPARE(remembered.value("user_id").toVariant().toLongLong(), id.toLongLong());
        const QString first_token = remembered.value("refresh_token").toString();
        QVERIFY(!first_token.isEmpty());
        // Main windows are closed and the first window is destroyed so the next window starts as a
        // fresh program start would.
        close_main_windows();
        first.reset();

        // The next start signs in without typing, with a fresh token.
        const int auto_logins = g_service->requests_to("/api/auto_login");
        auto second = std::make_unique<LoginWindow>("en");
        second->show();
        // The remembered id is read when the window is built; the automatic sign-in runs without
        // disabling the form or showing progress.
        QCOMPARE(second->remembered_user_id().toVariant().toLongLong(), id.toLongLong());
        QVERIFY(second->sign_in_area()->isEnabled());
        QVERIFY(second->progress_bar()->isHidden());
        QVERIFY(wait_for([&] { return second->main_window() != nullptr; }));
        QCOMPARE(g_service->requests_to("/api/auto_login"), auto_logins + 1);
        const QString second_token = extract_passtoken(passtoken_path()).value("refresh_token").toString();
        QVERIFY(!second_token.isEmpty());
        // The automatic sign-in replaces the stored refresh token with a new one.
        QVERIFY(second_token != first_token);

        // Log Out: the token file goes, the service forgets the token, the form shows.
        const int logouts = g_service->requests_to("/api/logout");
        // Logging out removes the token file and shows the form at once; the logout request
        // reaches the service later.
        second->main_window()->logout();
        QVERIFY(!QFile::exists(passtoken_path()));
        QVERIFY(second->isVisible());
        QVERIFY(wait_for([&] { return g_service->requests_to("/api/logout") == logouts + 1; }));
        const Reports refused = run_login(new WorkerLogin(auto_payload(QJsonValue::fromVariant(id), second_token), true));
        // The service now refuses the second refresh token.
        QCOMPARE(refused.statuses, QList<int>{401});
        QVERIFY(wait_for([&] { return second->main_window() == nullptr; }));
        second.reset();

        // And the start after that shows the form and sends nothing.
        const int before = g_service->requests_to("/api/auto_login");
        LoginWindow third("en");
        third.show();
        // 300 ms gives any unexpected automatic sign-in time to show up in the log.
        QTest::qWait(300);
        QCOMPARE(g_service->requests_to("/api/auto_login"), before);
        QVERIFY(third.isVisible());
        QVERIFY(third.main_window() == nullptr);
        QVERIFY(third.info_row()->isHidden());
    }

    void unverified_account_links_to_its_account_page() {
        LoginWindow w("en");
        QTest::keyClicks(w.email_field(), "bob@example.com");
        QTest::keyClicks(w.password_field(), kPassword);
        QTest::mouseClick(w.connect_button(), Qt::LeftButton);
        QVERIFY(wait_for([&] { return w.sign_in_area()->isEnabled(); }));
        QCOMPARE(w.info_label()->text(), unverified_email_text(base(), "?email=bob%40example.com"));
        QTest::keyClicks(w.email_field(), "x");  // typed on: the query follows the field
        w.password_field()->clear();
        QTest::keyClicks(w.password_field(), "y");
        // Retyping an unknown address gives the user-not-found note and hides the info row again.
        w.email_field()->clear();
        QTest::keyClicks(w.email_field(), "nobody@example.com");
        QTest::mouseClick(w.connect_button(), Qt::LeftButton);
        QVERIFY(wait_for([&] { return w.sign_in_area()->isEnabled(); }));
        QCOMPARE(w.email_label()->text(), email_label_text(FieldNote::UserNotFound));
        QVERIFY(w.info_row()->isHidden());
    }

    void bad_remembered_tokens_are_deleted_unsent_data() {
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        // Timestamps around the current time, so only the defect under test makes a row fail.
        const QByteArray header = QString(R"({"alg":"HS512","iat":%1,"exp":%2})").arg(now).arg(now + 1000).toLatin1();
        const QByteArray payload = R"({"user_id":1,"refresh_token":"abc"})";
        const QString good = hand_made_token(header, payload, QCryptographicHash::Sha512, kKey);
        const QStringList parts = good.split('.');
        QTest::addColumn<QString>("token");
        QTest::newRow("tampered") << parts[0] + '.' + b64(R"({"user_id":2,"refresh_token":"abc"})") + '.' + parts[2];
        QTest::newRow("wrong algorithm")
            << hand_made_token(QString(R"({"alg":"HS256","iat":%1,"exp":%2})").arg(now).arg(now + 1000).toLatin1(), payload,
                               QCryptographicHash::Sha256, kKey);
        // Signed 100 s ago with a 10 s validity, so it expired 90 s ago.
        QTest::newRow("expired") << sign_passtoken({{"user_id", 1}, {"refresh_token", "abc"}}, 10, kKey, now - 100);
        // These two are properly signed but lack a refresh token or a user id.
        QTest::newRow("no refresh token") << sign_passtoken({{"user_id", 1}}, 1000, kKey, now);
        QTest::newRow("no user id") << sign_passtoken({{"user_id", QJsonValue::Null}, {"refresh_token", "abc"}}, 1000, kKey, now);
        QTest::newRow("not a token") << "garbage";
    }
    void bad_remembered_tokens_are_deleted_unsent() {
        QFETCH(QString, token);
        QVERIFY(write_text(passtoken_path(), token.toLatin1()));
        const int before = g_service->requests_to("/api/auto_login");
        LoginWindow w("en");
        // The bad file is deleted as soon as the window is built.
        QVERIFY(!QFile::exists(passtoken_path()));
        QVERIFY(w.remembered_user_id().isNull() || w.remembered_user_id().isUndefined());
        // Waits before counting, so a request sent by mistake would have been logged.
        QTest::qWait(200);
        QCOMPARE(g_service->requests_to("/api/auto_login"), before);
        QVERIFY(w.main_window() == nullptr);
        QVERIFY(w.info_row()->isHidden());
    }

    void refused_remembered_sign_in_forgets_the_token() {
        const QVariantMap answer = sign_in("win@example.com");
        const QVariant id = answer.value("user").toMap().value("id");
        // A properly signed token whose refresh token the service has revoked.
        const Reports out = run_request(new RequestRunnable(base() + "/api/logout",
                                                            {{"refresh_token", answer.value("refresh_token").toString()}},
                                                            std::nullopt, nullptr, "post"));
        QCOMPARE(out.answers.value(0).value("_status_code").toInt(), 200);
        QVERIFY(write_passtoken_file(passtoken_path(), gen_passtoken({{"user_id", QJsonValue::fromVariant(id)},
                                                                      {"refresh_token", answer.value("refresh_token").toString()}})));
        LoginWindow w("en");
        QCOMPARE(w.remembered_user_id().toVariant().toLongLong(), id.toLongLong());
        QVERIFY(wait_for([&] { return !w.info_row()->isHidden(); }));
        QVERIFY(!QFile::exists(passtoken_path()));
        QVERIFY(w.main_window() == nullptr);
        // The refusal shows the service's own message, and the token file is removed.
        QCOMPARE(w.info_label()->text(), QString("invalid refresh token"));
    }

    // Last: after it the process refuses new requests, as a quitting program does.
    void quitting_aborts_running_requests() {
        CannedServer silent(200, "application/json", "{}", true);
        Reports r;
        QObject context;
        auto* task = new RequestRunnable(silent.base_url() + "/slow", {}, std::nullopt, nullptr, "get");
        QObject::connect(task->signals_manager(), &SignalsManager::request_failed, &context,
                         [&r](const QString& e) { r.errors.append(e); });
        QThreadPool::globalInstance()->start(task);
        QVERIFY(wait_for([&] { return silent.request_lines().size() == 1; }));
        // Emits aboutToQuit directly, without ending the event loop, so the tests can watch
        // running requests being aborted.
        QVERIFY(QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit", Qt::DirectConnection));
        // Far less than the 60 s the request would otherwise wait.
        QVERIFY(wait_for([&] { return r.count() == 1; }, 10000));
        QVERIFY2(r.errors[0].contains("closing"), qPrintable(r.errors[0]));
        // A request started afterwards is not sent at all.
        const Reports late = run_request(new RequestRunnable(silent.base_url() + "/late", {}, std::nullopt, nullptr, "get"));
        QCOMPARE(late.errors.size(), 1);
        QCOMPARE(silent.request_lines().size(), 1);
    }
};

int main(int argc, char** argv) {
    // The application folder lives under a home of its own for this run.
    QTemporaryDir home;
    // HOME is set before QApplication exists, so the application folder and token path fall under
    // the temporary home; the APP_ variables are cleared so the caller's environment cannot change
    // the configuration.
    qputenv("HOME", home.path().toUtf8());
    for (const char* name : {"APP_ENV", "APP_VERSION", "APP_BUILD"}) qunsetenv(name);
    QApplication app(argc, argv);

    LocalService service;
    // Without the service no test can run, so the process exits with 1.
    if (!service.start()) {
        qCritical("the local service did not start");
        return 1;
    }
    g_service = &service;
    // The program's settings point at this service.
    const QString settings = home.filePath("settings-under-test.json");
    QFile f(settings);
    if (!f.open(QIODevice::WriteOnly) ||
        f.write(QJsonDocument(QJsonObject{{"APP_DOMAIN", service.base_url()},
                                          {"PASSTOKEN_SECRET_KEY", QString::fromLatin1(kKey)}})
                    .toJson()) <= 0)
        return 1;
    f.close();
    qputenv("DODEDIR_CONFIG_FILE", settings.toUtf8());
    init_conf();

    LoginTest test;
    const int rc = QTest::qExec(&test, argc, argv);
    // Waits for pool tasks before returning, so none outlives the service or the temporary home.
    QThreadPool::globalInstance()->waitForDone();
    return rc;
}

#include "login_test.moc"
