/*
 * Drives QZ_HttpJob against local sockets and checks which status each outcome gives, what is kept
 * of the reply and what reaches the server. Most tests start a ScriptedHttpsServer, point a
 * JsonProbeJob at it through probeRequest() and wait for finished(), often by way of run(). init()
 * prepares process-wide state first: virtual time for time-outs, a network that counts as
 * reachable, and trust in the shared test CA; cleanup() puts these back. A test that needs other
 * trust calls trust() again before it starts its job.
 */
#include "DevServerCertificates.h"
#include "QZTest.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_HttpJob.h"
#include "QZ_Reachability.h"
#include "QZ_Timing.h"

#include <QAbstractHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

namespace {
// Answers every request with one scripted status and body, or holds it unanswered.
class ScriptedHttpsServer : public QAbstractHttpServer {
public:
    explicit ScriptedHttpsServer(const DevServerCertificates &certificates)
    {
        sslSetup(certificates.serverCertificate(), certificates.serverKey(), QSsl::TlsV1_2OrLater);
        // Port 0 lets the system pick a free port, so servers never compete for a fixed one; url()
        // then uses the port that listen() returned.
        port = listen(QHostAddress::LocalHost, 0);
    }
    ~ScriptedHttpsServer() override
    {
        // A held socket may already be gone when its client has dropped the connection, so the
        // list keeps QPointers, which turn null by themselves, and each is tested before use.
        for (const QPointer<QTcpSocket> &socket : std::as_const(held))
            if (socket)
                socket->abort();
    }
    // Answers the held requests with a bare 200 reply.
    void answerHeld()
    {
        // The reply is written to the socket as raw HTTP/1.1, since no responder was made for a
        // held request. Content-Length 2 matches the body {} and has to change with it.
        for (const QPointer<QTcpSocket> &socket : std::as_const(held))
            if (socket)
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}");
    }
    QString url(const QString &path = QStringLiteral("/api/probe")) const
    {
        return QStringLiteral("https://127.0.0.1:%1%2").arg(port).arg(path);
    }

    quint16 port = 0;
    int status = 200;
    QByteArray body = R"({"ok":true})";
    bool stall = false;
    QList<QByteArray> receivedBodies;

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override
    {
        // The body is recorded before the stall check, so a test can wait for receivedBodies to
        // grow as proof that a request arrived, even when it stays unanswered.
        receivedBodies << request.body();
        if (stall)
            held << socket;
        else
            makeResponder(request, socket)
                .write(body, "application/json", QHttpServerResponder::StatusCode(status));
        // True claims the request as handled in both cases; for a held one it keeps the server
        // from treating it as unhandled.
        return true;
    }
    void missingHandler(const QHttpServerRequest &, QTcpSocket *) override {}

private:
    QList<QPointer<QTcpSocket>> held;
};

// The smallest subclass: the reply must be a JSON object, kept whole or not at all.
class JsonProbeJob : public QZ_HttpJob {
public:
    explicit JsonProbeJob(Request request) : QZ_HttpJob(std::move(request)) {}
    QJsonObject result;

protected:
    // Turns the reply body into the job's result and reports the status. result is assigned only
    // after the check has passed, so a refused body leaves it empty; a JSON array is refused as
    // well, since only an object counts.
    Status prepareResult(const QByteArray &body) override
    {
        const QJsonDocument document = QJsonDocument::fromJson(body);
        if (!document.isObject())
            return {StatusCode::MalformedReply, QStringLiteral("reply is not a JSON object")};
        result = document.object();
        return {StatusCode::Success, {}};
    }
};

QZ_HttpJob::Request probeRequest(const QString &url, bool carriesSecret = false)
{
    QZ_HttpJob::Request request;
    request.role = QStringLiteral("probe");
    request.url = QUrl(url);
    request.method = QZ_HttpJob::Method::Post;
    request.body = "password=s3cret";
    request.contentType = "application/x-www-form-urlencoded";
    request.carriesSecret = carriesSecret;
    // Small enough for a test to exceed with a short body, yet well above the other scripted
    // replies.
    request.maxReplyBytes = 1024;
    return request;
}
} // namespace

