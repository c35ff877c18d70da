#include "CallViewController.h"
#include "DevServerCertificates.h"
#include "DevServerImCloud.h"
#include "PrivatePulseAudio.h"
#include "QZLib.h"
#include "QZTest.h"
#include "QZ_HxGlobal.h"
#include "QZ_FixtureCamera.h"
#include "QZ_FixturePhotoSource.h"
#include "QZ_OnDemandImCloud.h"
#include "QZ_RX27Request.h"
#include "QZ_RX27Screens.h"
#include "QZ_SoundLevelMeter.h"
#include "QZ_Timing.h"
#include "RX27PhoneWindow.h"
#include "WindowInput.h"

#include <QCryptographicHash>
#include <QHash>
#include <QLibrary>
#include <QLabel>
#include <QPushButton>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTimer>
#include <QtEndian>

namespace {
const QString kLeLeAccount = QStringLiteral("rx868000000000017");
const QString kUnreachable = QStringLiteral("视频通话服务暂时无法连接,请稍后再试");
constexpr int kWait = QZTest::kEventMsecs;
// A short keep-alive, so that a silent link is noticed within seconds. The link's timers run on the
// real clock: a second is far more than a pong takes on a loaded machine, where a tenth of one was
// not (a login was given up as silent before it finished).
constexpr int kKeepAlive = 1000;

// An IM service gone bad, over TLS with the shared test CA: it completes the WebSocket handshake,
// then sends the header of one text frame of `frameBytes` and the first 64 KiB of it; with no
// frame size it refuses the upgrade, as a proxy in the way would. Each link has its own
// handshake: a later login opens a new one.
class HostileImService : public QObject {
public:
    explicit HostileImService(quint64 frameBytes = 0) : mFrameBytes(frameBytes)
    {
        const DevServerCertificates &certificates = DevServerCertificates::shared();
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.setLocalCertificate(certificates.serverCertificate());
        ssl.setPrivateKey(certificates.serverKey());
        ssl.setPeerVerifyMode(QSslSocket::VerifyNone);
        mServer.setSslConfiguration(ssl);
        connect(&mServer, &QTcpServer::pendingConnectionAvailable, this, [this] {
            QTcpSocket *socket = mServer.nextPendingConnection();
            mLinks.insert(socket, {});
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket, mLinks[socket]); });
            connect(socket, &QTcpSocket::disconnected, this, [this] { mClosed = true; });
        });
    }
    bool listen() { return mServer.listen(QHostAddress::LocalHost, 0); }
    QString endpoint() const { return QStringLiteral("wss://127.0.0.1:%1/im").arg(mServer.serverPort()); }
    bool closedByThePhone() const { return mClosed; }

private:
    struct Link {
        QByteArray request;
        bool upgraded = false;
    };

    void read(QTcpSocket *socket, Link &link)
    {
        if (link.upgraded) {
            // The phone's close frame: the link is let go as a service would.
            const QByteArray data = socket->readAll();
            if (!data.isEmpty() && quint8(data.at(0)) == 0x88) {
                mClosed = true;
                socket->disconnectFromHost();
            }
            return;
        }
        link.request += socket->readAll();
        if (!link.request.contains("\r\n\r\n"))
            return;
        if (mFrameBytes == 0) {
            socket->write("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\n\r\n");
            return;
        }
        QByteArray key;
        for (const QByteArray &line : link.request.split('\n'))
            if (line.toLower().startsWith("sec-websocket-key:"))
                key = line.mid(18).trimmed();
        const QByteArray accept =
            QCryptographicHash::hash(key + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11", QCryptographicHash::Sha1).toBase64();
        socket->write("HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                      "Sec-WebSocket-Accept: " + accept + "\r\n\r\n");
        QByteArray header(10, '\0');
        header[0] = char(0x81);
        header[1] = char(127);
        qToBigEndian<quint64>(mFrameBytes, header.data() + 2);
        socket->write(header + QByteArray(64 * 1024, 'a'));
        link.upgraded = true;
    }

    QSslServer mServer;
    quint64 mFrameBytes;
    QHash<QTcpSocket *, Link> mLinks;
    bool mClosed = false;
};
} // namespace

