/*
 * Takes the socket engine through the life of a connection: connect, login, framing, heartbeat,
 * loss, reconnect and refusal. Each test starts with a fresh world, command table and engine from
 * init, and connectNow or loginNow brings the engine to the state it needs. The test then makes
 * the server push, stall or drop and reads the outcome from the frames the server received, from
 * parsed and from the count of lost links. Network steps are awaited with the QTRY macros and
 * engine delays are crossed with QZ_Timing::advance, so a network event must be awaited before
 * time is advanced past a delay that depends on it.
 */
#include "DevServer.h"
#include "DevServerCertificates.h"
#include "PayloadCommands.h"
#include "QZTest.h"
#include "QZTestWorld.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_GlobalData.h"
#include "QZ_NotificationCenter.h"
#include "QZ_Preferences.h"
#include "QZ_Reachability.h"
#include "QZ_SessionNotices.h"
#include "QZ_SocketCommandTable.h"
#include "QZ_SessionSocket.h"
#include "QZ_SocketEngine.h"
#include "QZ_SocketLogin.h"
#include "QZ_SocketSession.h"
#include "QZ_SocketObject.h"
#include "QZ_SocketPackageSender.h"
#include "QZ_SureLogout.h"
#include "QZ_SystemConfig.h"
#include "QZ_Timing.h"
#include "SimulatorDeployment.h"

#include <QSignalSpy>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

// The engine against the simulated device server over real TLS on 127.0.0.1. The event loop
// carries the network traffic; the engine's own delays (connect time-out, reconnect, heartbeat)
// run on virtual time, so a slow handshake never races them and no test waits for them.
namespace {
// The header of a frame announcing 16 payload bytes, and 5 of them.
const QByteArray kHalfFrame("QVL\x10\0\0\0R_Q_F", 12);
} // namespace

