/*
 * Sends voice, text, photo and snapshot requests from the chat screen to a simulated server and
 * checks what the server and the watch receive. The server is started once in initTestCase(),
 * while init() logs in anew and makes a window for each test, and open() puts a chat for one watch
 * into that window. Traffic is asynchronous, so a check waits for a condition or a frame, or makes
 * a full round trip before it counts what has not been sent.
 */
#include "AppOnDemoWorld.h"
#include "QZ_ChatBottomBar.h"
#include "QZ_Clock.h"
#include "QZ_FMDBEngine.h"
#include "QZ_FixturePhotoSource.h"
#include "QZ_HoldToTalk.h"
#include "QZ_KeyWindow.h"
#include "QZ_NavigationController.h"
#include "QZ_Preferences.h"
#include "QZ_TellCpatureView.h"
#include "QZ_Timing.h"
#include "QZ_VoiceManagerment.h"
#include "QZ_ChatPhotoSender.h"
#include "QZ_VoiceViewController.h"
#include "RVZPromptView.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {
// The demo world's vq71 and p3708.
const QString kVq71 = QStringLiteral("860000000000011");
const QString kP3708 = QStringLiteral("860000000000029");

// Runs the event loop while it polls, which lets the socket traffic go on. On a timeout it returns
// false without failing the test, so callers wrap it in QVERIFY.
bool waitFor(const std::function<bool()> &condition)
{
    return QTest::qWaitFor(condition, QZTest::kEventMsecs);
}
} // namespace

// The chat's bottom bar against the simulated server: what the watch receives of the guardian's
// voice, text and photo, the snapshot request with and without its hint, and the emoticon pack
// asked for at load.
class TstChatComposingSimulator : public QObject {
    Q_OBJECT

    AppOnDemoWorld app;
    std::unique_ptr<QWidget> window;
    // A QPointer turns null if the controller is destroyed elsewhere, so the delete in cleanup()
    // cannot hit it twice.
    QPointer<QZ_NavigationController> navigation;

    DevServerChat &chat() { return app.simulation->chat(); }
    // Compares the whole command word and keeps the order of arrival. The result covers the time
    // since the last clearReceived().
    QStringList framesOf(const QString &word) const
    {
        QStringList frames;
        for (const DevServerFrame &frame : app.server.receivedFrames())
            if (frame.word() == word)
                frames << frame.text();
        return frames;
    }
    // The device is set before the screen is presented, since the bar and the emoticon request
    // depend on the watch. The imei must belong to the logged-in account's devices.
    QZ_VoiceViewController *open(const QString &imei)
    {
        auto *screen = new QZ_VoiceViewController;
        screen->setMDeviceDic(QZ_GlobalData::shareQZData()->getOneDeviceInfoByImei(imei));
        navigation = new QZ_NavigationController(screen);
        navigation->presentIn(window.get());
        return screen;
    }

private slots:
    void initTestCase() { QVERIFY(app.start()); }

    void init()
    {
        app.setUp();
        QZ_VoiceManagerment::install();
        QVERIFY(app.logIn(QStringLiteral("13800000000"), QStringLiteral("demo1234")));
        window = std::make_unique<QWidget>();
        window->resize(QZ_KeyWindow::kDefaultWidth, QZ_KeyWindow::kDefaultHeight);
        QZ_KeyWindow::setWindow(window.get());
        window->show();
        // Comes last, so that the frames of the login are not counted as frames of the test.
        app.server.clearReceived();
    }
    void cleanup()
    {
        // The controller goes before the window that shows it, and the key window pointer is
        // cleared before that window is destroyed. delete accepts the null pointer of a test that
        // opened no chat.
        delete navigation.data();
        QZ_KeyWindow::setWindow(nullptr);
        window.reset();
        QZ_Clock::reset();
        app.tearDown();
    }

    // Only a stored YES skips the hint; a missing setting behaves like NO.
    void snapshotRequest_data()
    {
        QTest::addColumn<QString>("prompt"); // the stored "popCapturePrompt", empty when absent
        QTest::addColumn<bool>("hintFirst");
        QTest::newRow("YES sends at once") << "YES" << false;
        QTest::newRow("NO shows the hint first") << "NO" << true;
        QTest::newRow("absent shows the hint first") << "" << true;
    }
    void snapshotRequest()
    {
        QFETCH(QString, prompt);
        QFETCH(bool, hintFirst);
        // An empty column leaves the preference unset, which is a different case from storing
        // false.
        if (!prompt.isEmpty())
            QZ_Preferences::standard().setValue(QZ_TellCpatureView::kPromptKey, prompt == "YES");
        QZ_VoiceViewController *screen = open(kP3708);
        screen->bottomView()->moreButton()->click();
        screen->bottomView()->cameraButton()->click();
        // The hint is looked for under the window because it covers more than the chat screen.
        // Finding none is the expected result for YES.
        auto *hint = window->findChild<QZ_TellCpatureView *>();
        QCOMPARE(hint != nullptr, hintFirst);
        if (hint) {
            // Shows that nothing was sent: a CMD frame issued before this question would have
            // reached the server before it, so once the answer is here the list is final.
            QVERIFY(app.roundTrip(QStringLiteral("Q_WEARER&20261214000000000"), QStringLiteral("R_Q_WEARER")));
            QVERIFY(framesOf("CMD").isEmpty());
            // Closing the hint is what releases the request, so the CMD frame awaited below comes
            // after this call.
            hint->closeAction();
        }
        QVERIFY(app.server.waitForWord("CMD"));
        // Both places take the imei, giving
        // "CMD&8016&860000000000029&vq*updi*up*860000000000029*". Comparing the whole list also
        // rules out a second request.
        QCOMPARE(framesOf("CMD"), QStringList{QStringLiteral("CMD&8016&%1&vq*updi*up*%1*").arg(kP3708)});
        auto *toast = screen->findChild<RVZPromptView *>();
        QVERIFY(toast);
        QCOMPARE(toast->info(), QStringLiteral("请稍候..."));
    }