// The IM library against the simulated IM service over TLS on loopback: logins, calls the phone
// places and the device answers, calls the device places, a session taken over, and a service the
// deployment does not trust.
class TstRX27ImService : public QObject {
    Q_OBJECT

    RX27ServiceWorld world;
    RX27PhoneWindow phone;
    std::unique_ptr<DevServerImCloud> im;
    std::unique_ptr<QZ_OnDemandImCloud> cloud;

    QZ_HxGlobal *link() { return QZ_HxGlobal::shareInstance(); }
    QZ_RX27GlobalData *family() { return QZ_RX27GlobalData::shareRX27Data(); }

    void startPhone(const QString &caFile = DevServerCertificates::sharedCaFile(), const QString &endpoint = QString())
    {
        world.imEndpoint = endpoint.isNull() ? im->endpoint() : endpoint;
        world.setUp(QZ_SystemConfig::kEditionMain, caFile);
        RX27ServiceWorld::logInAfterTheFacadeStarts();
        phone.open();
        QZ_RX27Screens::registerScreens();
        cloud = std::make_unique<QZ_OnDemandImCloud>();
        QZ_ImCloud::setInstance(cloud.get());
        for (const char *imei : {"868000000000017", "868000000000025"})
            family()->addOneNewRX27(RX27PhoneWindow::deviceRecord(world, imei));
        family()->setAppRootController(phone.base);
        link()->initWithApplicationDidFinishLaunching();
        world.service.clearReceived();
    }

    bool loggedIn()
    {
        link()->emobLoginWithUsernamePassword("10001", "10001");
        return QTest::qWaitFor([this] { return cloud->isLoggedIn(); }, kWait);
    }

    CallViewController *screen() { return RX27PhoneWindow::callScreen(); }

private slots:
    void initTestCase()
    {
        QVERIFY(world.start());
        im = std::make_unique<DevServerImCloud>(world.service);
        QVERIFY(im->start());
        im->setAnswerDelay(50);
    }
    void init()
    {
        im->setAnswer(kLeLeAccount, DevServerImCloud::Answer::Accept);
        im->setStalled(false);
        im->setSounding(true);
        world.imKeepAliveMsecs = 0;
        world.imSilentSound = true;
    }
    void cleanup()
    {
        phone.close();
        world.tearDown();
        QZ_ImCloud::setInstance(nullptr);
        cloud.reset();
    }