// The server listens once and serves all tests, so init puts its switches back each time. The
// table and the engine's surroundings are rebuilt for each test.
class TstSocketEngine : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    DevServer server;
    QZ_SocketCommandTable table;
    QZ_RecordingNotifier &notifier = QZTestWorld::notifier();
    QStringList parsed;
    // Counts QZ_LinkDropped events. Failed connects and time-outs count as well as lost links, but
    // the engine's own disconnectSocket does not.
    int disconnects = 0;
    QString lastDisconnectReason;
    QObject observer;
    std::unique_ptr<QZ_SocketEngine> engine;

    // Writes a deployment for the simulated server into the temporary directory and loads it.
    // roleHosts sends single roles such as H1 or O1 to another host and port, and peerName sets
    // the name that the certificate has to carry. Tests that call this again make a new engine
    // afterwards.
    void useDeployment(const QMap<QString, QString> &roleHosts = {}, const QString &peerName = {})
    {
        QString error;
        // A failure here returns from this helper only: the test is marked as failed, but its
        // caller runs on.
        QVERIFY2(SimulatorDeployment::load(SimulatorDeployment::write(dir.path(), server.certificates(), server.hostPort(), roleHosts, peerName),
                                           &error),
                 qPrintable(error));
    }

    void newEngine()
    {
        // The new engine is built before the assignment destroys the old one, so both exist for a
        // moment.
        engine = std::make_unique<QZ_SocketEngine>();
        engine->setCommandTable(&table);
    }

    // Credentials in the session, a login reply that the test parser accepts.
    void prepareLogin()
    {
        // Must happen before connectSocket, because the engine sends the login line by itself on a
        // new connection when the session holds credentials.
        QZ_GlobalData::shareQZData()->mUserNameStr = "parent";
        QZ_GlobalData::shareQZData()->mPasswordStr = "secret";
        server.answer("REQ", {"ARE&0&1001&token&[]"});
    }

    void loginNow()
    {
        // The login is over only when the reply has been parsed, so the wait is for mLoginSuccess
        // and not for the connection.
        prepareLogin();
        engine->connectSocket();
        QTRY_VERIFY(QZ_GlobalData::shareQZData()->mLoginSuccess);
    }

    // Connected on both ends: the server has finished its side of the handshake too.
    void connectNow(QZ_SocketEngine *target = nullptr)
    {
        if (!target)
            target = engine.get();
        target->connectSocket();
        QTRY_VERIFY(target->getSocketConnectable());
        // The client can finish its handshake before the server has finished its own, and a push
        // sent in between could miss the connection.
        QVERIFY(server.waitForClients(1));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(server.listen());
    }

    void init()
    {
        QZTestWorld::reset();
        // Tests change the certificates and switches and may end early at a failed check, so they
        // are put back here and not at the end of each test.
        server.setCertificates(DevServerCertificates::shared());
        server.setStalled(false);
        server.setRefuseHandshake(false);
        server.clearReceived();
        parsed.clear();
        disconnects = 0;
        table.clear();
        // Goes after the clear, which would remove it. The engine has no login line without this
        // registration.
        QZ_SocketLogin::registerCommands(table); // the login line's packer and its reply
        // A good login starts the heartbeat, as the session does.
        table.addStepAfter(QZ_SocketLogin::kLoginReplyWord, "heartbeat", [this](const QVariant &accepted) {
            // The engine member is read when the step runs, so the step also works for an engine
            // that a test makes later. A refused login starts no heartbeat.
            if (accepted.toBool())
                engine->startHeartTimer();
        });
        for (const QZ_ReplyWord word : {QZ_ReplyWord("R_Q_FN"), QZ_ReplyWord("TLD"), QZ_ReplyWord("P_FN")})
            PayloadCommands::add(table, word, [this](const QString &payload) {
                // The payload is kept whole, word included, so a comparison shows both which
                // parser was meant and what it got.
                parsed << payload;
                return QVariant();
            });
        QZ_AppEvent<QZ_LinkDropped>::subscribe(&observer, [this](const QZ_LinkDropped &dropped) {
            ++disconnects;
            lastDisconnectReason = dropped.reason;
        });
        // The deployment is loaded before the engine is made, as in the tests that replace both.
        useDeployment();
        newEngine();
    }

    void cleanup()
    {
        // Both this engine and the shared one go before the connections are dropped. A logged-in
        // engine still alive would take the drop for a lost link and plan a reconnect.
        engine.reset();
        // The sink set by a test writes into a list local to that test, so it must not outlive it.
        QZ_SocketPackageSender::setSink({});
        QZ_SocketEngine::destoryShareSocket();
        server.dropConnections();
        // The observer lives as long as the test class, while init subscribes it anew for each
        // test.
        QZ_NotificationCenter::defaultCenter()->removeObserver(&observer);
    }

    void connectsOverVerifiedTlsAndSavesTheHost()
    {
        QSignalSpy connected(&server, &DevServer::clientConnected);
        connectNow();
        QCOMPARE(connected.size(), 1);
        QCOMPARE(QZ_Preferences::standard().value("qz_savedsocket").toInt(), 0);
        QVERIFY(server.receivedFrames().isEmpty()); // no credentials: no login line
    }

    void framesCarryTheUtf8ByteLength()
    {
        connectNow();
        // The four Chinese characters take three bytes each in UTF-8, so the payload is eight
        // bytes longer than its character count. A length counted in characters would cut the
        // frame short at the server.
        const QString text = QStringLiteral("S_FN&20240613&{\"name\":\"奶奶&爷爷\"}");
        engine->socketSendPackageStr(text);
        QVERIFY(server.waitForFrameCount(1));
        QCOMPARE(server.receivedFrames().first().payload, text.toUtf8());
        QCOMPARE(server.protocolErrors(), 0);
    }

    void requestsAreRoutedById_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QStringList>("sent"); // payloads that leave; the empty one is the empty frame
        QTest::newRow("registered packer") << 8041 << true << QStringList{"Q_FN&stamp&{\"imei\":\"8630\"}"};
        // This packer sends its payload itself and returns no text, so a second entry here would
        // mean that the engine had sent something on top.
        QTest::newRow("self-sending packer sends once") << 8056 << true << QStringList{"G_TRACKER_WIFI&stamp&{}"};
        // A list with one empty string stands for one frame sent without payload, which differs
        // from the empty list of the refused rows.
        QTest::newRow("8006 is the empty frame") << 8006 << true << QStringList{QString()};
        // Empty text from a packer means refusal: it must not leave as the empty frame that 8006
        // sends.
        QTest::newRow("packer without text sends nothing") << 8045 << false << QStringList{};
        QTest::newRow("unknown id sends nothing") << 8999 << false << QStringList{};
        QTest::newRow("8065 sends nothing") << 8065 << false << QStringList{};
    }

    void requestsAreRoutedById()
    {
        QFETCH(int, id);
        QFETCH(bool, accepted);
        QFETCH(QStringList, sent);
        // Reads the imei from the nested para map, which shows that the packer gets the whole
        // record and not just its parameters.
        table.registerPacker(8041, [](const QVariantMap &r) {
            return "Q_FN&stamp&{\"imei\":\"" + r.value("para").toMap().value("imei").toString() + "\"}";
        });
        table.registerPacker(8045, [](const QVariantMap &) { return QString(); });
        table.registerSelfSendingPacker(8056, [](const QVariantMap &) {
            QZ_SocketPackageSender::send("G_TRACKER_WIFI&stamp&{}");
        });
        // sendRecord works through the shared engine and not through this test's own, so the
        // shared one needs the table.
        QZ_SocketEngine::shareQZSocket()->setCommandTable(&table);
        QStringList got;
        // The sink takes the payloads in place of the link, so the routing can be checked without
        // a connection.
        QZ_SocketPackageSender::setSink([&got](const QString &payload) {
            got << payload;
            return true;
        });

        QCOMPARE(QZ_SocketPackageSender::sendRecord({{"id", id}, {"cmd", "X"}, {"para", QVariantMap{{"imei", "8630"}}}}),
                 accepted);
        QCOMPARE(got, sent);
    }

    void theSenderCarriesRecordsOnlyOverAConnectedLink()
    {
        table.registerPacker(8041, [](const QVariantMap &) { return QStringLiteral("Q_FN&stamp&{}"); });
        QZ_SocketEngine *shared = QZ_SocketEngine::shareQZSocket();
        shared->setCommandTable(&table);
        QVERIFY(!QZ_SocketPackageSender::sendRecord({{"id", 8041}})); // not connected: refused, not queued
        // The same record is now accepted. The refused one was not kept, so only this second call
        // can bring the word to the server.
        connectNow(shared);
        QVERIFY(QZ_SocketPackageSender::sendRecord({{"id", 8041}}));
        QVERIFY(server.waitForWord("Q_FN"));
    }

    // The engine logs in only through the login command its table holds.
    void loginIsWrittenByTheTablesLoginCommand_data()
    {
        QTest::addColumn<bool>("loginCommand");
        QTest::addColumn<QString>("loginName");
        QTest::addColumn<QString>("firstWord"); // of what the server receives, up to the marker
        QTest::addColumn<QStringList>("alerts");
        QTest::newRow("sent") << true << "parent" << "REQ" << QStringList{};
        // The & separates the fields of a payload, so a name holding it would shift every field
        // after it. The alert appears and the marker is the first thing the server sees.
        QTest::newRow("a name with & is refused, with the reason")
            << true << "par&ent" << "MARK" << QStringList{"登录名和密码不能包含字符“&”"};
        QTest::newRow("no login command: nothing sent") << false << "parent" << "MARK" << QStringList{};
    }

    void loginIsWrittenByTheTablesLoginCommand()
    {
        QFETCH(bool, loginCommand);
        QFETCH(QString, loginName);
        QFETCH(QString, firstWord);
        QFETCH(QStringList, alerts);
        // Empties the whole table, which takes the login line's packer with it.
        if (!loginCommand)
            table.clear();
        // The session holds no credentials here, so connecting sends no login line that could come
        // before the explicit one.
        connectNow();

        engine->socketLoginWithPassword(loginName, "secret");
        // Frames arrive in the order sent. Once the marker is there, a login line sent earlier
        // would be there too, so its absence is proved without waiting for a time-out.
        engine->socketSendPackageStr("MARK");
        QVERIFY(server.waitForWord("MARK"));
        QCOMPARE(server.receivedFrames().first().word(), firstWord);
        QCOMPARE(notifier.textsOfKind("alert"), alerts);
    }

    void mergedAndSplitReadsAreCutInOrder_data()
    {
        QTest::addColumn<QList<int>>("splits"); // byte offsets into the three frames' stream
        QTest::addColumn<int>("firstRead");     // replies complete after the first write
        // With the seven-byte header, the first frame has 28 bytes and the second 23, so the third
        // starts at offset 51.
        const int a = int(DevServer::frame("R_Q_FN&0&8041&{\"a\":1}").size());
        const int b = int(DevServer::frame("TLD&{\"imei\":\"1\"}").size());
        // The cut at 60 leaves nine bytes of the third frame in the first write: its whole header
        // and two bytes of payload.
        QTest::newRow("two frames and half a third: the half waits") << QList<int>{a + b + 9} << 2;
        // Both cuts fall within the first seven bytes, so the header arrives in three pieces and
        // no frame is complete before the last.
        QTest::newRow("split inside the first header") << QList<int>{2, 5} << 0;
        // The cut at 55 leaves four of the third header's seven bytes, so even the length is
        // incomplete while the first two frames are parsed.
        QTest::newRow("split inside the third header") << QList<int>{a + b + 4} << 2;
    }

    void mergedAndSplitReadsAreCutInOrder()
    {
        QFETCH(QList<int>, splits);
        QFETCH(int, firstRead);
        connectNow();

        const QByteArrayList payloads{"R_Q_FN&0&8041&{\"a\":1}", "TLD&{\"imei\":\"1\"}", "P_FN&{\"x\":\"a&b\"}"};
        server.pushFrames(payloads, splits, 150);
        // Skipped for zero, since an empty list would match at once and show nothing.
        if (firstRead > 0) {
            QTRY_COMPARE(parsed.size(), firstRead);
            QCOMPARE(parsed.size(), firstRead); // the rest is still on its way
        }
        QTRY_COMPARE(parsed, (QStringList{payloads[0], payloads[1], payloads[2]}));
    }

    void heartbeatRunsOnlyWhileLoggedIn()
    {
        connectNow();
        // Twice the interval, so a heartbeat started by the connection alone would have fired by
        // now.
        QZ_Timing::advance(2 * QZ_SocketEngine::kHeartIntervalMsecs);
        QVERIFY(!engine->isHeartbeatRunning()); // connected but not logged in: no heartbeat
        engine->socketSendPackageStr("MARK");
        QVERIFY(server.waitForWord("MARK")); // whatever was sent before it has arrived too
        // A heartbeat is the empty frame, so counting empty payloads counts the beats.
        QCOMPARE(server.countOf(""), 0);

        // The engine closes the link itself, which is not counted in disconnects. The drop further
        // down is therefore the first one.
        engine->disconnectSocket();
        server.clearReceived();
        prepareLogin();
        engine->connectSocket();
        QTRY_VERIFY(QZ_GlobalData::shareQZData()->mLoginSuccess);
        for (int beat = 1; beat <= 2; ++beat) {
            // One interval at a time, each beat awaited at the server before the next, so that a
            // missing or doubled beat shows in its own round.
            QZ_Timing::advance(QZ_SocketEngine::kHeartIntervalMsecs);
            QTRY_COMPARE(server.countOf(""), beat);
        }
        const QList<DevServerFrame> frames = server.receivedFrames();
        QCOMPARE(frames.first().word(), QString("REQ"));
        QVERIFY(frames.last().isHeartbeat());

        // A drop from the server's side must stop the timer as well, or it would go on sending
        // into a lost link.
        server.dropConnections();
        QTRY_COMPARE(disconnects, 1);
        QVERIFY(!engine->isHeartbeatRunning());
    }

    void dropWhileLoggedInReconnectsWithoutLimit()
    {
        loginNow();
        // Created after the login, so it counts the retries and not the first connection.
        QSignalSpy accepted(&server, &DevServer::connectionAccepted);
        // Set before the drop, so that not even the first retry can succeed. The server still
        // accepts the TCP connection and fails only the handshake, which is why accepted goes up
        // with each retry.
        server.setRefuseHandshake(true); // every retry fails again
        server.dropConnections();
        for (int retry = 1; retry <= 3; ++retry) {
            // The loss that starts a retry is awaited before time moves on, because the reconnect
            // delay begins only with it. The first round sees the drop itself, the next ones the
            // failed retries.
            QTRY_COMPARE(disconnects, retry);
            QZ_Timing::advance(QZ_SocketEngine::kReconnectDelayMsecs);
            QTRY_COMPARE(accepted.size(), retry);
        }
        // One drop and three failed retries make four.
        QTRY_COMPARE(disconnects, 4);

        server.clearReceived();
        server.setRefuseHandshake(false);
        QZ_Timing::advance(QZ_SocketEngine::kReconnectDelayMsecs);
        QTRY_VERIFY_WITH_TIMEOUT(engine->getSocketConnectable(), QZTest::kEventMsecs);
        QVERIFY(server.waitForWord("REQ")); // logged in again on the new connection
    }

    void ownDisconnectPostsAndSchedulesNothing()
    {
        loginNow();
        // The login flag alone must not bring the link back: a close asked for by the caller ends
        // it.
        engine->disconnectSocket();
        // A reconnect would start a connection whose time-out falls inside this span: with no
        // event loop to finish its handshake, it would be lost and posted.
        QZ_Timing::advance(QZ_SocketEngine::kReconnectDelayMsecs + QZ_SocketEngine::kConnectTimeoutMsecs);
        QCOMPARE(disconnects, 0);
        QVERIFY(!engine->isHeartbeatRunning());
    }

    void garbageFromTheServerDropsTheLinkAndTheNextOneStartsClean()
    {
        loginNow();
        // A frame and half of the next in one write: once the first is parsed, the half waits in
        // the reader. Then the link goes.
        server.writeRaw(DevServer::frame("TLD&{\"imei\":\"1\"}") + QByteArray("QVL\x10\0\0\0R_Q_F", 12));
        QTRY_COMPARE(parsed, QStringList{"TLD&{\"imei\":\"1\"}"});
        // Emptied so that the comparison below sees only what the new connection brings.
        parsed.clear();
        server.dropConnections();
        QTRY_COMPARE(disconnects, 1);
        QZ_Timing::advance(QZ_SocketEngine::kReconnectDelayMsecs);
        QTRY_VERIFY_WITH_TIMEOUT(engine->getSocketConnectable(), QZTest::kEventMsecs);
        // Waits for the server's side of the new connection before pushing into it.
        QVERIFY(server.waitForClients(1));
        server.push("TLD&{\"imei\":\"2\"}");
        // The half frame still lacked 11 of its 16 payload bytes. Had it stayed in the reader, the
        // first bytes of the new connection would have been taken to complete it.
        QTRY_COMPARE(parsed, QStringList{"TLD&{\"imei\":\"2\"}"});

        // These bytes do not begin with QVL, so no frame boundary can be found in the stream and
        // the link has to be given up.
        server.writeRaw("HTTP/1.1 400 Bad Request\r\n\r\n");
        QTRY_COMPARE(disconnects, 2);
    }

    // A peer that stops mid-frame: three heartbeat intervals after the half frame the link counts
    // as lost, and the logged-in session connects again.
    void halfFrameThenSilenceReconnectsAfterThreeHeartbeats()
    {
        loginNow();
        server.clearReceived();
        server.writeRaw(DevServer::frame("TLD&{\"imei\":\"1\"}") + kHalfFrame);
        // The half frame came in the same write, so once the first frame is parsed the wait for
        // the rest has begun.
        QTRY_COMPARE(parsed.size(), 1);
        QSignalSpy accepted(&server, &DevServer::connectionAccepted);
        for (int beat = 1; beat <= 2; ++beat) { // heartbeats still leave meanwhile
            QZ_Timing::advance(QZ_SocketEngine::kHeartIntervalMsecs);
            QTRY_COMPARE(server.countOf(""), beat);
        }
        // One millisecond before three full intervals the link still stands, and the next advance
        // reaches the limit exactly. Two beats sent meanwhile have not prolonged it.
        QZ_Timing::advance(QZ_SocketEngine::kHeartIntervalMsecs - 1);
        QCOMPARE(disconnects, 0);
        QZ_Timing::advance(1);
        // No QTRY is needed: the time-out runs inside advance, so the loss is already counted.
        QCOMPARE(disconnects, 1);
        QZ_Timing::advance(QZ_SocketEngine::kReconnectDelayMsecs);
        QTRY_COMPARE(accepted.size(), 1);
        QVERIFY(server.waitForWord("REQ"));
    }

    void halfFrameBeforeLoginFailsTheLogin()
    {
        // The login's cached data shows whether the login was reset.
        QZ_GlobalData::shareQZData()->saveOneDeviceSetWithSetArr("1", {QVariantMap{{"key", "x"}}});
        connectNow();
        server.writeRaw(DevServer::frame("TLD&{\"imei\":\"1\"}") + kHalfFrame);
        QTRY_COMPARE(parsed.size(), 1);
        // Without a login there is no heartbeat running, so the limit for an incomplete frame has
        // to work on its own timer. The link is lost, and this time the login is reset and nothing
        // reconnects.
        QZ_Timing::advance(QZ_SocketEngine::kIncompleteFrameTimeoutMsecs);
        QCOMPARE(disconnects, 1);
        QVERIFY(QZ_GlobalData::shareQZData()->getOneDeviceSetWithKey("1", "x").isEmpty());
        QVERIFY(!engine->getSocketConnectable());
    }

    // The heartbeat expects no reply: a link quiet after whole frames is no lost link.
    void quietLinkBetweenWholeFramesStaysUp()
    {
        loginNow();
        server.clearReceived();
        server.push("TLD&{\"imei\":\"1\"}");
        QTRY_COMPARE(parsed.size(), 1);
        // Ten intervals go far beyond the three after which an incomplete frame ends the link, so
        // only the missing half makes the difference.
        for (int beat = 1; beat <= 10; ++beat) {
            QZ_Timing::advance(QZ_SocketEngine::kHeartIntervalMsecs);
            QTRY_COMPARE(server.countOf(""), beat);
        }
        QCOMPARE(disconnects, 0);
        QVERIFY(engine->getSocketConnectable());
    }

    // A dead peer on a quiet link is found by keep-alive within minutes, not the system's hours.
    void keepAliveProbesWithinMinutes()
    {
        connectNow();
        // Finds the socket among the engine's child objects, so the engine has to stay its QObject
        // ancestor for this test to work.
        const auto *socket = engine->findChild<QSslSocket *>();
        QVERIFY(socket);
        const int descriptor = int(socket->socketDescriptor());
        // Gives -1 when the option cannot be read, which matches none of the expected values.
        const auto option = [descriptor](int level, int name) {
            int value = -1;
            socklen_t size = sizeof value;
            return ::getsockopt(descriptor, level, name, &value, &size) == 0 ? value : -1;
        };
        QCOMPARE(option(SOL_SOCKET, SO_KEEPALIVE), 1);
        // Probing starts after 180 quiet seconds, and three unanswered probes 60 seconds apart
        // follow, so a dead peer is noticed after about six minutes.
        QCOMPARE(option(IPPROTO_TCP, TCP_KEEPIDLE), 3 * 60);
        QCOMPARE(option(IPPROTO_TCP, TCP_KEEPINTVL), 60);
        QCOMPARE(option(IPPROTO_TCP, TCP_KEEPCNT), 3);
    }

    void connectTimeOutBeforeLoginMovesThroughTheHosts_data()
    {
        // Indexes count from 0, so index 0 is role H1 and index 3 is H4.
        QTest::addColumn<int>("savedIndex");
        QTest::addColumn<QList<int>>("stalled");
        QTest::addColumn<int>("answering");
        QTest::newRow("first host silent: the second answers") << 0 << QList<int>{0} << 1;
        QTest::newRow("after the last host comes the first") << 3 << QList<int>{3} << 0;
        // Starts at index 1, times out there and at 2, and connects at 3 after two lost links.
        QTest::newRow("two silent hosts in a row") << 1 << QList<int>{1, 2} << 3;
    }

    void connectTimeOutBeforeLoginMovesThroughTheHosts()
    {
        QFETCH(int, savedIndex);
        QFETCH(QList<int>, stalled);
        QFETCH(int, answering);

        // A second server that accepts connections but leaves them stalled, so only the engine's
        // own time-out can end the attempt.
        DevServer silent;
        QVERIFY(silent.listen());
        silent.setStalled(true);
        QMap<QString, QString> roles;
        // Gives all four roles a host: the silent one for the indexes in stalled, the answering
        // one for the others.
        for (int i = 0; i < 4; ++i)
            roles.insert(QString("H%1").arg(i + 1), stalled.contains(i) ? silent.hostPort() : server.hostPort());
        // Stored before the deployment is loaded and the engine is made. The comparison below
        // confirms that the index was taken up as the starting point.
        QZ_Preferences::standard().setValue("qz_savedsocket", savedIndex);
        useDeployment(roles);
        newEngine();
        QCOMPARE(QZ_SystemConfig::shareSystemConfig()->currentSocketUrlIndex(), savedIndex);

        engine->connectSocket();
        // The time-out fires inside advance and starts the next attempt there, so the following
        // round can let that one time out as well.
        for (int i = 0; i < stalled.size(); ++i) // each silent host's time-out starts the next host
            QZ_Timing::advance(QZ_SocketEngine::kConnectTimeoutMsecs);
        QTRY_VERIFY_WITH_TIMEOUT(engine->getSocketConnectable(), QZTest::kEventMsecs);
        QCOMPARE(QZ_SystemConfig::shareSystemConfig()->currentSocketUrlIndex(), answering);
        // The host that answered is also stored, not just used for this run.
        QCOMPARE(QZ_Preferences::standard().value("qz_savedsocket").toInt(), answering);
        QCOMPARE(disconnects, int(stalled.size()));
    }

    void connectTimeOutWithAutoLoginLogsInAgain()
    {
        DevServer silent;
        QVERIFY(silent.listen());
        silent.setStalled(true);
        // Only the first host is silent. The other roles keep the answering server, so the next
        // attempt can succeed.
        useDeployment({{"H1", silent.hostPort()}});
        newEngine();
        // The session logs in through this test's engine and counts its connects.
        struct EngineSocket : QZ_SessionSocket {
            QZ_SocketEngine *engine = nullptr;
            int connects = 0;
            bool getNetReachability() override { return true; }
            bool getSocketConnectable() override { return engine->getSocketConnectable(); }
            void socketLoginWithPassword(const QString &name, const QString &password) override
            {
                engine->socketLoginWithPassword(name, password);
            }
            void connectSocket() override
            {
                // Counts the connects that the session asks for, apart from those the engine makes
                // by itself.
                ++connects;
                engine->connectSocket();
            }
        } socket;
        socket.engine = engine.get();
        QZ_SocketSession::setSessionSocket(&socket);
        QZ_Preferences &prefs = QZ_Preferences::standard();
        prefs.setValue("qz_loginName", "parent");
        prefs.setValue("qz_autoLogin", true);
        // The password comes from the secret store, while the name and the automatic login switch
        // are preferences. The session needs all three to log in by itself.
        QZTestWorld::secrets().writeSecret("qz_loginPassword", "secret", {});

        // Goes to the engine directly and past EngineSocket, so it does not add to connects.
        engine->connectSocket();
        QZ_Timing::advance(QZ_SocketEngine::kConnectTimeoutMsecs);
        QTRY_VERIFY_WITH_TIMEOUT(engine->getSocketConnectable(), QZTest::kEventMsecs);
        QCOMPARE(socket.connects, 1); // the automatic login, on the next host
        QCOMPARE(QZ_SystemConfig::shareSystemConfig()->currentSocketUrlIndex(), 1);
        QVERIFY(server.waitForWord("REQ", 5000));
        QZ_SocketSession::setSessionSocket(nullptr);
    }

    void connectTimeOutInTheOverseaEditionResetsTheLogin()
    {
        DevServer silent;
        QVERIFY(silent.listen());
        silent.setStalled(true);
        // O1 is the host role for this edition, so the silent server has to stand there and not at
        // H1.
        useDeployment({{"O1", silent.hostPort()}});
        // Set before the engine is made, so that the engine finds the edition already chosen.
        QZ_SystemConfig::shareSystemConfig()->setVersionType(QZ_SystemConfig::kEditionOversea);
        newEngine();
        // The login's cached data shows whether the login was reset.
        const auto cacheSettings = [] {
            QZ_GlobalData::shareQZData()->saveOneDeviceSetWithSetArr("1", {QVariantMap{{"key", "x"}}});
        };
        const auto settingsKept = [] { return !QZ_GlobalData::shareQZData()->getOneDeviceSetWithKey("1", "x").isEmpty(); };
        cacheSettings();
        QSignalSpy accepted(&silent, &DevServer::connectionAccepted);

        engine->connectSocket();
        // The attempt must have reached the silent server before time is advanced, or the count of
        // one at the end would not show that a connection was really tried.
        QTRY_COMPARE(accepted.size(), 1);
        QZ_Timing::advance(QZ_SocketEngine::kConnectTimeoutMsecs);
        QVERIFY(!settingsKept());
        // Filled again, so that a second reset in the next span would show as a missing entry.
        cacheSettings();
        QZ_Timing::advance(QZ_SocketEngine::kConnectTimeoutMsecs); // a retry would time out in here
        QVERIFY(settingsKept());
        QCOMPARE(disconnects, 1);
        QCOMPARE(accepted.size(), 1); // no other host, no retry
        QCOMPARE(engine->currentServer(), QString("127.0.0.1"));
        QVERIFY(!engine->getSocketConnectable());
    }

    void untrustedServerNeverConnectsAndGetsNothing_data()
    {
        QTest::addColumn<bool>("selfSigned");
        QTest::addColumn<QString>("peerName");
        QTest::newRow("certificate from an unknown CA") << true << QString();
        // This certificate comes from the trusted CA, so only the comparison of names can refuse
        // it.
        QTest::newRow("trusted certificate for another name") << false << QString("device.luvetra.example");
    }

    void untrustedServerNeverConnectsAndGetsNothing()
    {
        QFETCH(bool, selfSigned);
        QFETCH(QString, peerName);
        if (selfSigned)
            server.setCertificates(DevServerCertificates::selfSigned());
        useDeployment({}, peerName);
        newEngine();
        // Would catch an engine that falls back to unencrypted traffic once TLS has failed.
        QSignalSpy plain(&server, &DevServer::plainTextReceived);
        QSignalSpy accepted(&server, &DevServer::connectionAccepted);

        QZ_GlobalData::shareQZData()->mLoginSuccess = true; // a logged-in session keeps retrying
        // With credentials and a login reply ready, any successful connection would send a login
        // line, so the empty list of received frames below has meaning.
        prepareLogin();
        engine->connectSocket();
        for (int attempt = 1; attempt <= 3; ++attempt) { // retried, each time over TLS
            QTRY_COMPARE_WITH_TIMEOUT(disconnects, attempt, QZTest::kEventMsecs);
            // Not advanced after the third loss, so no fourth attempt starts and the count of
            // accepted connections stays at exactly three.
            if (attempt < 3)
                QZ_Timing::advance(QZ_SocketEngine::kReconnectDelayMsecs);
        }
        QCOMPARE(accepted.size(), 3);
        QVERIFY(!engine->getSocketConnectable());
        // The server accepted three TCP connections, yet none of them counts as a client, as no
        // handshake was completed.
        QCOMPARE(server.clientCount(), 0);
        QCOMPARE(plain.size(), 0);
        QVERIFY(server.receivedFrames().isEmpty());
    }

    void failedConnectBeforeLogin_data()
    {
        QTest::addColumn<bool>("refused"); // else the certificate is refused
        QTest::addColumn<int>("toastsAndLogouts");
        QTest::newRow("port refused: toast and logout") << true << 1;
        QTest::newRow("untrusted certificate: the disconnect path only") << false << 0;
    }

    void failedConnectBeforeLogin()
    {
        QFETCH(bool, refused);
        QFETCH(int, toastsAndLogouts);
        if (refused) {
            // Listening on a free port and closing it again gives a port number that nobody
            // serves, so the connection is refused at once.
            QTcpServer gone;
            QVERIFY(gone.listen(QHostAddress::LocalHost));
            const QString closed = QStringLiteral("127.0.0.1:%1").arg(gone.serverPort());
            gone.close();
            useDeployment({{"H1", closed}});
        } else {
            server.setCertificates(DevServerCertificates::selfSigned());
            useDeployment();
        }
        newEngine();
        struct CountingLogout : QZ_SureLogout {
            int calls = 0;
            void qzSureLogout() override { ++calls; }
        } logout;
        QZ_SureLogout::install(&logout);
        prepareLogin();
        // Shows the busy display first, so that the check for none visible proves that the failure
        // has taken it away.
        QZ_GlobalData::shareQZData()->showLoginHud();

        engine->connectSocket();
        QTRY_COMPARE_WITH_TIMEOUT(disconnects, 1, QZTest::kEventMsecs);
        QZ_SureLogout::install(nullptr);
        // A refused port leads to one logout and one toast, while a refused certificate leads to
        // neither. The loss itself is counted once in both cases.
        QCOMPARE(logout.calls, toastsAndLogouts);
        const auto toasts = notifier.shownOfKind("toast");
        QCOMPARE(toasts.size(), toastsAndLogouts);
        if (refused) {
            QCOMPARE(toasts.first().text, QStringLiteral("网络连接不可用,请检查设置"));
            QVERIFY(lastDisconnectReason.isEmpty());
        }
        QCOMPARE(notifier.visibleBusyCount(), 0); // the login screen is idle again
        // The reconnect delay passes in full. A retry would fail again and raise the count.
        QZ_Timing::advance(QZ_SocketEngine::kReconnectDelayMsecs);
        QCOMPARE(disconnects, 1); // nothing retries before a login
    }

    void sendGate_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("showMessage");
        QTest::addColumn<bool>("available");
        QTest::addColumn<int>("toasts");
        QTest::newRow("offline, asked to tell") << false << false << true << false << 1;
        QTest::newRow("offline, silent") << false << false << false << false << 0;
        // The toast speaks of the network only, so a missing socket gives a plain refusal even
        // when a message is asked for.
        QTest::newRow("network up, socket down: silent") << true << false << true << false << 0;
        QTest::newRow("network up, socket up") << true << true << true << true << 0;
    }

    void sendGate()
    {
        QFETCH(bool, reachable);
        QFETCH(bool, connected);
        QFETCH(bool, showMessage);
        QFETCH(bool, available);
        QFETCH(int, toasts);
        if (connected) {
            // Done before the forced network state is set, as a loss of the network would close
            // the link.
            connectNow();
        }
        QZ_Reachability::shared()->setForcedReachable(reachable);
        // Drops whatever connecting or the change of network state has shown, so that the toasts
        // counted below come from the gate alone.
        notifier.clear();
        QCOMPARE(engine->getNetcallAvailable(showMessage), available);
        const auto shown = notifier.shownOfKind("toast");
        QCOMPARE(shown.size(), toasts);
        if (toasts)
            QCOMPARE(shown.first().text, QStringLiteral("网络连接不可用,请检查设置"));
    }

    void networkLossClosesAndItsReturnReconnectsWhenLoggedIn()
    {
        loginNow();
        QZ_Reachability::shared()->setForcedReachable(false);
        // Compared without waiting: the loss of the network closes the link within the call that
        // reports it.
        QCOMPARE(disconnects, 1);
        QVERIFY(!engine->getSocketConnectable());
        QVERIFY(!engine->isHeartbeatRunning());

        server.clearReceived();
        // No time is advanced after this, so the reconnect comes from the network's return and not
        // from the delay used after a lost link.
        QZ_Reachability::shared()->setForcedReachable(true);
        QTRY_VERIFY_WITH_TIMEOUT(engine->getSocketConnectable(), QZTest::kEventMsecs);
        QVERIFY(server.waitForWord("REQ"));
    }

    void avatarUploadIsOneFrameOfHeaderAndImage()
    {
        connectNow();
        // Twelve bytes holding two & and a zero byte, so an upload that treats the image as text
        // or splits it would show. The length is given because the zero would end the literal.
        const QByteArray png("\x89PNG\r\n\x1a\n&&\0\xff", 12);
        engine->socketUploadImageData(png, {{"id", 8024}, {"para", QVariantMap{{"wearID", 77}}}});
        QVERIFY(server.waitForFrameCount(1));
        const QByteArray payload = server.receivedFrames().first().payload;
        QVERIFY(payload.endsWith("&" + png));
        // With the image cut off, what remains is word, stamp, JSON and a closing &, so the fourth
        // field is empty.
        const QList<QByteArray> fields = QZ_SocketObject::splitPayload(payload.left(payload.size() - png.size()), 4);
        QCOMPARE(fields.value(0), QByteArray("C_WEARER_AVATAR"));
        QCOMPARE(fields.value(1).size(), 17);
        const QJsonObject info = QJsonDocument::fromJson(fields.value(2)).object();
        // A QJsonValue does not convert between types, so these checks also fix the types:
        // wearerId is a number and dataLength is a string. The wearID of the request is sent under
        // the name wearerId.
        QCOMPARE(info.value("wearerId").toInt(), 77);
        QCOMPARE(info.value("dataLength").toString(), QString("12"));
        // The file name is built from lut, so the two must agree within one upload.
        QCOMPARE(info.value("filename").toString(), info.value("lut").toString() + ".png");
    }
};

QZ_TEST_REGISTER(TstSocketEngine)
#include "tst_socketengine.moc"
