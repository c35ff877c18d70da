/*
 * Rings calls through a recording IM cloud and checks what the call screen makes of them. A ring
 * goes from the cloud through the link, which shows the screen; taps on the screen travel back and
 * appear in the cloud's list of calls, while acceptance, network state, sound levels and pictures
 * are sent in by the test. The current call is kept in a member, because later events must name
 * it. A connected call needs the answer tap first and the cloud's acceptance after it.
 */
#include "CallViewController.h"
#include "QZLib.h"
#include "QZTest.h"
#include "QZ_HxGlobal.h"
#include "QZ_Preferences.h"
#include "QZ_RX27Screens.h"
#include "QZ_SoundLevelMeter.h"
#include "QZ_ViewStyle.h"
#include "RX27PhoneWindow.h"
#include "WindowInput.h"

#include <QBuffer>
#include <QLabel>
#include <QPushButton>

// The call screen as the IM link shows it: its clock, network notice, name and portrait, the
// caller's and the callee's buttons, the in-call switches, each side's sound level and a tap that
// hides and shows the panels.
class TstRX27CallScreen : public QObject {
    Q_OBJECT

    RX27ServiceWorld world;
    RX27PhoneWindow phone;

    QZ_RecordingImCloud &cloud() { return QZTestWorld::imCloud(); }
    QZ_HxGlobal *link() { return QZ_HxGlobal::shareInstance(); }

    // Deletions in the first round can schedule more work that is due now, and that work can
    // delete further objects, so a second round follows.
    static void settle()
    {
        RX27PhoneWindow::settle();
        QZ_Timing::advance(0);
        RX27PhoneWindow::settle();
    }

    // Keeps the call in mCall for the events that follow. Type 1 is a call with pictures and 0 a
    // voice call. The result is null when the link shows no call screen.
    CallViewController *ring(const QString &from, int type = 1)
    {
        mCall = cloud().ring(from, type);
        settle();
        return RX27PhoneWindow::callScreen();
    }

    QZ_ImCall mCall;

private slots:
    void initTestCase() { QVERIFY(world.start()); }
    void init()
    {
        world.setUp();
        RX27ServiceWorld::logInAfterTheFacadeStarts();
        phone.open();
        QZ_RX27Screens::registerScreens();
        // The device must be in the family's list before a ring, or the screen could not show its
        // nickname for "rx868000000000017".
        QZ_RX27GlobalData::shareRX27Data()->addOneNewRX27(RX27PhoneWindow::deviceRecord(world, "868000000000017"));
        // Needs phone.open() to have run, since that creates the stack handed over here.
        QZ_RX27GlobalData::shareRX27Data()->setAppRootController(phone.base);
        // Makes sure that the link exists before the first ring.
        link();
        settle();
    }
    void cleanup()
    {
        // The window and its screens go first, while the family data is still there.
        phone.close();
        world.tearDown();
    }