    void placedCallIsAcceptedThenHungUp()
    {
        startPhone();
        link()->wantToVideoCall(kLeLeAccount, "10001");
        QTRY_VERIFY_WITH_TIMEOUT(screen() && screen()->statusLabel()->text() == QStringLiteral("可以说话了..."), kWait);
        QVERIFY(im->calls().contains("10001 -> rx868000000000017 accepted"));
        // No camera here: the call still connects, and the device's picture reaches the screen.
        QTRY_VERIFY_WITH_TIMEOUT(screen()->remoteFramesShown() >= 5, kWait);
        WindowInput::tap(screen()->cancelButton());
        QTRY_VERIFY_WITH_TIMEOUT(im->calls().contains("10001 -> rx868000000000017 ended 0"), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(world.service.callResults(), QStringList{"868000000000017 1 1"}, kWait);
    }

    // A call uses the machine's microphone and speaker unless the deployment asks for silence; the
    // call screen says what the call cannot carry.
    void callSaysWhatSoundItCarries_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::newRow("silence asked for") << true;
        QTest::newRow("the machine's own devices") << false;
    }
    void callSaysWhatSoundItCarries()
    {
        QFETCH(bool, silent);
        bool microphone = false;
        bool speaker = false;
        if (!silent) {
            using Probe = void (*)(bool *, bool *);
            const auto probe = reinterpret_cast<Probe>(QLibrary::resolve(QStringLiteral(QZ_IMCLOUD_MODULE), "qz_imSoundDevices"));
            QVERIFY(probe);
            probe(&microphone, &speaker);
        }
        const QString expected = silent                    ? QStringLiteral("此安装已关闭通话声音")
                                 : microphone && speaker ? QString()
                                 : !microphone && !speaker ? QStringLiteral("本机没有麦克风和扬声器,通话没有声音")
                                 : !microphone ? QStringLiteral("本机没有麦克风,对方听不到您的声音")
                                               : QStringLiteral("本机没有扬声器,您听不到对方的声音");
        world.imSilentSound = silent;
        startPhone();
        QVERIFY(loggedIn());
        link()->makeCallWithUsernameIsVideo(kLeLeAccount, true);
        QTRY_VERIFY_WITH_TIMEOUT(screen() && screen()->statusLabel()->text() == QStringLiteral("可以说话了..."), kWait);
        QTRY_COMPARE_WITH_TIMEOUT(screen()->soundLabel()->text(), expected, kWait);
        QCOMPARE(screen()->soundLabel()->isVisible(), !expected.isEmpty());
        WindowInput::tap(screen()->cancelButton());
        QTRY_VERIFY_WITH_TIMEOUT(im->calls().contains("10001 -> rx868000000000017 ended 0"), kWait);
    }

    // On a desktop that runs a sound server a call placed and a call answered carry the device's
    // picture and sound, and record from the server's microphone for as long as they last. A
    // server with a speaker alone offers its monitor as a source: that hears the phone's own
    // output and is no microphone, so the phone says it has none and records nothing. The server
    // going away mid-call breaks the call's sound: the screen says so.
    void callsCarrySoundUnderASoundServer_data()
    {
        using Devices = PrivatePulseAudio::Devices;
        QTest::addColumn<bool>("placed");
        QTest::addColumn<int>("devices");
        QTest::addColumn<QString>("notice");
        QTest::newRow("placed, microphone and speaker") << true << int(Devices::SpeakerAndMicrophone) << "";
        QTest::newRow("answered, microphone and speaker") << false << int(Devices::SpeakerAndMicrophone) << "";
        QTest::newRow("a speaker alone: its monitor is no microphone")
            << true << int(Devices::SpeakerOnly) << "本机没有麦克风,对方听不到您的声音";
    }
    void callsCarrySoundUnderASoundServer()
    {
        QFETCH(bool, placed);
        QFETCH(int, devices);
        QFETCH(QString, notice);
        PrivatePulseAudio pulse;
        if (!pulse.start(PrivatePulseAudio::Devices(devices)))
            QSKIP(qPrintable(QStringLiteral("no sound server of the test's own: ") + pulse.problem()));
        world.imSilentSound = false;
        startPhone();
        QVERIFY(loggedIn());
        if (placed) {
            link()->makeCallWithUsernameIsVideo(kLeLeAccount, true);
        } else {
            QCOMPARE(im->ring(kLeLeAccount), 1);
            QTRY_VERIFY_WITH_TIMEOUT(screen() && screen()->answerButton()->isVisible(), kWait);
            WindowInput::tap(screen()->answerButton());
        }
        QTRY_VERIFY_WITH_TIMEOUT(screen() && screen()->statusLabel()->text() == QStringLiteral("可以说话了..."), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(screen()->remoteMeter()->isVisible(), kWait);
        QCOMPARE(screen()->soundLabel()->text(), notice);
        QTRY_VERIFY_WITH_TIMEOUT(screen()->remoteFramesShown() >= 30 && screen()->remoteMeter()->litSegments() > 0, kWait);
        const bool microphone = notice.isEmpty();
        if (microphone)
            QTRY_VERIFY_WITH_TIMEOUT(!pulse.list("source-outputs").isEmpty(), kWait);
        else
            QCOMPARE(pulse.list("source-outputs"), QStringList());
        QVERIFY(!pulse.list("sink-inputs").isEmpty());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("media failed at"));
        pulse.stop();
        QTRY_COMPARE_WITH_TIMEOUT(screen()->soundLabel()->text(), QStringLiteral("本机的通话声音或画面出了故障"), kWait);
        QVERIFY(screen()->soundLabel()->isVisible());
        WindowInput::tap(screen()->cancelButton());
        QTRY_VERIFY_WITH_TIMEOUT(!screen(), kWait);
    }

