/*
 * Runs HTTP jobs against two local TLS hosts and checks when a redirect from the first is followed
 * to the second. Each host records the requests and connections that reach it, so a test can prove
 * both what was sent and that nothing was. The first test takes its jobs from a table of makers
 * and reaches the host through the deployment's host entries; the second builds a plain request
 * with a direct address. The jobs share one network manager and several process-wide settings, so
 * init prepares these before each row and cleanup puts settings back.
 */
#include "DevServerCertificates.h"
#include "QZTest.h"
#include "QZTestDeployment.h"
#include "QZTestWorld.h"
#include "QZ_AccountRequest.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_GlobalData.h"
#include "QZ_HttpJob.h"
#include "QZ_RX27Request.h"
#include "QZ_Reachability.h"
#include "QZ_SystemConfig.h"
#include "QZ_Timing.h"

#include <QAbstractHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <functional>
#include <memory>

namespace {
const QString kVerifyKey = QStringLiteral("Rd3Kw8Pm1Qz6Xt4Vb9Nc2Hy7Lf5Js0Ga");
// Good for every job here: the account interface reads "ret", the second family's "error".
const QByteArray kAnswer = R"({"ret":0,"msg":"","error":0})";

// A host over TLS with the shared test CA's certificate that records what reaches it. The first
// request may be answered with a redirect to the same path under redirectTo; every other request
// gets kAnswer.
class RecordingHost : public QAbstractHttpServer {
public:
    // One entry per request, in order of arrival; cookie is empty when the request had no Cookie
    // header.
    struct Received {
        QString path;
        QByteArray body;
        QByteArray cookie;
    };

    explicit RecordingHost(const QHostAddress &address) : mAddress(address)
    {
        const DevServerCertificates &certificates = DevServerCertificates::shared();
        // Has to come before listen, which opens a TLS server only if the certificate and key are
        // already set.
        sslSetup(certificates.serverCertificate(), certificates.serverKey(), QSsl::TlsV1_2OrLater);
        // Port 0 lets the system pick a free one. A failed listen returns 0, which is why the
        // tests check port before they go on.
        port = listen(address, 0);
        // Counted as they come, so that a connection without a request is seen too.
        if (!servers().isEmpty())
            QObject::connect(servers().first(), &QTcpServer::newConnection, servers().first(), [this] { ++connections; });
    }
    QString origin() const { return QStringLiteral("https://%1:%2").arg(mAddress.toString()).arg(port); }
    QString hostAndPort() const { return QStringLiteral("%1:%2").arg(mAddress.toString()).arg(port); }

    quint16 port = 0;
    int redirectStatus = 0; // 0: no redirect
    QString redirectTo;     // scheme, host and port (and a path prefix) of the redirect's Location
    QList<Received> received;
    int connections = 0;

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        // Recorded before the check below, so a size of 1 there means that the request in hand is
        // the first.
        received.append({request.url().path(), request.body(), request.value("Cookie")});
        if (redirectStatus != 0 && received.size() == 1) {
            const QByteArray location = (redirectTo + request.url().path()).toUtf8();
            // The redirected post goes on a connection of its own: a post is never resent, so one
            // sent on a kept connection the host is closing would fail at random.
            makeResponder(request, socket)
                .write("moved", {{"Content-Type", "text/plain"}, {"Location", location}, {"Connection", "close"}},
                       QHttpServerResponder::StatusCode(redirectStatus));
        } else {
            // A redirect back to this host ends here: its second request finds two entries in
            // received, so it is answered and not redirected again.
            makeResponder(request, socket).write(kAnswer, "application/json");
        }
        // True tells the base class that the request was handled, so missingHandler is not called
        // for it.
        return true;
    }
    void missingHandler(const QHttpServerRequest &, QTcpSocket *) override {}

private:
    QHostAddress mAddress;
};

using JobMaker = std::function<std::unique_ptr<QZ_HttpJob>()>;

// Hands the request over as its base type, so that the table can hold it beside the other family's
// jobs.
std::unique_ptr<QZ_HttpJob> accountJob(const QZ_AccountOperation &operation)
{
    auto request = std::make_unique<QZ_AccountRequest>(operation);
    request->setFeedback({});
    return request;
}