    // Sends a text and then a photo in one chat. Waiting for the first to be kept before sending
    // the second makes last() the photo.
    void composedMessagesReachTheWatch()
    {
        QZ_FixturePhotoSource photos;
        QImage picked(800, 600, QImage::Format_RGB32);
        picked.fill(Qt::darkCyan);
        photos.setAnswer(QZ_PhotoSource::Origin::Album, {picked, {}});
        QZ_PhotoSource::install(&photos);
        QZ_VoiceViewController *screen = open(kP3708);
        QZ_ChatBottomBar *bar = screen->bottomView();

        bar->chatTypeButton()->click();
        bar->textField()->setText(QStringLiteral("放学了吗"));
        QTest::keyClick(bar->textField(), Qt::Key_Return);
        QVERIFY(waitFor([&] { return chat().kept().size() == 1; }));
        // The text reaches the server side as type PO with a JSON payload, although it is listed
        // as TX while in flight.
        QCOMPARE(chat().kept().first().type, QStringLiteral("PO"));
        QCOMPARE(QJsonDocument::fromJson(chat().kept().first().payload).object().value("content").toString(),
                 QStringLiteral("放学了吗"));

        screen->photoSender()->takeOnePicture(1);
        QZ_PhotoSource::install(nullptr);
        QVERIFY(waitFor([&] { return chat().kept().size() == 2; }));
        QCOMPARE(chat().kept().last().type, QStringLiteral("DI"));
        // Decoding strictly as PNG checks the format too: other data would give a null image,
        // whose size cannot match.
        const QImage arrived = QImage::fromData(chat().kept().last().payload, "PNG");
        const int side = qRound(QZ_ChatPhotoSender::kPhotoSide * screen->devicePixelRatioF());
        QCOMPARE(arrived.size(), QSize(side, side));
    }

    // A recording of 2500 ms counts as 3 s, and that is the duration looked for in the database.
    void aHeldVoiceIsStoredOnceTheWatchHasIt()
    {
        // The recorder measures on this clock, so with the time pinned the length depends on the
        // advance below and not on the machine's speed.
        QZ_Clock::setFixedNow(QDateTime(QDate(2026, 12, 14), QTime(8, 0)));
        QZ_VoiceViewController *screen = open(kVq71);
        screen->startRecordAction();
        QZ_Timing::advance(2500);
        screen->holdToTalk()->endRecording();
        QVERIFY(waitFor([&] { return chat().kept().size() == 1; }));
        QCOMPARE(chat().kept().first().type, QStringLiteral("DF"));
        const QString wearId = QZ_GlobalData::shareQZData()->getOneDeviceInfoByImei(kVq71).value("wearID").toString();
        // The database is polled separately, because the row may be written later than the moment
        // the server keeps the voice. It has to be marked as sent by the guardian, hence the
        // negated received flag.
        QVERIFY(waitFor([&] {
            for (const QZ_LuvetraVoiceMode &m : QZ_FMDBEngine::shareQZFMDBEngine()->getLuvetraVoiceWithWearIDWithImei(wearId, kVq71))
                if (m.mSourceType == QLatin1String("DF") && !m.mIsRecieved && m.mVoiceDuration == 3)
                    return true;
            return false;
        }));
    }

    void theEmoticonPackIsAskedForAtLoad_data()
    {
        QTest::addColumn<QString>("imei");
        QTest::addColumn<int>("requests");
        QTest::newRow("vq71 has chat emoticons") << kVq71 << 1;
        QTest::newRow("vq18w has none") << QStringLiteral("860000000000045") << 0;
    }
    void theEmoticonPackIsAskedForAtLoad()
    {
        QFETCH(QString, imei);
        QFETCH(int, requests);
        // Opening the screen is enough to trigger the request, so nothing on the bar is touched.
        open(imei);
        QVERIFY(app.roundTrip(QStringLiteral("Q_WEARER&20261214000000000"), QStringLiteral("R_Q_WEARER")));
        // The round trip has flushed earlier frames, so this count also proves the zero for vq18w
        // and rules out a repeated request for vq71.
        QCOMPARE(framesOf("GET_ALL_EMOTICON").size(), requests);
    }
};

QZ_TEST_REGISTER(TstChatComposingSimulator)
#include "tst_chatcomposingsimulator.moc"
