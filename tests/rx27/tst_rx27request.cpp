/*
 * Drives the second family's request end to end against an in-process service and checks both what
 * was posted and what the user is told. One data-driven test rebuilds the auth block's check value
 * from the bytes the service received and compares the two. The other runs each reply or transport
 * fault twice, once through a request made directly with screen feedback and once through the
 * shared device list's reload. The world is started once, then set up and torn down around every
 * data row, and rows needing another edition, CA file or address set it up again before sending.
 */
#include "QZTest.h"
#include "QZ_Clock.h"
#include "QZ_DeviceNotices.h"
#include "QZ_NotificationCenter.h"
#include "QZ_RX27Request.h"
#include "QZ_Reachability.h"
#include "RX27ServiceWorld.h"

#include <QCryptographicHash>
#include <QTcpServer>

namespace {
// Gives lower-case hex, the form in which a digest enters the check value both as an ingredient
// and as the final result.
QByteArray md5Hex(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

enum class Fault { None, NoServer, ForeignCertificate, Unreachable };
} // namespace
// Lets a Fault travel through addColumn and QFETCH. The macro specialises a global Qt template, so
// it has to stay outside the unnamed namespace.
Q_DECLARE_METATYPE(Fault)

// The second family's request against the simulated service: the form and its auth block, and the
// reply envelope's outcomes as a screen and the background reload tell them.
class TstRX27Request : public QObject {
    Q_OBJECT

    RX27ServiceWorld world;
    QZ_RecordingNotifier &notifier = QZTestWorld::notifier();

private slots:
    void initTestCase() { QVERIFY(world.start()); }
    void init() { world.setUp(); }
    void cleanup()
    {
        world.tearDown();
        // A fixed time would otherwise carry over into the next row. QtTest runs cleanup even
        // after a failed check, which a reset at the end of the test body would miss.
        QZ_Clock::reset();
    }

    void authBlockCoversThePostedInfo_data()
    {
        QTest::addColumn<bool>("loggedIn");
        QTest::addColumn<int>("edition");
        QTest::addColumn<QString>("crcUid");
        QTest::newRow("logged in") << true << QZ_SystemConfig::kEditionMain << "10001";
        QTest::newRow("not logged in: the uid enters as -1") << false << QZ_SystemConfig::kEditionMain << "-1";
        // The empty crcUid doubles as the marker for this row: the test then expects a warning, a
        // refusal and no traffic.
        QTest::newRow("oversea edition: no service, nothing sent") << true << QZ_SystemConfig::kEditionOversea << "";
    }
    void authBlockCoversThePostedInfo()
    {
        QFETCH(bool, loggedIn);
        QFETCH(int, edition);
        QFETCH(QString, crcUid);
        world.setUp(edition);
        if (loggedIn)
            RX27ServiceWorld::logIn();
        // An afternoon hour is chosen on purpose: the stamp expected below writes 15:04:05 as
        // 030405, so a 24-hour stamp would fail here, while a morning time could not tell the two
        // apart.
        QZ_Clock::setFixedNow(QDateTime(QDate(2026, 3, 9), QTime(15, 4, 5)));
        if (crcUid.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("no usable address for the second family service"));
        // A text the JSON writer escapes: the check value must cover the bytes as posted.
        QZ_RX27Request request(QZ_RX27Operation::ListBinds, {{"memberId", "10001\"/é"}}, QZ_RX27Request::Feedback::Screen);
        QVERIFY(RX27ServiceWorld::run(request));
        if (crcUid.isEmpty()) {
            // A refused request still runs to its finish, and it stays silent towards the user
            // even with screen feedback.
            QCOMPARE(request.status().code, QZ_HttpJob::StatusCode::Refused);
            QVERIFY(world.service.received().isEmpty());
            QVERIFY(notifier.shown().isEmpty());
            return;
        }
        QCOMPARE(world.service.received().size(), 1);
        const DevServerSecondFamily::Received &in = world.service.received().first();
        // The order of the form fields is compared too, not just their presence.
        QCOMPARE(in.fieldNames, QStringList({"opt", "auth", "info"}));
        QCOMPARE(in.opt, 2);
        QCOMPARE(in.problem, QString());
        QVERIFY(in.crcChecked);
        QCOMPARE(in.infoText, request.postedInfoText());
        // The whole key set is compared, so an added field fails just as a missing one does.
        QStringList keys = in.auth.keys();
        keys.sort();
        QCOMPARE(keys, QStringList({"client_type", "client_version", "crc", "locale", "login_type", "os", "os_version",
                                    "time_stamp", "version_type"}));
        QCOMPARE(in.auth.value("time_stamp").toString(), QStringLiteral("20260309030405"));
        QCOMPARE(in.auth.value("version_type").toString(), QStringLiteral("1"));
        QCOMPARE(in.auth.value("locale").toString(), QStringLiteral("cn"));
        QCOMPARE(in.auth.value("client_type").toString(), QStringLiteral("1"));
        // The parts are joined without separators: time stamp, device identifier, uid, hex digest
        // of the verify key, then the posted info. For the row without a login the uid part is the
        // text -1. Using the received info bytes means that a request that signs one serialisation
        // and posts another fails.
        const QByteArray text = QByteArray("20260309030405") + QZ_DeviceInfo::deviceIdentifier().toUtf8() + crcUid.toUtf8()
                                + md5Hex(RX27ServiceWorld::kVerifyKey.toUtf8()) + in.infoText;
        QCOMPARE(in.auth.value("crc").toString(), QString::fromLatin1(md5Hex(text)));
        QCOMPARE(request.status().code, QZ_HttpJob::StatusCode::Success);
    }

