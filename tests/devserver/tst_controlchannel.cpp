/*
 * Starts one qzdevserver process for the whole class and drives it from two sides: commands go in
 * over the control channel, and an AppSession logged in as the guardian shows what the application
 * makes of them. The server writes a deployment file, from which the control port is read and
 * which the application is set up with. Each test gets a fresh login and control connection, but
 * the server's world lives on from test to test, so a changed state that later tests depend on is
 * put back. An "ok" answers the command only; its effect reaches the application over another
 * connection and has to be waited for.
 */
#include "AppSession.h"
#include "DemoWorldNames.h"
#include "QZ_SocketTrackerInfo.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>

using namespace DemoWorld;

namespace {
// A client of the control channel: one command, its answer up to the closing "ok" or "error:".
struct ControlClient {
    QTcpSocket socket;
    // The start of a line whose end has not arrived yet. It is kept between calls, so a new
    // connection must begin with it empty.
    QString pending;

    // Blocks for up to five seconds without running the event loop, unlike run().
    bool connectTo(quint16 port)
    {
        socket.connectToHost(QHostAddress::LocalHost, port);
        return socket.waitForConnected(5000);
    }
    // Collects whole lines until the last one is "ok" or begins with "error: ", which is the only
    // sign that an answer is complete. If "amap\no" arrives first and "k\n" later, "amap" is
    // stored, "o" waits in pending, and the joined "ok" ends the wait. After the time limit, the
    // lines received so far are returned, possibly none.
    QStringList run(const QByteArray &line)
    {
        socket.write(line + '\n');
        QStringList answer;
        // A missing answer shows as one that lacks its last line.
        (void)QTest::qWaitFor([&] {
            pending += QString::fromUtf8(socket.readAll());
            qsizetype end;
            while ((end = pending.indexOf('\n')) >= 0) {
                answer << pending.left(end);
                pending.remove(0, end + 1);
            }
            return !answer.isEmpty() && (answer.last() == "ok" || answer.last().startsWith("error: "));
        }, QZTest::kEventMsecs);
        return answer;
    }
};
} // namespace

// Every control command against a running qzdevserver, seen from the application logged in to it.
class TstControlChannel : public QObject {
    Q_OBJECT

    QTemporaryDir mDir;
    // Shared by the tests of this class. Its standard output is left unread until
    // frameLogShowsEveryFrameButNoSecret(), which needs the log from the beginning.
    QProcess mServer;
    QString mDeployment;
    quint16 mControlPort = 0;
    AppSession app;
    ControlClient control;

    // Gives "ok" or the error line, so that a failed comparison prints the server's reason; empty
    // when no line came.
    QString lastAnswer(const QByteArray &line)
    {
        const QStringList answer = control.run(line);
        return answer.isEmpty() ? QString() : answer.last();
    }

private slots:
    void initTestCase()
    {
        mDeployment = mDir.filePath("deployment.json");
        // Error output passes through to the test's own; standard output stays separate and
        // readable for the frame log.
        mServer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // Port 0 lets the system choose a free port, so the test learns the addresses from the
        // deployment file instead of fixing them.
        mServer.start(QZ_DEVSERVER_BINARY, {"--port", "0", "--verbose", "--write-deployment", mDeployment,
                                            "--base-deployment", QZ_SOURCE_DIR "/resources/deployment.json"});
        QVERIFY(mServer.waitForStarted(5000));
        // Waits for content, not mere existence: a file just created would still be empty.
        QVERIFY(QTest::qWaitFor([&] { return QFileInfo(mDeployment).size() > 0; }, QZTest::kEventMsecs));
        QFile file(mDeployment);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString controlAt = QJsonDocument::fromJson(file.readAll()).object().value("simulatorControl").toString();
        QVERIFY2(controlAt.startsWith("127.0.0.1:"), qPrintable(controlAt));
        mControlPort = quint16(controlAt.section(':', 1).toUInt());
    }

    void cleanupTestCase()
    {
        mServer.terminate();
        QVERIFY(mServer.waitForFinished(5000));
    }

    // Moving is switched off before the login, so the logged-in application sees no watch move
    // that a test did not ask for.
    void init()
    {
        app.setUp(mDeployment);
        QVERIFY(control.connectTo(mControlPort));
        QCOMPARE(lastAnswer("switch moving off"), "ok"); // real time must not move the watches here
        QVERIFY(app.logIn(kGuardian, "demo1234"));
    }