// Holds makers and not jobs, because every data row needs a fresh job. The keys double as row
// names and are looked up with value(), which returns an empty function for an unknown key;
// calling that would throw.
const QMap<QString, JobMaker> &operations()
{
    static const QMap<QString, JobMaker> table{
        {"login", [] { return accountJob(QZ_AccountOperation::accountLogin("13800138000", "pw123456", "oauth-77")); }},
        {"registration",
         [] { return accountJob(QZ_AccountOperation::phoneRegistration("13800138000", "pw123456", "4321")); }},
        {"password reset", [] { return accountJob(QZ_AccountOperation::passwordReset("13800138000", "n3wPass", "1111")); }},
        {"second family bind",
         [] {
             return std::make_unique<QZ_RX27Request>(QZ_RX27Operation::Bind,
                                                     QJsonObject{{"imei", "860000000000001"}, {"phone", "13800138000"}},
                                                     QZ_RX27Request::Feedback::Silent);
         }},
    };
    return table;
}

// A GET of the smallest kind: any 2xx body is its result.
class DownloadProbe : public QZ_HttpJob {
public:
    explicit DownloadProbe(Request request) : QZ_HttpJob(std::move(request)) {}
    QByteArray result;

protected:
    Status prepareResult(const QByteArray &body) override
    {
        result = body;
        return {StatusCode::Success, {}};
    }
};
} // namespace

class TstRedirects : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;

    // True only if finished came exactly once and from the event loop. The spy's wait counts
    // signals from its own start, so a job that finished inside start() would make this false.
    static bool run(QZ_HttpJob &job)
    {
        QSignalSpy spy(&job, &QZ_HttpJob::finished);
        job.start();
        return spy.wait(QZTest::kEventMsecs) && spy.size() == 1;
    }

    // Points both host entries at the one host, so a job reaches it whichever of the two it uses.
    // A failed QVERIFY in here leaves only this function: the test is marked as failed, but its
    // caller runs on.
    void deployServicesAt(const RecordingHost &host)
    {
        QVERIFY(loadTestDeployment(mDir.path(), {{"hosts", QJsonObject{{"A1", host.hostAndPort()}, {"S1", host.hostAndPort()}}},
                                                 {"caFile", DevServerCertificates::sharedCaFile()},
                                                 {"httpVerifyKey", kVerifyKey}}));
        QZ_SystemConfig::resetShared();
        QZ_SystemConfig::shareSystemConfig()->setVersionType(QZ_SystemConfig::kEditionMain);
    }