    // The call screen shows how loud each side is, measured on the sound that comes and goes: the
    // device's tone lights the device's meter, its silence lights none at any time. With the sound
    // turned off the phone's side says so and its meter, hollow, shows no level.
    void callShowsEachSidesLevel_data()
    {
        QTest::addColumn<bool>("sounding");
        QTest::newRow("the device talks") << true;
        QTest::newRow("the device is silent") << false;
    }
    void callShowsEachSidesLevel()
    {
        QFETCH(bool, sounding);
        im->setSounding(sounding);
        startPhone();
        QVERIFY(loggedIn());
        link()->makeCallWithUsernameIsVideo(kLeLeAccount, true);
        QTRY_VERIFY_WITH_TIMEOUT(screen() && screen()->statusLabel()->text() == QStringLiteral("可以说话了..."), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(screen()->remoteMeter()->isVisible(), kWait);
        QCOMPARE(screen()->soundLabel()->text(), QStringLiteral("此安装已关闭通话声音"));
        QZ_SoundLevelMeter *mine = screen()->microphoneMeter();
        QZ_SoundLevelMeter *device = screen()->remoteMeter();
        QVERIFY(mine->isVisible() && mine->isSilent());
        QVERIFY(!device->isSilent());
        // The loudest the device's meter showed, watched from the acceptance on.
        int loudest = device->litSegments();
        QTimer watch;
        connect(&watch, &QTimer::timeout, this, [&] {
            if (screen())
                loudest = qMax(loudest, screen()->remoteMeter()->litSegments());
        });
        watch.start(20);
        // The picture flows for a while: the sound comes with it.
        QTRY_VERIFY_WITH_TIMEOUT(screen()->remoteFramesShown() >= 30 && (!sounding || device->litSegments() >= 5), kWait);
        QCOMPARE(device->litSegments() >= 5, sounding);
        QCOMPARE(loudest > 0, sounding);
        QCOMPARE(mine->litSegments(), 0);
        WindowInput::tap(screen()->cancelButton());
        QTRY_VERIFY_WITH_TIMEOUT(im->calls().contains("10001 -> rx868000000000017 ended 0"), kWait);
    }

    // An interactive chat sends the phone's camera pictures to the device and shows them small.
    void chatSendsTheCameraPicture()
    {
        startPhone();
        QZ_FixtureCamera camera;
        QZ_FixturePhotoSource photos;
        photos.setLiveCamera(&camera);
        QZ_PhotoSource::install(&photos);
        QVERIFY(loggedIn());
        link()->makeCallWithUsernameIsVideo(kLeLeAccount, true);
        QTRY_VERIFY_WITH_TIMEOUT(screen() && screen()->statusLabel()->text() == QStringLiteral("可以说话了..."), kWait);
        QTRY_VERIFY_WITH_TIMEOUT(camera.isPreviewing(), kWait);
        const int before = im->framesFromPhones();
        QImage frame(640, 480, QImage::Format_RGB32);
        int n = 0;
        QVERIFY(QTest::qWaitFor(
            [&] {
                frame.fill(QColor::fromHsv((n++ * 7) % 360, 200, 200));
                camera.feedFrame(frame);
                return im->framesFromPhones() >= before + 5 && screen()->remoteFramesShown() >= 5;
            },
            kWait));
        QVERIFY(screen()->localVideoView()->isVisible());
        WindowInput::tap(screen()->cancelButton());
        QTRY_VERIFY_WITH_TIMEOUT(!camera.isPreviewing(), kWait);
        QZ_PhotoSource::install(nullptr);
    }

    void deviceAnswers_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("alert");
        QTest::newRow("declined") << int(DevServerImCloud::Answer::Decline) << "拒接通话";
        QTest::newRow("busy") << int(DevServerImCloud::Answer::Busy) << "正在通话中...";
    }
    void deviceAnswers()
    {
        QFETCH(int, answer);
        QFETCH(QString, alert);
        startPhone();
        im->setAnswer(kLeLeAccount, DevServerImCloud::Answer(answer));
        QVERIFY(loggedIn());
        link()->makeCallWithUsernameIsVideo(kLeLeAccount, true);
        QVERIFY(screen());
        QTRY_VERIFY_WITH_TIMEOUT(!screen(), kWait);
        QCOMPARE(QZTestWorld::notifier().textsOfKind("alert"), QStringList{alert});
        QTRY_COMPARE_WITH_TIMEOUT(world.service.callResults(), QStringList{"868000000000017 1 3"}, kWait);
    }