    // abort() closes the socket at once, so the next init() can connect it again. A half line left
    // in pending would otherwise be glued to the front of the next answer.
    void cleanup()
    {
        app.tearDown();
        control.socket.abort();
        control.pending.clear();
    }

    void helpNamesEveryCommand()
    {
        QProcess help;
        help.start(QZ_DEVSERVER_BINARY, {"--help"});
        QVERIFY(help.waitForFinished(10000));
        const QString printed = QString::fromUtf8(help.readAllStandardOutput());
        const QStringList channel = control.run("help");
        QCOMPARE(channel.last(), "ok");
        // The command line's help and the channel's own help must both contain each of these texts
        // word for word. A command whose arguments change has to be changed here as well.
        for (const char *command : {"push <guardian|all>", "step <imei>", "sos <imei>", "move <imei> <place>|<lat> <lng>",
                                    "firmware <imei> <version>", "sim <imei>", "battery <imei>", "strap <imei>",
                                    "remove <guardian>", "admin <guardian>",
                                    "offline <imei>", "switch moving|fence|battery|kickout", "period <ms>", "tariffs <ms>|never", "insurance approve <imei>",
                                    "drop <guardian|all>",
                                    "stall <guardian|all>", "garbage <guardian|all>", "split <guardian|all>",
                                    "merge <guardian|all>", "marks refuse <message>|accept", "mapof <guardian>", "chat send <imei>", "chat answer accept",
                                    "chat greet on|off", "world", "help"}) {
            QVERIFY2(printed.contains(command), command);
            QVERIFY2(channel.join('\n').contains(command), command);
        }
    }

    void standardInputTakesTheSameCommands()
    {
        QProcess server;
        server.start(QZ_DEVSERVER_BINARY, {"--port", "0", "--control-stdin"});
        QVERIFY(server.waitForStarted(5000));
        // Two commands in a single write: the first succeeds, the second is unknown.
        server.write("world\nfly\n");
        QString printed;
        QVERIFY(QTest::qWaitFor([&] {
            printed += QString::fromUtf8(server.readAllStandardOutput());
            return printed.contains("error: ");
        }, QZTest::kEventMsecs));
        QVERIFY(printed.contains("watch 860000000000045 vq18w"));
        // The "ok" that closes the world listing stands directly before the error, so the commands
        // were answered one after the other and in order.
        QVERIFY(printed.contains("\nok\nerror: unknown command"));
        server.terminate();
        QVERIFY(server.waitForFinished(5000));
    }

    // The deployment's calls are silent, the same on every machine, unless the run gives the
    // application a sound server of its own.
    void deploymentSoundFollowsTheOption_data()
    {
        // A row either names the exit code of a server that refuses its options, or has -1 and the
        // sound expected in the deployment.
        QTest::addColumn<QStringList>("option");
        QTest::addColumn<int>("exitCode"); // -1: runs on
        QTest::addColumn<QJsonValue>("sound");
        QTest::newRow("silent by default") << QStringList{} << -1 << QJsonValue("silent");
        QTest::newRow("silent") << QStringList{"--im-sound", "silent"} << -1 << QJsonValue("silent");
        // Undefined stands for a deployment without a "sound" entry, which is different from an
        // empty one.
        QTest::newRow("the machine's devices") << QStringList{"--im-sound", "machine"} << -1
                                               << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("an unknown value") << QStringList{"--im-sound", "loud"} << 2 << QJsonValue(QJsonValue::Undefined);
    }
    void deploymentSoundFollowsTheOption()
    {
        QFETCH(QStringList, option);
        QFETCH(int, exitCode);
        QFETCH(QJsonValue, sound);
        const QString path = mDir.filePath("sound-deployment.json");
        // The rows share one path. A file left by the row before would spoil the check that a
        // refused option writes none, or be read in place of the new one.
        QFile::remove(path);
        QProcess server;
        server.start(QZ_DEVSERVER_BINARY, QStringList{"--port", "0", "--write-deployment", path, "--base-deployment",
                                                      QZ_SOURCE_DIR "/resources/deployment.json"}
                                              + option);
        QVERIFY(server.waitForStarted(5000));
        // A refused value ends the server by itself, before it has written a deployment.
        if (exitCode >= 0) {
            QVERIFY(server.waitForFinished(10000));
            QCOMPARE(server.exitCode(), exitCode);
            QVERIFY(!QFileInfo::exists(path));
            return;
        }
        QString printed;
        // The file is opened only after the server has announced the deployment on its output and
        // has been ended.
        QVERIFY(QTest::qWaitFor([&] {
            printed += QString::fromUtf8(server.readAllStandardOutput());
            return printed.contains("deployment ");
        }, QZTest::kEventMsecs));
        server.terminate();
        QVERIFY(server.waitForFinished(5000));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject im = QJsonDocument::fromJson(file.readAll()).object().value("imCloud").toObject();
        QVERIFY(!im.value("endpoint").toString().isEmpty());
        // A missing key reads as Undefined, so this comparison covers the row without the entry
        // too.
        QCOMPARE(im.value("sound"), sound);
    }