class TstHttpJob : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;

    // Trusts the system CAs plus the given CA certificate (none: the system CAs alone).
    void trust(const DevServerCertificates *certificates, const QString &name)
    {
        // The name keeps the files of different calls apart within the shared temporary directory,
        // so a second trust() in a test does not overwrite the first one's CA file.
        const QString caFile = certificates ? mDir.filePath(name + "-ca.pem") : QString();
        if (certificates)
            QVERIFY(certificates->writeCaFile(caFile));
        const QString path = mDir.filePath(name + "-deployment.json");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(QJsonObject{{"caFile", caFile}}).toJson());
        // Closing flushes the buffered text to disk; loadFile() opens the path anew and could
        // otherwise find the file empty or cut short.
        file.close();
        QVERIFY(QZ_DeploymentConfig::shared().loadFile(path));
    }

    // Runs a job to its end; false when finished() did not come exactly once.
    static bool run(QZ_HttpJob &job)
    {
        // The spy has to exist before start(), and wait() counts only signals that arrive while it
        // runs. A job that emitted finished() inside start() would therefore make run() return
        // false, so this also checks that the signal comes later, from the event loop.
        QSignalSpy spy(&job, &QZ_HttpJob::finished);
        job.start();
        if (!spy.wait(QZTest::kEventMsecs))
            return false;
        // One more round of events gives a second finished() the chance to show up before the
        // count is checked.
        QCoreApplication::processEvents();
        return spy.size() == 1;
    }