    // A device that never picks up: the call rings at the service until the phone gives up after
    // 50 s with "对方没有回应" and ends it there as unanswered; nothing is reported.
    void deviceNeverAnswers()
    {
        startPhone();
        im->setAnswer(kLeLeAccount, DevServerImCloud::Answer::Silent);
        QVERIFY(loggedIn());
        // The service's log of this call alone.
        const qsizetype before = im->calls().size();
        const auto calls = [this, before] { return im->calls().mid(before); };
        link()->makeCallWithUsernameIsVideo(kLeLeAccount, true);
        QTRY_COMPARE_WITH_TIMEOUT(calls(), QStringList{"10001 -> rx868000000000017 ringing"}, kWait);
        QVERIFY(screen());
        QCOMPARE(screen()->statusLabel()->text(), QStringLiteral("正在呼叫..."));
        QZ_Timing::advance(QZ_HxGlobal::kNoAnswerMsecs);
        QTRY_VERIFY_WITH_TIMEOUT(!screen(), kWait);
        QCOMPARE(QZTestWorld::notifier().textsOfKind("alert"), QStringList{"对方没有回应"});
        QTRY_COMPARE_WITH_TIMEOUT(calls(),
                                  (QStringList{"10001 -> rx868000000000017 ringing", "10001 -> rx868000000000017 ended 1"}), kWait);
        QVERIFY(!family()->findChild<QZ_RX27Request *>());
        QCOMPARE(world.service.callResults(), QStringList());
    }

    void deviceRingsThePhone()
    {
        startPhone();
        QVERIFY(loggedIn());
        QCOMPARE(im->ring(kLeLeAccount), 1);
        QTRY_VERIFY_WITH_TIMEOUT(screen() && screen()->answerButton()->isVisible(), kWait);
        QCOMPARE(screen()->nameLabel()->text(), QStringLiteral("乐乐"));
        WindowInput::tap(screen()->answerButton());
        QTRY_VERIFY_WITH_TIMEOUT(screen() && screen()->cancelButton()->isVisible(), kWait);
        QCOMPARE(screen()->statusLabel()->text(), QStringLiteral("可以说话了..."));
        im->setNetwork(1);
        QTRY_COMPARE_WITH_TIMEOUT(screen()->networkLabel()->text(), QStringLiteral("当前网络不稳定"), kWait);
        WindowInput::tap(screen()->cancelButton());
        QTRY_VERIFY_WITH_TIMEOUT(im->calls().contains("rx868000000000017 -> 10001 ended 0"), kWait);
        // A call the device placed is never reported.
        QVERIFY(!family()->findChild<QZ_RX27Request *>());
    }