    void pushReachesTheGuardian()
    {
        QCOMPARE(lastAnswer("push 13800000000 KOT"), "ok");
        // The push travels over the application's own connection and may arrive after the control
        // channel's "ok", hence the repeated check.
        QTRY_VERIFY(app.alertTexts().contains(kTitle + "|您的账号在其他地方登录"));
        QVERIFY(!data()->mLoginSuccess);
    }

    // The answer depends on the login made in init(); for a guardian who has not logged in the
    // command is an error, as a row further down shows.
    void mapofNamesTheLoginLinesProvider()
    {
        QCOMPARE(control.run("mapof 13800000000"), (QStringList{"amap", "ok"}));
    }

    void worldEventsReachTheApplication()
    {
        // The latitude before the step. Only a difference is asked for, not a direction or
        // distance.
        const double before = data()->getOneDeviceLatestData(kVq18w).value("loc").toMap().value("lat").toDouble();
        // A single step moves the watch although the moving switch is off.
        QCOMPARE(lastAnswer("step 860000000000045"), "ok");
        QVERIFY(app.waitForRead("TLD"));
        QVERIFY(data()->getOneDeviceLatestData(kVq18w).value("loc").toMap().value("lat").toDouble() != before);

        QCOMPARE(lastAnswer("sim 860000000000011 13911112222"), "ok");
        QVERIFY(app.waitForRead("R_Q_WEARER", 2));
        QCOMPARE(data()->getOneDeviceInfoByImei(kVq71).value("mobile").toString(), "13911112222");

        // The watch is made unreachable for one request, which must raise the alert, and is then
        // brought back because later tests use it.
        QCOMPARE(lastAnswer("offline 860000000000011 on"), "ok");
        QVERIFY(app.roundTrip("G_TRACKER_VALIDATION_CODE&1&{\"imei\":\"860000000000011\"}", "R_G_TRACKER_VALIDATION_CODE"));
        QVERIFY(app.alertTexts().contains(kTitle + "|该手表不在线"));
        QCOMPARE(lastAnswer("offline 860000000000011 off"), "ok");

        QCOMPARE(lastAnswer("admin 13800000000 860000000000029"), "ok");
        QVERIFY(app.waitForRead("P_WADC"));
        // The watch is not given back to the guardian. The tests after this one work with
        // 860000000000011 and do not need it.
        QCOMPARE(lastAnswer("remove 13800000000 860000000000045"), "ok");
        // The number is a running total, not a count of new arrivals: the admin command brought
        // the first P_WADC, the removal the second.
        QVERIFY(app.waitForRead("P_WADC", 2));
        QVERIFY(!data()->hasConnectThisDevive(kVq18w));
        QVERIFY(app.alertTexts().contains(kTitle + "|您已被管理员移出\"小刚\""));
    }