    void envelopeOutcomes_data()
    {
        QTest::addColumn<bool>("reload");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QZ_HttpJob::StatusCode>("code");
        // An empty alert or toast means none of that kind may appear. No row expects both.
        QTest::addColumn<QString>("alert");
        QTest::addColumn<QString>("toast");
        using Code = QZ_HttpJob::StatusCode;
        const QString failed = QStringLiteral("网络请求失败");
        // Eleven cases run in both modes, making 22 rows. Every reload row expects neither alert
        // nor toast, whatever the outcome.
        for (const bool reload : {false, true}) {
            // Returns a pointer because a lambda without a declared return type would try to copy
            // the QTestData that newRow refers to.
            const auto row = [reload](const char *name) {
                return &QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(reload ? "reload" : "screen", name)));
            };
            // On a screen, malformed replies, HTTP errors and failed connections give a toast,
            // while an error reported by the service gives an alert with its msg, or the general
            // failure text when msg is empty or absent. A status of 0 in the rows means that no
            // reply is scripted.
            const QString quiet;
            *row("not JSON") << reload << QByteArray("<html>busy</html>") << 200 << Fault::None << Code::MalformedReply
                             << quiet << (reload ? quiet : failed);
            *row("no \"error\"") << reload << QByteArray(R"({"msg":"ok","list":[]})") << 200 << Fault::None
                                 << Code::MalformedReply << quiet << (reload ? quiet : failed);
            *row("\"error\" a fraction") << reload << QByteArray(R"({"error":0.5})") << 200 << Fault::None
                                         << Code::MalformedReply << quiet << (reload ? quiet : failed);
            *row("\"0\" as text is success") << reload << QByteArray(R"({"error":"0","list":[]})") << 200 << Fault::None
                                             << Code::Success << quiet << quiet;
            *row("3 with \"msg\"") << reload << QByteArray(R"({"error":3,"msg":"设备已被绑定"})") << 200 << Fault::None
                                   << Code::ServiceError << (reload ? quiet : QStringLiteral("设备已被绑定")) << quiet;
            *row("3 with an empty \"msg\"") << reload << QByteArray(R"({"error":3,"msg":""})") << 200 << Fault::None
                                            << Code::ServiceError << (reload ? quiet : failed) << quiet;
            *row("3 without \"msg\"") << reload << QByteArray(R"({"error":3})") << 200 << Fault::None
                                      << Code::ServiceError << (reload ? quiet : failed) << quiet;
            *row("HTTP 500") << reload << QByteArray() << 500 << Fault::None << Code::HttpError << quiet
                             << (reload ? quiet : failed);
            *row("no reply") << reload << QByteArray() << 0 << Fault::NoServer << Code::NetworkError << quiet
                             << (reload ? quiet : failed);
            *row("a refused certificate") << reload << QByteArray() << 0 << Fault::ForeignCertificate << Code::TlsError
                                          << quiet << (reload ? quiet : failed);
            *row("no network: nothing sent") << reload << QByteArray() << 0 << Fault::Unreachable << Code::NetworkError
                                             << (reload ? quiet : QStringLiteral("网络连接不可用,请检查设置")) << quiet;
        }
    }
    void envelopeOutcomes()
    {
        QFETCH(bool, reload);
        QFETCH(QByteArray, body);
        QFETCH(int, httpStatus);
        QFETCH(Fault, fault);
        QFETCH(QZ_HttpJob::StatusCode, code);
        QFETCH(QString, alert);
        QFETCH(QString, toast);

        const DevServerCertificates foreign(DevServerCertificates::defaultNames());
        QTcpServer closed;
        // The client is given the CA of a separately made certificate set, so the service's own
        // certificate fails verification.
        if (fault == Fault::ForeignCertificate) {
            const QString caFile = world.tempPath() + QStringLiteral("/foreign-ca.pem");
            QVERIFY(foreign.writeCaFile(caFile));
            world.setUp(QZ_SystemConfig::kEditionMain, caFile);
        } else if (fault == Fault::NoServer) {
            // Listening without a port number lets the system pick a free one. Closing the server
            // again leaves an address where nothing answers.
            QVERIFY(closed.listen(QHostAddress::LocalHost));
            // Read before close, since a server that is not listening reports port 0.
            const quint16 port = closed.serverPort();
            closed.close();
            world.setUp(QZ_SystemConfig::kEditionMain, DevServerCertificates::sharedCaFile(),
                        QStringLiteral("127.0.0.1:%1").arg(port));
        } else if (fault == Fault::Unreachable) {
            QZ_Reachability::shared()->setForcedReachable(false);
        }
        // The 2 is the opt value that ListBinds posts, as the test above checks.
        if (httpStatus == 200)
            world.service.scriptRawReply(2, body);
        else if (httpStatus > 0)
            world.service.scriptHttpStatus(2, httpStatus);
        RX27ServiceWorld::logIn();
        // QtTest fails a test whose ignored message never arrives, so each failing row must
        // register the warning exactly once. This branch covers screen rows with a transport
        // fault; the reload branch and the later screen branch cover the rest.
        const bool transportFault = fault != Fault::None;
        if (!reload && transportFault)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^http second family /story-teller/api failed: "));

        if (reload) {
            QZ_RX27GlobalData *family = QZ_RX27GlobalData::shareRX27Data();
            // Seeds one device so that the outcomes differ: a successful empty list brings the
            // count from 1 to 0, a failure leaves it at 1.
            family->addOneNewRX27({{"imei", "868000000000099"}, {"nickName", "旧"}});
            int updates = 0;
            QObject observer;
            // Subscribed after the seeding, so only events from the reload itself are counted.
            QZ_AppEvent<QZ_DeviceChanged>::subscribe(&observer, [&](const QZ_DeviceChanged &) { ++updates; });
            if (code != QZ_HttpJob::StatusCode::Success)
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^http second family /story-teller/api failed: "));
            family->loadRX27Array();
            // The reload creates its own request as a child of the shared data, and this is the
            // only handle on it. It must be looked up before the event loop runs.
            auto *job = family->findChild<QZ_RX27Request *>();
            QVERIFY(job);
            // The request's destruction marks the end of the reload. After the wait the job
            // pointer dangles and must not be used.
            QSignalSpy done(job, &QObject::destroyed);
            QVERIFY(done.wait(QZTest::kEventMsecs));
            QCOMPARE(family->mRX27Array().size(), code == QZ_HttpJob::StatusCode::Success ? 0 : 1);
            // Listeners are told exactly once on success and not at all when the reload fails.
            QCOMPARE(updates, code == QZ_HttpJob::StatusCode::Success ? 1 : 0);
        } else {
            if (!transportFault && code != QZ_HttpJob::StatusCode::Success)
                QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^http second family /story-teller/api failed: "));
            QZ_RX27Request request(QZ_RX27Operation::ListBinds, {{"memberId", "10001"}}, QZ_RX27Request::Feedback::Screen);
            QVERIFY(RX27ServiceWorld::run(request));
            QCOMPARE(request.status().code, code);
        }
        // Whole lists are compared, so a message shown twice fails as well as a wrong one.
        QCOMPARE(notifier.textsOfKind("alert"), alert.isEmpty() ? QStringList() : QStringList{alert});
        QCOMPARE(notifier.textsOfKind("toast"), toast.isEmpty() ? QStringList() : QStringList{toast});
        // Each scripted row reaches the service once, so a repeated attempt after an error would
        // fail. The three fault rows must leave no request there.
        QCOMPARE(world.service.received().size(), httpStatus > 0 ? 1 : 0);
    }
};

QZ_TEST_REGISTER(TstRX27Request)
#include "tst_rx27request.moc"