    void sessionTakenOverElsewhere()
    {
        startPhone();
        QVERIFY(loggedIn());
        QVERIFY(im->loggedInElsewhere("10001"));
        QTRY_COMPARE_WITH_TIMEOUT(QZTestWorld::notifier().textsOfKind("alert"), QStringList{"你的账号已在其他地方登录"}, kWait);
        QVERIFY(!cloud->isLoggedIn());
    }

    void wrongPasswordIsRefused()
    {
        startPhone();
        link()->emobLoginWithUsernamePassword("10001", "wrong");
        QTest::qWait(300);
        QVERIFY(!cloud->isLoggedIn());
    }

    // A service whose certificate the deployment's CA does not sign is never logged into.
    void untrustedServiceIsRefused()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("IM service certificate refused"));
        startPhone(QString());
        link()->wantToVideoCall(kLeLeAccount, "10001");
        QTRY_VERIFY_WITH_TIMEOUT(!QZTestWorld::notifier().textsOfKind("alert").isEmpty(), kWait);
        QCOMPARE(QZTestWorld::notifier().textsOfKind("alert"), QStringList{kUnreachable});
        QVERIFY(im->loggedIn().isEmpty() && !cloud->isLoggedIn());
        QVERIFY(!screen());
        QVERIFY(link()->waitCallUser.isEmpty());
    }

    // The link lost while the guardian is logged in, closed by the network or gone silent: the
    // phone notices within the keep-alive's bound, logs in again after a second, and the device's
    // call rings it again.
    void deviceRingsAgainAfterTheLinkIsLost_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::newRow("the link closed by the network") << false;
        QTest::newRow("a service gone silent") << true;
    }
    void deviceRingsAgainAfterTheLinkIsLost()
    {
        QFETCH(bool, silent);
        world.imKeepAliveMsecs = kKeepAlive;
        startPhone();
        QVERIFY(loggedIn());
        if (silent)
            im->setStalled(true);
        else
            QVERIFY(im->dropLinks() > 0);
        QTRY_VERIFY_WITH_TIMEOUT(!cloud->isLoggedIn() && link()->isRetryScheduled(), kWait);
        im->setStalled(false);
        QZ_Timing::advance(QZ_HxGlobal::kFirstRetryMsecs - 1);
        QVERIFY(link()->isRetryScheduled());
        QVERIFY(!cloud->isLoggedIn());
        QZ_Timing::advance(1);
        QTRY_VERIFY_WITH_TIMEOUT(cloud->isLoggedIn() && im->loggedIn() == QStringList{"10001"}, kWait);
        QVERIFY(!link()->isRetryScheduled());
        QCOMPARE(im->ring(kLeLeAccount), 1);
        QTRY_VERIFY_WITH_TIMEOUT(screen() && screen()->answerButton()->isVisible(), kWait);
        QVERIFY(QZTestWorld::notifier().textsOfKind("alert").isEmpty());
    }

    // A call asked for while the service cannot be reached fails with a word, not in silence; the
    // link keeps trying, each time waiting longer.
    void callDuringAnOutageFailsWithAWord()
    {
        world.imKeepAliveMsecs = kKeepAlive;
        startPhone();
        QVERIFY(loggedIn());
        im->setStalled(true);
        QTRY_VERIFY_WITH_TIMEOUT(!cloud->isLoggedIn() && link()->isRetryScheduled(), kWait);
        link()->wantToVideoCall(kLeLeAccount, "10001");
        QTRY_COMPARE_WITH_TIMEOUT(QZTestWorld::notifier().textsOfKind("alert"), QStringList{kUnreachable}, kWait);
        QVERIFY(!screen());
        QVERIFY(link()->waitCallUser.isEmpty());
        // The failed attempt doubled the wait: two seconds now.
        QVERIFY(link()->isRetryScheduled());
        im->setStalled(false);
        QZ_Timing::advance(2 * QZ_HxGlobal::kFirstRetryMsecs - 1);
        QVERIFY(link()->isRetryScheduled());
        QVERIFY(!cloud->isLoggedIn());
        QZ_Timing::advance(1);
        QTRY_VERIFY_WITH_TIMEOUT(cloud->isLoggedIn(), kWait);
        // No second word: nothing was waiting.
        QCOMPARE(QZTestWorld::notifier().textsOfKind("alert"), QStringList{kUnreachable});
    }

    // The guardian's logout ends the attempts to log in again.
    void noLoginAgainAfterTheLogout()
    {
        startPhone();
        QVERIFY(loggedIn());
        QVERIFY(im->dropLinks() > 0);
        QTRY_VERIFY_WITH_TIMEOUT(link()->isRetryScheduled(), kWait);
        family()->emobLogout();
        QVERIFY(!link()->isRetryScheduled());
        QZ_Timing::advance(QZ_HxGlobal::kLastRetryMsecs);
        QVERIFY(!link()->isRetryScheduled());
        QVERIFY(!cloud->isLoggedIn());
        QVERIFY(im->loggedIn().isEmpty());
    }

    // A frame whose header announces more than any signalling message is refused at the header: the
    // phone closes the link rather than wait for (and hold) half a gigabyte.
    void oversizedFrameClosesTheLink()
    {
        HostileImService hostile(512ull * 1024 * 1024);
        QVERIFY(hostile.listen());
        startPhone(DevServerCertificates::sharedCaFile(), hostile.endpoint());
        bool answered = false;
        QZ_ImError error;
        cloud->login("10001", "10001", [&](const QZ_ImError &result) {
            answered = true;
            error = result;
        });
        QTRY_VERIFY_WITH_TIMEOUT(answered && hostile.closedByThePhone(), kWait);
        QVERIFY(error.isError());
        QVERIFY(!cloud->isLoggedIn());
    }

    // A service that will not upgrade the link fails the login; the link is let go.
    void refusedUpgradeFailsTheLogin()
    {
        HostileImService refusing;
        QVERIFY(refusing.listen());
        startPhone(DevServerCertificates::sharedCaFile(), refusing.endpoint());
        bool answered = false;
        QZ_ImError error;
        cloud->login("10001", "10001", [&](const QZ_ImError &result) {
            answered = true;
            error = result;
        });
        QTRY_VERIFY_WITH_TIMEOUT(answered && refusing.closedByThePhone(), kWait);
        QVERIFY(error.isError());
        QVERIFY(!cloud->isLoggedIn());
    }

    // The login carries the password: over an endpoint without TLS it is never sent, and the
    // login fails at once with one log line.
    void clearEndpointIsRefused()
    {
        QTcpServer clear;
        QVERIFY(clear.listen(QHostAddress::LocalHost, 0));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("IM endpoint refused: not wss://"));
        startPhone(DevServerCertificates::sharedCaFile(), QStringLiteral("ws://127.0.0.1:%1/im").arg(clear.serverPort()));
        bool answered = false;
        QZ_ImError error;
        for (int attempt = 0; attempt < 2; ++attempt) // the second refusal is not logged again
            cloud->login("10001", "10001", [&](const QZ_ImError &result) {
                answered = true;
                error = result;
            });
        QTRY_VERIFY_WITH_TIMEOUT(answered, kWait);
        QVERIFY(error.isError());
        QVERIFY(!cloud->isLoggedIn());
        QVERIFY(!clear.hasPendingConnections());
    }

    // The shipped deployment names no IM endpoint: a call placed fails at once.
    void noEndpointFailsThePlacedCall()
    {
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("no IM endpoint is deployed"));
        startPhone(DevServerCertificates::sharedCaFile(), QStringLiteral(""));
        link()->wantToVideoCall(kLeLeAccount, "10001");
        QTRY_COMPARE_WITH_TIMEOUT(QZTestWorld::notifier().textsOfKind("alert"), QStringList{"呼叫失败"}, kWait);
        QVERIFY(!screen());
    }
};

QZ_TEST_REGISTER(TstRX27ImService)
#include "tst_rx27imservice.moc"