private slots:
    // Runs before every data row, not just once for each test function.
    void init()
    {
        QZTestWorld::reset();
        QZ_Timing::setManual(true);
        QZ_Reachability::shared()->setForcedReachable(true);
        // Each test's hosts are new: no connection or cookie of an earlier one is kept.
        QZ_HttpJob::network()->clearConnectionCache();
        // The manager takes ownership of the new jar and deletes the one it owned before.
        QZ_HttpJob::network()->setCookieJar(new QNetworkCookieJar);
    }
    // Runs after a failed row too, so the manual clock, the forced reachability and the loaded
    // deployment do not leak into other tests.
    void cleanup()
    {
        QZ_Timing::setManual(false);
        QZ_Reachability::shared()->setForcedReachable(std::nullopt);
        QZ_DeploymentConfig::shared().loadDefaults();
    }

    // The tester's finding: the service answering a post with a redirect to another host name (a
    // valid certificate of the trusted CA) made the phone post the password there.
    void aPostWithASecretStaysOnItsHost_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("sameHost");
        for (const QString &operation : operations().keys()) {
            // Clients commonly turn a post into a GET on 301 and 302, while 307 and 308 demand the
            // same method and body again. Both kinds must be refused for another host.
            for (int status : {301, 302, 307, 308})
                QTest::addRow("%s, %d to another host", qPrintable(operation), status) << operation << status << false;
            // 308 keeps the post a post, which the comparison of the two bodies relies on.
            QTest::addRow("%s, 308 on the same host", qPrintable(operation)) << operation << 308 << true;
        }
    }
    void aPostWithASecretStaysOnItsHost()
    {
        QFETCH(QString, operation);
        QFETCH(int, status);
        QFETCH(bool, sameHost);
        RecordingHost service(QHostAddress::LocalHost);
        // Another loopback address, so the redirect changes the host and not just the port.
        RecordingHost other(QHostAddress(QStringLiteral("127.0.0.2")));
        QVERIFY(service.port != 0 && other.port != 0);
        deployServicesAt(service);
        QZ_GlobalData::shareQZData()->setMHttpVerifyKey(kVerifyKey);
        service.redirectStatus = status;
        service.redirectTo = sameHost ? service.origin() + QStringLiteral("/moved") : other.origin();

        const std::unique_ptr<QZ_HttpJob> job = operations().value(operation)();
        // Must be registered before the job runs. It also makes the warning compulsory: the row
        // fails if the message never appears.
        if (!sameHost)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("a redirect to another host is not followed$"));
        QVERIFY(run(*job));

        QCOMPARE(other.connections, 0);
        QVERIFY(other.received.isEmpty());
        if (sameHost) {
            QVERIFY2(job->status().good(), qPrintable(job->status().message));
            QCOMPARE(service.received.size(), 2);
            QCOMPARE(service.received.at(1).path, "/moved" + service.received.at(0).path);
            QCOMPARE(service.received.at(1).body, service.received.at(0).body);
        } else {
            // A refused redirect ends the job as an HTTP error that keeps the redirect's own
            // status, for example 307.
            QCOMPARE(job->status().code, QZ_HttpJob::StatusCode::HttpError);
            QCOMPARE(job->httpStatus(), status);
            QCOMPARE(service.received.size(), 1);
        }
    }

    // A content host may hand a download on to another https host; only a GET that carries nothing
    // of the user's goes along.
    void aDownloadFollowsToAnotherHostOnlyWithNothingOfTheUsers_data()
    {
        QTest::addColumn<bool>("withCookie");
        QTest::addColumn<bool>("carriesSecret");
        QTest::addColumn<bool>("post");
        QTest::addColumn<bool>("follows");
        // Each refused row differs from this one in a single flag, so a failure names the
        // condition that was missed.
        QTest::newRow("plain GET follows") << false << false << false << true;
        QTest::newRow("GET with the first host's cookie") << true << false << false << false;
        QTest::newRow("GET marked as carrying a secret") << false << true << false << false;
        QTest::newRow("POST without a secret") << false << false << true << false;
    }
    void aDownloadFollowsToAnotherHostOnlyWithNothingOfTheUsers()
    {
        QFETCH(bool, withCookie);
        QFETCH(bool, carriesSecret);
        QFETCH(bool, post);
        QFETCH(bool, follows);
        RecordingHost content(QHostAddress::LocalHost);
        RecordingHost mirror(QHostAddress(QStringLiteral("127.0.0.2")));
        QVERIFY(content.port != 0 && mirror.port != 0);
        // No host entries are needed here, since the request carries its full address; only the CA
        // has to be known.
        QVERIFY(loadTestDeployment(mDir.path(), {{"caFile", DevServerCertificates::sharedCaFile()}}));
        content.redirectStatus = 302;
        content.redirectTo = mirror.origin();
        // The cookie goes into the shared jar under the first host's address, so the job picks it
        // up without the request mentioning it.
        if (withCookie)
            QZ_HttpJob::network()->cookieJar()->setCookiesFromUrl({QNetworkCookie("session", "c00k1e")},
                                                                  QUrl(content.origin()));

        QZ_HttpJob::Request request;
        request.role = QStringLiteral("probe");
        request.url = QUrl(content.origin() + QStringLiteral("/packs/tips.zip"));
        request.carriesSecret = carriesSecret;
        if (post) {
            request.method = QZ_HttpJob::Method::Post;
            request.body = "n=1";
            request.contentType = "application/x-www-form-urlencoded";
        }
        DownloadProbe job(request);
        if (!follows)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("a redirect to another host is not followed$"));
        QVERIFY(run(job));

        QCOMPARE(job.status().good(), follows);
        QCOMPARE(mirror.received.size(), follows ? 1 : 0);
        if (follows) {
            QCOMPARE(mirror.received.at(0).path, "/packs/tips.zip");
            // An empty value shows that no Cookie header went along.
            QCOMPARE(mirror.received.at(0).cookie, QByteArray());
            // The body is the second host's answer, not the "moved" text that came with the
            // redirect.
            QCOMPARE(job.result, kAnswer);
        } else {
            QCOMPARE(mirror.connections, 0);
        }
    }
};

QZ_TEST_REGISTER(TstRedirects)
#include "tst_redirects.moc"