    // A watch updated elsewhere runs its new firmware: the phone reads it with the watch's product
    // data, and the check then finds that version current.
    void firmwareVersionReachesTheProductData()
    {
        // Fixes the starting point, so that F2 below can only come from the command.
        QCOMPARE(data()->getOneDeviceInfoByImei(kVq71).value("fVer").toString(), "F1");
        QCOMPARE(lastAnswer("firmware 860000000000011 F2"), "ok");
        // The phone's own query, as it sends it after a binding.
        QVERIFY(QZ_SocketTrackerInfo::packageQueryTrackInfo(kVq71));
        QTRY_COMPARE(data()->getOneDeviceInfoByImei(kVq71).value("fVer").toString(), "F2");
        // The server outlives this test; without this the watch would still run F2 afterwards.
        QCOMPARE(lastAnswer("firmware 860000000000011 F1"), "ok");
    }

    // The watch's own report, pushed at once, raises the alarm the guardian's phone raises for it;
    // the report goes back as it was, for the tests after.
    void watchReportsRaiseTheirAlarms_data()
    {
        QTest::addColumn<QByteArray>("report");
        QTest::addColumn<QByteArray>("reportBack");
        QTest::addColumn<QString>("alarm");
        // 15 lies below the limit of 20, and 85 takes the watch well above it again.
        QTest::newRow("battery below 20%") << QByteArray("battery 860000000000011 15") << QByteArray("battery 860000000000011 85")
                                            << QStringLiteral("\"小明\"的手表电量低于20%");
        QTest::newRow("strap taken off") << QByteArray("strap 860000000000011 off") << QByteArray("strap 860000000000011 on")
                                         << QStringLiteral("\"小明\"的手表脱落了");
    }
    void watchReportsRaiseTheirAlarms()
    {
        QFETCH(QByteArray, report);
        QFETCH(QByteArray, reportBack);
        QFETCH(QString, alarm);
        // An alert's text is its title, a bar and the message. Matching the bar as well makes sure
        // the whole message is compared, not just its end.
        const auto raised = [&] {
            const QStringList texts = app.alertTexts();
            return std::any_of(texts.cbegin(), texts.cend(), [&](const QString &text) { return text.endsWith("|" + alarm); });
        };
        // Without this, an alert that was already there would pass for the one the report should
        // raise.
        QVERIFY(!raised());
        // Reports may have been read since the login, so the waits below count on from here: one
        // more for the report, two for the report back.
        const int reportsBefore = int(app.readWords.count("TLD"));
        QCOMPARE(lastAnswer(report), "ok");
        QVERIFY(app.waitForRead("TLD", reportsBefore + 1));
        QTRY_VERIFY2(raised(), qPrintable(app.alertTexts().join('\n')));
        QCOMPARE(lastAnswer(reportBack), "ok");
        // Waits for the restoring report as well, so that it has been read before the session
        // ends.
        QVERIFY(app.waitForRead("TLD", reportsBefore + 2));
    }

    void tariffPushFollowsItsDelayOrNever()
    {
        const QByteArray query = "Q_TARIFFS&1&860000000000011&1";
        QCOMPARE(lastAnswer("tariffs never"), "ok");
        QVERIFY(app.roundTrip(query, "R_Q_TARIFFS"));
        // That nothing comes can only be shown by waiting. 1500 ms is five times the delay of 300
        // ms that is used below and does bring the push.
        QTest::qWait(1500);
        QCOMPARE(app.readWords.count("P_TARIFFS"), qsizetype(0));
        QCOMPARE(lastAnswer("tariffs 300"), "ok");
        QVERIFY(app.roundTrip(query, "R_Q_TARIFFS"));
        QVERIFY(app.waitForRead("P_TARIFFS"));
        // Leaves the server with a push that follows without delay.
        QCOMPARE(lastAnswer("tariffs 0"), "ok");
    }

    void splitAndMergedFramesAreReadWhole_data()
    {
        QTest::addColumn<QByteArray>("fault");
        QTest::newRow("split byte by byte") << QByteArray("split 13800000000");
        QTest::newRow("two merged into one write") << QByteArray("merge 13800000000");
    }
    // Two steps are ordered so that there are two frames to merge. Both must be counted, and the
    // round trip afterwards shows that the application still finds the frame boundaries.
    void splitAndMergedFramesAreReadWhole()
    {
        QFETCH(QByteArray, fault);
        QCOMPARE(lastAnswer(fault), "ok");
        QCOMPARE(lastAnswer("step 860000000000011"), "ok");
        QCOMPARE(lastAnswer("step 860000000000011"), "ok");
        QVERIFY(app.waitForRead("TLD", 2));
        QVERIFY(app.roundTrip("Q_TLL&1", "R_Q_TLL"));
    }