    void callTime_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        // The numbers are cast because the column holds qint64, and QTest does not accept a plain
        // int for it.
        QTest::newRow("0") << qint64(0) << "00:00";
        QTest::newRow("9: a leading zero") << qint64(9) << "00:09";
        QTest::newRow("59") << qint64(59) << "00:59";
        QTest::newRow("60: a whole minute") << qint64(60) << "01:00";
        QTest::newRow("61") << qint64(61) << "01:01";
        QTest::newRow("3599") << qint64(3599) << "59:59";
        // 3599 s still fits minutes and seconds; from 3600 s an hours field stands in front, so
        // 3661 = 3600 + 60 + 1 reads 01:01:01.
        QTest::newRow("3600: hours appear") << qint64(3600) << "01:00:00";
        QTest::newRow("3661") << qint64(3661) << "01:01:01";
        QTest::newRow("ten hours") << qint64(36000) << "10:00:00";
        // Two digits are the least width of the hours, not a limit: 360000 / 3600 = 100.
        QTest::newRow("a hundred hours take three digits") << qint64(360000) << "100:00:00";
    }
    void callTime()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(CallViewController::callTimeText(seconds), text);
    }

    // The clock runs from the acceptance on 1 s ticks of virtual time.
    void clockRunsOnTheScreen()
    {
        CallViewController *screen = ring("rx868000000000017");
        QVERIFY(screen);
        WindowInput::tap(screen->answerButton());
        settle();
        // The tap only asks for the call; the cloud's acceptance is what connects it.
        cloud().acceptCall(mCall);
        settle();
        QVERIFY(screen->timeLabel()->isVisible());
        QZ_Timing::advance(59 * 1000);
        QCOMPARE(screen->timeLabel()->text(), QStringLiteral("00:59"));
        // 59 s and 2 s make 61 s, which has to carry into the minutes.
        QZ_Timing::advance(2 * 1000);
        QCOMPARE(screen->timeLabel()->text(), QStringLiteral("01:01"));
        QVERIFY(screen->cancelButton()->isVisible());
        QVERIFY(!screen->answerButton()->isVisible());
        QCOMPARE(screen->statusLabel()->text(), QStringLiteral("可以说话了..."));
    }

    void networkNotice()
    {
        CallViewController *screen = ring("rx868000000000017");
        QVERIFY(screen);
        QVERIFY(!screen->networkLabel()->isVisible());
        // States 1 and 7 share one text. State 0 comes last, so that the step shows a visible
        // notice being taken away again.
        const QList<QPair<int, QString>> steps{{1, "当前网络不稳定"}, {7, "当前网络不稳定"}, {2, "没有通话数据"}, {0, ""}};
        for (const auto &[state, text] : steps) {
            cloud().networkChanged(mCall, state);
            QCOMPARE(screen->networkLabel()->text(), text);
            QCOMPARE(screen->networkLabel()->isVisible(), !text.isEmpty());
        }
    }

    void namesAndButtons_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("video");
        // The caller is the same in both rows, so any difference on the screen comes from the type
        // alone.
        QTest::newRow("a bound device by its nickname") << "rx868000000000017" << 1 << "乐乐" << true;
        QTest::newRow("a voice call has no camera switch nor pictures") << "rx868000000000017" << 0 << "乐乐" << false;
    }
    void namesAndButtons()
    {
        QFETCH(QString, from);
        QFETCH(int, type);
        QFETCH(QString, name);
        QFETCH(bool, video);
        CallViewController *screen = ring(from, type);
        QVERIFY(screen && screen->isVisible());
        QCOMPARE(screen->nameLabel()->text(), name);
        QCOMPARE(screen->nameLabel()->textFormat(), Qt::PlainText); // a nickname like "<b>x</b>" shows as typed
        QCOMPARE(screen->statusLabel()->text(), QStringLiteral("正在呼叫..."));
        QVERIFY(screen->answerButton()->isVisible());
        QVERIFY(screen->rejectButton()->isVisible());
        QVERIFY(!screen->cancelButton()->isVisible());
        // In a voice call these widgets do not exist, rather than being hidden, so code that uses
        // them has to check for null.
        QCOMPARE(screen->findChild<QPushButton *>("cameraButton") != nullptr, video);
        QCOMPARE(screen->remoteVideoView() != nullptr, video);
        QCOMPARE(screen->localVideoView() != nullptr, video);
        // Compares the whole list, so a ring sound started twice, or any other sound before this
        // point, would fail.
        QCOMPARE(QZTestWorld::audio().calls, QStringList{"loop::/sounds/callRing.wav"});
    }

    // A device outside the list is shown by its IM name.
    void unknownNameShowsTheImName()
    {
        // Made without the link, from a call given as its id, the caller's IM name and the type.
        auto *screen = new CallViewController({"c1", "rx999", 1}, true, "正在呼叫...");
        screen->setParent(phone.window.get());
        screen->loadViewIfNeeded();
        QCOMPARE(screen->nameLabel()->text(), QStringLiteral("rx999"));
        // The test made this screen and deletes it itself, before cleanup() closes the parent
        // window.
        delete screen;
    }

    // The portrait the guardian gave the device (as its edit screen shows it) stands for it; without
    // one, or while it loads, the family's default head does.
    void portraitOfTheCalledDevice_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::newRow("a portrait on the image server") << "lele.png";
        QTest::newRow("none given") << "";
    }
    void portraitOfTheCalledDevice()
    {
        QFETCH(QString, picture);
        QImage red(60, 60, QImage::Format_RGB32);
        red.fill(Qt::red);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        red.save(&buffer, "PNG");
        // The picture is on the server in both rows; only the name in the device's record decides
        // whether it is shown.
        world.uploads.addPicture("lele.png", png);
        QVariantMap record = RX27PhoneWindow::deviceRecord(world, "868000000000017");
        record.insert("imgServer", world.uploads.imageServer());
        record.insert("relationshipPicture", picture);
        // Must happen before the ring, so that the new screen finds the picture's server and name.
        QZ_RX27GlobalData::shareRX27Data()->updateRX27Info(record);
        CallViewController *screen = ring("rx868000000000017");
        QVERIFY(screen && screen->headerImage()->isVisible());
        const QImage defaultHead = QZ_ViewStyle::image("qzmain_rx27_n.png").toImage();
        // Reads the label afresh on each call, because the downloaded portrait replaces the
        // default head later.
        const auto shown = [screen] { return screen->headerImage()->pixmap().toImage(); };
        if (picture.isEmpty()) {
            QCOMPARE(shown(), defaultHead);
        } else {
            // The download takes real time, but what follows it may wait on virtual time, so each
            // retry also advances by 0. Only the centre pixel is compared, which keeps the test
            // independent of how the edges are scaled or clipped.
            QTRY_VERIFY_WITH_TIMEOUT((QZ_Timing::advance(0), shown().pixelColor(shown().rect().center()) == QColor(Qt::red)),
                                     QZTest::kEventMsecs);
        }
        QCOMPARE(screen->nameLabel()->text(), QStringLiteral("乐乐"));
    }

    // Each side's meter shows the level the cloud measures, once the call carries sound; a side
    // without its sound device is marked in words, and the phone's meter then shows no level.
    void metersShowEachSidesLevel_data()
    {
        QTest::addColumn<bool>("microphone");
        QTest::addColumn<bool>("speaker");
        QTest::addColumn<bool>("turnedOff");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("mine");
        // A level of 0.75 lights 6 segments and 0.5 lights 4, in proportion to eight at full
        // level. Without a microphone the phone's side must stay at 0 whatever level arrives.
        QTest::newRow("both devices") << true << true << false << "" << 6;
        QTest::newRow("no microphone: the phone's side is silent")
            << false << true << false << "本机没有麦克风,对方听不到您的声音" << 0;
        QTest::newRow("no speaker: the device's sound still shows")
            << true << false << false << "本机没有扬声器,您听不到对方的声音" << 6;
        QTest::newRow("neither") << false << false << false << "本机没有麦克风和扬声器,通话没有声音" << 0;
        // The installation's choice, not the machine's lack: said as such.
        QTest::newRow("sound turned off for the installation") << false << false << true << "此安装已关闭通话声音" << 0;
    }
    void metersShowEachSidesLevel()
    {
        QFETCH(bool, microphone);
        QFETCH(bool, speaker);
        QFETCH(bool, turnedOff);
        QFETCH(QString, notice);
        QFETCH(int, mine);
        CallViewController *screen = ring("rx868000000000017");
        // While the phone only rings there is no sound to measure, so both meters stay hidden.
        QVERIFY(!screen->microphoneMeter()->isVisible() && !screen->remoteMeter()->isVisible());
        WindowInput::tap(screen->answerButton());
        settle();
        cloud().acceptCall(mCall);
        cloud().sound(mCall, {microphone, speaker, turnedOff});
        settle();
        QCOMPARE(screen->soundLabel()->text(), notice);
        QVERIFY(screen->microphoneMeter()->isVisible() && screen->remoteMeter()->isVisible());
        QCOMPARE(screen->microphoneMeter()->isSilent(), !microphone);
        QCOMPARE(screen->remoteMeter()->litSegments(), 0);
        cloud().soundLevels(mCall, 0.75f, 0.5f);
        // The caller and the type are the same and only the call id differs, so full level here
        // would change both counts if the screen went by the name.
        cloud().soundLevels({"other", "rx868000000000017", 1}, 1.0f, 1.0f); // another call's sound
        QCOMPARE(screen->microphoneMeter()->litSegments(), mine);
        // Expected in every row, even without a speaker: the meter shows what the device sends,
        // not what the phone can play.
        QCOMPARE(screen->remoteMeter()->litSegments(), 4);
        // Silence puts both out again.
        cloud().soundLevels(mCall, 0.0f, 0.0f);
        QCOMPARE(screen->microphoneMeter()->litSegments(), 0);
        QCOMPARE(screen->remoteMeter()->litSegments(), 0);
    }

    void switchesGoToTheCall()
    {
        CallViewController *screen = ring("rx868000000000017");
        WindowInput::tap(screen->answerButton());
        settle();
        cloud().acceptCall(mCall);
        settle();
        auto *mute = screen->findChild<QPushButton *>("muteButton");
        auto *camera = screen->findChild<QPushButton *>("cameraButton");
        auto *speaker = screen->findChild<QPushButton *>("speakerButton");
        WindowInput::tap(mute);
        WindowInput::tap(camera);
        WindowInput::tap(speaker);
        QVERIFY(mute->isChecked());
        QVERIFY(camera->isChecked());
        QVERIFY(speaker->isChecked());
        WindowInput::tap(mute);
        const QString id = mCall.callId;
        // Cuts off what was recorded before the answer. The speaker switch leaves no entry here,
        // although its button is checked, while the second tap on mute is recorded as "off".
        QCOMPARE(cloud().calls.mid(cloud().calls.indexOf("answer " + id)),
                 (QStringList{"answer " + id, "resume " + id, "mute " + id + " on", "camera " + id + " back",
                              "mute " + id + " off"}));
        // The ring sound loops, so answering has to stop it.
        QVERIFY(!QZTestWorld::audio().isPlaying());
    }

    void rejectEndsAsDeclined()
    {
        CallViewController *screen = ring("rx868000000000017");
        // Rejecting deletes the screen once settle() has run; the guarded pointer shows this, and
        // screen itself must not be used afterwards.
        QPointer<CallViewController> alive = screen;
        WindowInput::tap(screen->rejectButton());
        settle();
        QVERIFY(cloud().calls.contains(QStringLiteral("end %1 2").arg(mCall.callId)));
        QVERIFY(!alive);
        QVERIFY(!QZTestWorld::audio().isPlaying());
    }

    void tapHidesAndShowsThePanels()
    {
        CallViewController *screen = ring("rx868000000000017");
        // A point clear of the panels, so that the tap reaches the screen itself and not a button.
        const QPoint empty(screen->width() / 2, screen->height() / 2);
        WindowInput::tap(screen, empty);
        QVERIFY(!screen->topPanel()->isVisible());
        QVERIFY(!screen->actionPanel()->isVisible());
        WindowInput::tap(screen, empty);
        QVERIFY(screen->topPanel()->isVisible());
        QVERIFY(screen->actionPanel()->isVisible());
    }

    void remoteFramesReachThePicture()
    {
        CallViewController *screen = ring("rx868000000000017");
        QImage frame(64, 48, QImage::Format_RGB32);
        frame.fill(Qt::red);
        // The call has not been answered yet, and its picture is shown all the same. Of the two
        // frames only this one counts, as the other carries a different call id.
        cloud().remoteFrame(mCall, frame);
        cloud().remoteFrame({"other", "rx868000000000017", 1}, frame); // another call's picture
        QCOMPARE(screen->remoteFramesShown(), 1);
        QVERIFY(screen->remoteVideoView()->isVisible());
    }

    void statisticsOnlyWithThePreference_data()
    {
        QTest::addColumn<bool>("preference");
        QTest::newRow("off, as the application leaves it") << false;
        QTest::newRow("on") << true;
    }
    void statisticsOnlyWithThePreference()
    {
        QFETCH(bool, preference);
        // Set before the ring, so that the new screen finds it.
        QZ_Preferences::standard().setValue("showCallInfo", preference);
        CallViewController *screen = ring("rx868000000000017");
        WindowInput::tap(screen->answerButton());
        settle();
        cloud().acceptCall(mCall);
        settle();
        // The label exists in both rows and only its visibility follows the preference. The call
        // is accepted first, so that a hidden label cannot be explained by a call that is not
        // running yet.
        QCOMPARE(screen->findChild<QLabel *>("callInfoLabel")->isVisible(), preference);
    }
};

QZ_TEST_REGISTER(TstRX27CallScreen)
#include "tst_rx27callscreen.moc"