private slots:
    void init()
    {
        // Virtual time: a time-out fires only when a test lets the time pass, however long the
        // real TLS exchange takes.
        QZ_Timing::setManual(true);
        QZ_Reachability::shared()->setForcedReachable(true);
        trust(&DevServerCertificates::shared(), "shared");
    }
    void cleanup()
    {
        QZ_Timing::setManual(false);
        QZ_Reachability::shared()->setForcedReachable(std::nullopt);
        QZ_DeploymentConfig::shared().loadDefaults();
    }

    void outcomeOfEachReply_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QZ_HttpJob::StatusCode>("code");
        using S = QZ_HttpJob::StatusCode;
        QTest::newRow("success") << 200 << QByteArray(R"({"ok":true})") << S::Success;
        // The body is valid JSON, so only the HTTP status can make this row fail.
        QTest::newRow("HTTP 500") << 500 << QByteArray(R"({"ok":false})") << S::HttpError;
        // The body is a well-formed object of 8 + 4096 + 2 = 4106 bytes against a cap of 1024, so
        // the size alone has to cause MalformedReply.
        QTest::newRow("reply over the cap") << 200 << QByteArray(R"({"pad":")" + QByteArray(4096, 'x') + R"("})")
                                            << S::MalformedReply;
        QTest::newRow("malformed JSON") << 200 << QByteArray(R"({"ok":tru)") << S::MalformedReply;
    }
    void outcomeOfEachReply()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QZ_HttpJob::StatusCode, code);
        ScriptedHttpsServer server(DevServerCertificates::shared());
        server.status = status;
        server.body = body;
        JsonProbeJob job(probeRequest(server.url(), true));
        // ignoreMessage() also fails the test when the message never comes, so it both expects the
        // warning for failed replies and must be left out for the successful one.
        if (code != QZ_HttpJob::StatusCode::Success)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^http probe /api/probe failed: "));
        QVERIFY(run(job));
        QCOMPARE(job.status().code, code);
        // Exactly one body also shows that the job does not send the request again after a
        // failure.
        QCOMPARE(server.receivedBodies, QList<QByteArray>{"password=s3cret"});
        // Nothing of a failed reply is kept.
        QCOMPARE(job.result.isEmpty(), code != QZ_HttpJob::StatusCode::Success);
        QVERIFY(!job.status().message.contains("s3cret"));
    }

    void noAnswerWithinTheTimeOut()
    {
        ScriptedHttpsServer server(DevServerCertificates::shared());
        server.stall = true;
        JsonProbeJob job(probeRequest(server.url()));
        QSignalSpy spy(&job, &QZ_HttpJob::finished);
        job.start();
        // The request has to be at the server before virtual time moves, so that the time-out hits
        // a job waiting for its answer and not one still connecting.
        QTRY_COMPARE(server.receivedBodies.size(), 1);
        // Stops one millisecond short of the limit, where nothing may fire yet; the single
        // millisecond added below has to reach it. Together they pin the limit exactly without any
        // real waiting.
        QZ_Timing::advance(QZ_HttpJob::kDefaultTimeoutMsecs - 1);
        QCOMPARE(spy.size(), 0);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^http probe /api/probe failed: no answer within 60 s"));
        QZ_Timing::advance(1);
        QTRY_COMPARE(spy.size(), 1);
        QCOMPARE(job.status().code, QZ_HttpJob::StatusCode::Timeout);
    }

    void cancelledOrDestroyedJobEmitsNothing_data()
    {
        QTest::addColumn<bool>("destroy");
        QTest::newRow("abandoned") << false;
        QTest::newRow("destroyed") << true;
    }
    void cancelledOrDestroyedJobEmitsNothing()
    {
        QFETCH(bool, destroy);
        ScriptedHttpsServer server(DevServerCertificates::shared());
        server.stall = true;
        // The job lives on the heap because one row deletes it in mid-request. The spy is a
        // separate object and can still be asked afterwards.
        auto *job = new JsonProbeJob(probeRequest(server.url()));
        QSignalSpy spy(job, &QZ_HttpJob::finished);
        job->start();
        QTRY_COMPARE(server.receivedBodies.size(), 1);
        if (destroy)
            delete job;
        else
            job->abandon();
        // The held request is answered now; the job must not hear of it.
        server.answerHeld();
        // This wait is real time, since virtual time does not move here; it gives the late answer
        // 200 ms to travel back and be wrongly reported.
        QVERIFY(!spy.wait(200));
        QCOMPARE(spy.size(), 0);
        if (!destroy) {
            // Abandoning is not an outcome: the status stays Pending instead of turning into an
            // error.
            QCOMPARE(job->status().code, QZ_HttpJob::StatusCode::Pending);
            delete job;
        }
    }

    // A job dropped before its connection is up must not strand the next one to the same host
    // (Qt's HTTP/2 negotiation queued it behind the dropped one's TLS handshake for good).
    void aJobStartedAfterOneAbandonedAtOnceIsAnswered()
    {
        ScriptedHttpsServer server(DevServerCertificates::shared());
        auto *first = new JsonProbeJob(probeRequest(server.url()));
        first->start();
        JsonProbeJob second(probeRequest(server.url()));
        QSignalSpy spy(&second, &QZ_HttpJob::finished);
        second.start();
        // No event loop is run between the two starts and this call, so the first job is dropped
        // while its connection is still being set up and the second is already under way.
        first->abandon();
        delete first;
        QTRY_COMPARE(spy.size(), 1);
        QVERIFY(second.status().good());
    }

    void untrustedServerIsRefusedBeforeTheBody_data()
    {
        QTest::addColumn<bool>("wrongName");
        QTest::addColumn<bool>("noCaFile");
        QTest::newRow("certificate from another CA") << false << false;
        QTest::newRow("trusted CA, certificate for another host name") << true << false;
        // Without a CA file the system store decides alone, read as the chain asks for it.
        QTest::newRow("no CA file: the test CA is not in the system store") << false << true;
    }
    void untrustedServerIsRefusedBeforeTheBody()
    {
        QFETCH(bool, wrongName);
        QFETCH(bool, noCaFile);
        const DevServerCertificates other(wrongName ? QStringList{"other.example"} : DevServerCertificates::defaultNames());
        QVERIFY(other.isValid());
        // Trusting this CA leaves the host name as the only reason for refusal; otherwise the row
        // would pass on the unknown CA and prove nothing about names.
        if (wrongName)
            trust(&other, "other");
        if (noCaFile)
            trust(nullptr, "system");
        // The row without a CA file uses the shared certificate, which the other tests accept, so
        // the refusal comes from the changed trust alone.
        ScriptedHttpsServer server(noCaFile ? DevServerCertificates::shared() : other);
        JsonProbeJob job(probeRequest(server.url(), true));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^http probe /api/probe failed: "));
        QVERIFY(run(job));
        QCOMPARE(job.status().code, QZ_HttpJob::StatusCode::TlsError);
        // The request carries a secret in its body, so a TlsError alone is not enough: the server
        // must not have received the request at all.
        QVERIFY(server.receivedBodies.isEmpty());
    }

    void secretToAPlainHttpAddressIsRefusedBeforeAnyByte()
    {
        // A listener that really accepts connections makes the check meaningful: on a closed port,
        // an attempt to connect would leave no trace.
        QTcpServer plain;
        QVERIFY(plain.listen(QHostAddress::LocalHost));
        QSignalSpy connections(&plain, &QTcpServer::newConnection);
        JsonProbeJob job(probeRequest(QStringLiteral("http://127.0.0.1:%1/api/probe").arg(plain.serverPort()), true));
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^http probe /api/probe failed: the probe service has a plain http address"));
        QVERIFY(run(job));
        QCOMPARE(job.status().code, QZ_HttpJob::StatusCode::Refused);
        QVERIFY(connections.isEmpty());
        QVERIFY(!plain.hasPendingConnections());
    }

    void forcedResultRunsTheSubclassHookWithoutSending()
    {
        QTcpServer nobody;
        QVERIFY(nobody.listen(QHostAddress::LocalHost));
        // Nothing here speaks TLS or answers, so the job can only succeed through the forced body.
        // The value 1 in result shows that prepareResult() parsed that body as it would a real
        // reply.
        JsonProbeJob job(probeRequest(QStringLiteral("https://127.0.0.1:%1/api/probe").arg(nobody.serverPort())));
        job.forceResult(R"({"forced":1})");
        QVERIFY(run(job));
        QVERIFY(job.status().good());
        QCOMPARE(job.result.value("forced").toInt(), 1);
        QVERIFY(!nobody.hasPendingConnections());
    }
};

QZ_TEST_REGISTER(TstHttpJob)
#include "tst_httpjob.moc"