    void stalledConnectionCatchesUpWhenReleased()
    {
        QCOMPARE(lastAnswer("stall 13800000000 on"), "ok");
        // Earlier answers of this kind are counted first, since only the one to the request below
        // matters.
        const int before = int(app.readWords.count("R_Q_TLL"));
        QZ_SocketPackageSender::send("Q_TLL&1");
        // The request has reached the server, which holds it unread and so unanswered.
        QVERIFY(QTest::qWaitFor([&] {
            const QStringList held = control.run("stall 13800000000 held");
            // A good answer has two lines, the number of held bytes and "ok". As long as the
            // number is 0 the request is still on its way and the question is asked again.
            return held.size() == 2 && !held.first().endsWith(": 0 bytes held");
        }, QZTest::kEventMsecs));
        // Meaningful only because the request is known to be at the server; otherwise the missing
        // answer could simply mean that it had not arrived.
        QCOMPARE(app.readWords.count("R_Q_TLL"), before);
        QCOMPARE(lastAnswer("stall 13800000000 off"), "ok");
        // The held request is answered after the release, not lost.
        QVERIFY(app.waitForRead("R_Q_TLL", before + 1));
    }

    void dropAndGarbageEndTheConnection_data()
    {
        QTest::addColumn<QByteArray>("fault");
        QTest::newRow("drop") << QByteArray("drop 13800000000");
        QTest::newRow("garbage") << QByteArray("garbage 13800000000");
    }
    void dropAndGarbageEndTheConnection()
    {
        QFETCH(QByteArray, fault);
        QZ_SocketEngine *engine = QZ_SocketEngine::shareQZSocket();
        // The connection has to be up first, or the check after the fault would pass without the
        // fault doing anything.
        QVERIFY(engine->getSocketConnectable());
        QCOMPARE(lastAnswer(fault), "ok");
        QTRY_VERIFY(!engine->getSocketConnectable());
        QVERIFY(control.run("world").join(QLatin1Char('\n')).contains("watch 860000000000011")); // the server goes on
    }

    // The rows cover unknown words, unknown guardians and watches, missing arguments, and values
    // of the wrong form or just out of range, such as a battery of 101 percent or a latitude of 95
    // degrees, where 90 is the highest.
    void malformedCommandGetsOneErrorAndChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("unknown word") << QByteArray("fly 860000000000011");
        QTest::newRow("empty") << QByteArray("   ");
        QTest::newRow("unknown guardian") << QByteArray("push 19900000000 KOT");
        QTest::newRow("unknown watch") << QByteArray("offline 999 on");
        QTest::newRow("not on or off") << QByteArray("offline 860000000000011 maybe");
        QTest::newRow("sim not digits") << QByteArray("sim 860000000000011 12;rm");
        QTest::newRow("battery not a percent") << QByteArray("battery 860000000000011 101");
        QTest::newRow("strap neither off nor on") << QByteArray("strap 860000000000011 loose");
        QTest::newRow("negative period") << QByteArray("period -5");
        QTest::newRow("tariff delay not a number") << QByteArray("tariffs soon");
        QTest::newRow("negative tariff delay") << QByteArray("tariffs -3");
        QTest::newRow("approving a watch without a policy") << QByteArray("insurance approve 860000000000011");
        QTest::newRow("unknown switch") << QByteArray("switch gravity off");
        QTest::newRow("missing argument") << QByteArray("remove 13800000000");
        // The watch exists and so does the guardian, but the only watch of 13800000002 is
        // 860000000000029.
        QTest::newRow("not a watch of that guardian") << QByteArray("remove 13800000002 860000000000011");
        QTest::newRow("chat message of no kind") << QByteArray("chat send 860000000000011 song");
        QTest::newRow("chat fault unknown") << QByteArray("chat send 860000000000011 voice sideways");
        QTest::newRow("chat watch of no one logged in") << QByteArray("chat send 999 voice");
        QTest::newRow("chat lost index not a number") << QByteArray("chat answer lose 1-x");
        QTest::newRow("chat greeting not on or off") << QByteArray("chat greet maybe");
        // This guardian is part of the demo world; init() logs in only 13800000000.
        QTest::newRow("map of a guardian never logged in") << QByteArray("mapof 13800000002");
        QTest::newRow("mark refusal without a message") << QByteArray("marks refuse");
        QTest::newRow("marks neither refused nor accepted") << QByteArray("marks maybe");
        QTest::newRow("sos of no watch") << QByteArray("sos 999");
        // The name is well formed, but a watch can be sent by name only to one of its own saved
        // places.
        QTest::newRow("move to a place the watch has not saved") << QByteArray("move 860000000000011 学校");
        QTest::newRow("move to a latitude that is not a number") << QByteArray("move 860000000000011 north 114.05");
        QTest::newRow("move off the globe") << QByteArray("move 860000000000011 95 114.05");
        QTest::newRow("firmware of no watch") << QByteArray("firmware 999 F2");
        QTest::newRow("firmware without a version") << QByteArray("firmware 860000000000011");
    }
    void malformedCommandGetsOneErrorAndChangesNothing()
    {
        QFETCH(QByteArray, line);
        // The listing is compared as a whole, so nothing but the command may change the world in
        // between. This is another reason why init() switches moving off.
        const QStringList worldBefore = control.run("world");
        const QStringList answer = control.run(line);
        // One line and no more: the error itself closes the answer, without an "ok" after it.
        QCOMPARE(answer.size(), 1);
        QVERIFY2(answer.first().startsWith("error: "), qPrintable(answer.first()));
        QCOMPARE(control.run("world"), worldBefore);
        // A command that failed must leave the application's connection working and its login in
        // place.
        QVERIFY(app.roundTrip("Q_TLL&1", "R_Q_TLL"));
        QVERIFY(data()->mLoginSuccess);
    }

    void chatCommandsSteerTheExchange()
    {
        QCOMPARE(lastAnswer("chat answer refuse 手表没电了"), "ok");
        // Takes the refusal back, so that it does not remain in force on the shared server.
        QCOMPARE(lastAnswer("chat answer accept"), "ok");
        QCOMPARE(lastAnswer("chat greet off"), "ok");
        const QStringList sent = control.run("chat send 860000000000011 text repeat");
        // The line about the message comes before the closing "ok".
        QCOMPARE(sent.size(), 2);
        QVERIFY2(sent.first().startsWith("message w"), qPrintable(sent.first()));
        QCOMPARE(sent.last(), "ok");
    }

    // Runs last: the frame log of everything the tests above did.
    void frameLogShowsEveryFrameButNoSecret()
    {
        // Produces a frame whose answer can be recognised in the log, which tells the wait below
        // when to stop.
        QVERIFY(app.roundTrip("Q_TLL&1", "R_Q_TLL"));
        QString log;
        QVERIFY(QTest::qWaitFor([&] {
            // Output adds up from the server's start, because no other test reads it; the login
            // frames of earlier tests are therefore in it.
            log += QString::fromUtf8(mServer.readAllStandardOutput());
            return log.contains(" out R_Q_TLL&0&1&");
        }, QZTest::kEventMsecs));
        QVERIFY(log.contains(" in  REQ&"));
        // The login name stays readable and the field after it is masked. The two checks further
        // down make sure that neither the password nor the token appears elsewhere in the log.
        QVERIFY(log.contains("&13800000000&***&"));
        QVERIFY(log.contains(" in  Q_TLL&1"));
        QVERIFY(!log.contains("demo1234"));
        QVERIFY(!log.contains("demo-token-10001"));
    }

    void overlongLineClosesOnlyThatControlConnection()
    {
        ControlClient other;
        QVERIFY(other.connectTo(mControlPort));
        // 5000 characters without a line break in between, far longer than a real command.
        const QStringList answer = other.run(QByteArray(5000, 'x'));
        // value(0) gives an empty text when no answer came, where first() would need a line to be
        // there.
        QVERIFY2(answer.value(0).startsWith("error: "), qPrintable(answer.join('|')));
        QTRY_COMPARE(other.socket.state(), QAbstractSocket::UnconnectedState);
        // The connection opened in init() still gets its answers, so closing the other one did not
        // touch it.
        QCOMPARE(lastAnswer("world"), "ok");
    }
};

QZ_TEST_REGISTER(TstControlChannel)
#include "tst_controlchannel.moc"
