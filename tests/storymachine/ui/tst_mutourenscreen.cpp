// The freeze game's screen in its window: the toy on a loopback link (held still unless a test
// moves it), the phone's motion scripted, tips played by virtual file players, every press
// through the window.

#include "QZTest.h"

#include "BTCloudView.h"
#include "BTMachineGameOverView.h"
#include "BTMachineMuTouRenViewController.h"
#include "BTWindowHelper.h"
#include "DevServerBluetooth.h"
#include "DevServerCertificates.h"
#include "DevServerStoryContent.h"
#include "QZ_ApplicationState.h"
#include "QZ_ScreenAwake.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_StoryScreens.h"
#include "SimulatorDeployment.h"
#include "StoryScreenWorld.h"
#include "WindowInput.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

namespace {
using Judge = BTMuTouRenJudge;
constexpr qint64 kTipMsecs = QZ_VirtualAudioFilePlayers::kDefaultMsecs;

// Draws answered from a list; 0 once it is used up (the call 3, the first result tip of a pair).
struct ScreenDraws {
    QList<int> values;
    Judge::Random random()
    {
        return [this](int) { return values.isEmpty() ? 0 : values.takeFirst(); };
    }
};

// The tips started, without the background music and the clouds' whoosh.
QStringList tips()
{
    QStringList started;
    for (const QString &call : QZTestWorld::filePlayers().calls)
        if (call.startsWith(QLatin1String("play:")) && !call.endsWith(QLatin1String("background.mp3"))
            && !call.endsWith(BTCloudView::kSound))
            started << call.mid(5);
    return started;
}

// What a screen held as it was about to be deleted.
class LastLook : public QObject {
public:
    explicit LastLook(BTMachineMuTouRenViewController *screen) { screen->installEventFilter(this); }
    bool seen = false;
    qint64 oldy = 0;
    QString title;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::DeferredDelete) {
            const auto *screen = static_cast<BTMachineMuTouRenViewController *>(watched);
            seen = true;
            oldy = screen->judge().oldy();
            title = screen->strBabyContent();
        }
        return false;
    }
};

QWidget *gameOver()
{
    return BTWindowHelper::viewWithTag(BTMachineGameOverView::kTag);
}
} // namespace

class TestMuTouRenScreen : public QObject {
    Q_OBJECT
    StoryScreenWorld w;
    ScreenDraws draws;
    QPointer<BTMachineMuTouRenViewController> screen;

    void open()
    {
        StoryScreenWorld::writeFreezeTips();
        StoryScreenWorld::connectToy();
        screen = w.push(new BTMachineMuTouRenViewController(draws.random()));
        QVERIFY(screen->isVisible());
    }
    void pressStart() { WindowInput::tap(screen->startGameBtn()); }
    // Start pressed, the clouds closed and opened (1.5 s): the opening tip plays. Small steps,
    // for the clouds' animations end at a step of virtual time.
    void startAGame()
    {
        pressStart();
        for (int step = 0; step < 200 && !screen->judge().isStarted(); ++step)
            QZ_Timing::advance(10);
        QVERIFY(screen->judge().isStarted());
    }
    // From the opening tip to the end of the call (the first game has the role tip before it).
    void toTheCallsEnd()
    {
        const qint64 opening = screen->judge().currentTipID();
        QZ_Timing::advance(opening <= 2 ? 2 * kTipMsecs : kTipMsecs);
        QVERIFY(QZTestWorld::motion().latest()->isDeviceMotionActive());
    }
    void closeGameOverDialog()
    {
        QVERIFY(gameOver());
        WindowInput::tap(gameOver()->findChild<QPushButton *>(QStringLiteral("btOkButton")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A whole game to its result: the phone moves (the child wins) or the toy (the parent wins).
    void playAGame(bool toyMoves)
    {
        startAGame();
        toTheCallsEnd();
        QZ_Timing::advance(Judge::kFreezeDelayMsecs);
        if (toyMoves)
            moveTheToy();
        else
            QZTestWorld::motion().latest()->push({0.3, 0, 0});
        QVERIFY(!screen->judge().isStarted());
        QZ_Timing::advance(BTMachineGameViewController::kRoleMoveMsecs);
        closeGameOverDialog();
    }
    // A jump of the toy far from any sample of its still swing.
    void moveTheToy()
    {
        w.toy->sendAcceleration(450, 0, 256);
        QZ_Timing::advance(0);
    }

private slots:
    void init()
    {
        draws.values.clear();
        w.setUp();
    }
    void cleanup()
    {
        delete screen;
        w.tearDown();
    }

    void thePanelsNameOpensTheScreen()
    {
        QZ_StoryScreens::registerScreens();
        std::unique_ptr<QZ_BaseViewController> made(
            QZ_ScreenFactoryTable::shared().createNamedScreen(QStringLiteral("BTMachineMuTouRenViewController")));
        QVERIFY(qobject_cast<BTMachineMuTouRenViewController *>(made.get()));
    }

    void aGameRunsFromTheRoleTipThroughTheCallToTheFreeze()
    {
        open();
        QCOMPARE(QZTestWorld::filePlayers().calls, QStringList{"play:background.mp3"});
        QCOMPARE(screen->palette().color(QPalette::Window), QColor(207, 250, 241));
        QVERIFY(QZ_ScreenAwake::shared()->isHeld());
        QCOMPARE(screen->strBabyContent(), QStringLiteral("棒棒的"));

        startAGame();
        QCOMPARE(tips(), QStringList{"1.mp3"});
        QCOMPARE(w.intervalsWritten(), QList<qint32>{200});
        QCOMPARE(screen->startGameBtn()->text(), QStringLiteral("停止游戏"));
        QVERIFY(!screen->leftParentImageView()->isVisible());
        // The phone is not watched during the tips.
        QVERIFY(!QZTestWorld::motion().latest()->isDeviceMotionActive());

        QZ_Timing::advance(kTipMsecs);
        QCOMPARE(tips(), (QStringList{"1.mp3", "3.mp3"}));
        QZ_Timing::advance(kTipMsecs);
        QVERIFY(QZTestWorld::motion().latest()->isDeviceMotionActive());
        QCOMPARE(QZTestWorld::motion().latest()->intervalMsecs(), 200);
        QZ_Timing::advance(Judge::kFreezeDelayMsecs - 1);
        QVERIFY(!screen->judge().isStartFreezing());
        QZ_Timing::advance(1);
        QVERIFY(screen->judge().isStartFreezing());
        // The music was started again at each of its ends meanwhile.
        QVERIFY(QZTestWorld::filePlayers().calls.count("play:background.mp3") >= 5);
        QVERIFY(QZTestWorld::filePlayers().playerOf(QStringLiteral("background.mp3")));
        // The toy's still swing decides nothing.
        QZ_Timing::advance(5000);
        QVERIFY(screen->judge().isStarted());
        QCOMPARE(tips().size(), 2);
    }

    // The toy moved: only from one second after the call is it the parent's win.
    void theToyMoving_data()
    {
        QTest::addColumn<qint64>("atMsecs"); // from the end of the call
        QTest::addColumn<bool>("judged");
        QTest::newRow("during the role tip") << qint64(-1500) << false;
        QTest::newRow("during the call") << qint64(-400) << false;
        QTest::newRow("0.9 s after the call") << qint64(900) << false;
        QTest::newRow("as the freeze begins") << qint64(1000) << true;
        QTest::newRow("half a minute in") << qint64(30000) << true;
    }
    void theToyMoving()
    {
        QFETCH(qint64, atMsecs);
        QFETCH(bool, judged);
        open();
        startAGame();
        QZ_Timing::advance(2 * kTipMsecs + atMsecs);

        moveTheToy();

        QCOMPARE(!screen->judge().isStarted(), judged);
        if (!judged) {
            QCOMPARE(tips().size(), atMsecs < -kTipMsecs ? 1 : 2);
            QVERIFY(!gameOver());
            return;
        }
        QCOMPARE(tips().last(), QStringLiteral("8.mp3"));
        QCOMPARE(screen->judge().parentWinCount(), qint64(1));
        QVERIFY(gameOver());
        QCOMPARE(w.intervalsWritten(), (QList<qint32>{200, 0}));
        QCOMPARE(w.toy->reportIntervalMsecs(), qint64(0));
        QVERIFY(!QZTestWorld::motion().latest()->isDeviceMotionActive());
        QCOMPARE(screen->startGameBtn()->text(), QStringLiteral("游戏开始"));
        QZ_Timing::advance(BTMachineGameViewController::kRoleMoveMsecs);
        QVERIFY(screen->leftParentImageView()->isVisible());
        // The result tip plays on; the time limit is called off.
        QVERIFY(QZTestWorld::filePlayers().playerOf(QStringLiteral("8.mp3")));
        QZ_Timing::advance(Judge::kTimeLimitMsecs);
        QCOMPARE(tips().last(), QStringLiteral("8.mp3"));
        QCOMPARE(screen->judge().childWinCount(), qint64(0));
    }

    // The phone moved: the child's win, by the parent's role.
    void thePhoneMoving_data()
    {
        QTest::addColumn<bool>("father");
        QTest::addColumn<double>("g");
        QTest::addColumn<qint64>("atMsecs"); // from the end of the call
        QTest::addColumn<QString>("result");
        QTest::newRow("0.041, mother") << false << 0.041 << qint64(1000) << "6.mp3";
        QTest::newRow("-0.041, father") << true << -0.041 << qint64(1000) << "7.mp3";
        QTest::newRow("exactly 0.04") << false << 0.04 << qint64(1000) << QString();
        QTest::newRow("in the first second") << false << 0.5 << qint64(999) << QString();
    }
    void thePhoneMoving()
    {
        QFETCH(bool, father);
        QFETCH(double, g);
        QFETCH(qint64, atMsecs);
        QFETCH(QString, result);
        open();
        if (father)
            WindowInput::tap(screen->rightParentImageView());
        startAGame();
        QCOMPARE(tips().first(), father ? QStringLiteral("2.mp3") : QStringLiteral("1.mp3"));
        QZ_Timing::advance(2 * kTipMsecs + atMsecs);

        QZTestWorld::motion().latest()->push({0, g, 0});

        QCOMPARE(screen->judge().isStarted(), result.isEmpty());
        QCOMPARE(screen->judge().childWinCount(), qint64(result.isEmpty() ? 0 : 1));
        QCOMPARE(bool(gameOver()), !result.isEmpty());
        if (!result.isEmpty())
            QCOMPARE(tips().last(), result);
    }

    void sixtySecondsWithoutAMove_data()
    {
        QTest::addColumn<bool>("father");
        QTest::addColumn<QString>("result");
        QTest::newRow("mother") << false << "6.mp3";
        QTest::newRow("father") << true << "7.mp3";
    }
    void sixtySecondsWithoutAMove()
    {
        QFETCH(bool, father);
        QFETCH(QString, result);
        open();
        if (father)
            WindowInput::tap(screen->rightParentImageView());
        startAGame();
        toTheCallsEnd();
        QZ_Timing::advance(Judge::kTimeLimitMsecs - 1);
        QVERIFY(screen->judge().isStarted());
        QVERIFY(!gameOver());

        QZ_Timing::advance(1);

        QVERIFY(!screen->judge().isStarted());
        QCOMPARE(tips().last(), result);
        QCOMPARE(screen->judge().childWinCount(), qint64(1));
        QVERIFY(gameOver());
        QCOMPARE(w.intervalsWritten(), (QList<qint32>{200, 0}));
    }

    void laterGamesGoStraightToTheCall()
    {
        open();
        playAGame(false);
        draws.values << 1; // the call of the second game
        startAGame();
        QCOMPARE(tips().last(), QStringLiteral("4.mp3"));
        QCOMPARE(tips().count("1.mp3"), 1);
        toTheCallsEnd();
        QZ_Timing::advance(Judge::kFreezeDelayMsecs);
        moveTheToy();
        QCOMPARE(screen->judge().parentWinCount(), qint64(1));
        QCOMPARE(screen->judge().childWinCount(), qint64(1));
        QCOMPARE(w.intervalsWritten(), (QList<qint32>{200, 0, 200, 0}));
    }

    // The link is checked once a game, as the call ends: a toy gone then stops the game.
    void theLinkIsCheckedWhenTheCallEnds()
    {
        open();
        startAGame();
        w.toy->dropLink();
        QZ_Timing::advance(kTipMsecs);
        QVERIFY(!BTLECentralManager::shared()->isConnectBT());
        // The tips go on until the call has ended.
        QVERIFY(screen->judge().isStarted());
        QVERIFY(w.dialogs(QStringLiteral("BTNoFindDialog")).isEmpty());
        const qsizetype music = QZTestWorld::filePlayers().calls.count("play:background.mp3");

        QZ_Timing::advance(kTipMsecs);

        QVERIFY(!screen->judge().isStarted());
        QCOMPARE(w.dialogs(QStringLiteral("BTNoFindDialog")).size(), 1);
        QVERIFY(QZTestWorld::filePlayers().calls.count("play:background.mp3") > music);
        QVERIFY(!QZTestWorld::motion().latest()->isDeviceMotionActive());
        QVERIFY(!gameOver());
        // Its clocks were called off with it.
        QZ_Timing::advance(Judge::kTimeLimitMsecs + Judge::kFreezeDelayMsecs);
        QVERIFY(!screen->judge().isStartFreezing());
        QCOMPARE(screen->judge().childWinCount(), qint64(0));
        QCOMPARE(tips(), (QStringList{"1.mp3", "3.mp3"}));
    }

    // A toy lost after the check leaves only the phone, or the time limit, to end the game.
    void aToyLostDuringTheFreezeLeavesTheGameOn()
    {
        open();
        startAGame();
        toTheCallsEnd();
        QZ_Timing::advance(Judge::kFreezeDelayMsecs);
        w.toy->dropLink();
        QZ_Timing::advance(Judge::kTimeLimitMsecs - Judge::kFreezeDelayMsecs - 1);
        QVERIFY(screen->judge().isStarted());
        QZ_Timing::advance(1);
        QCOMPARE(tips().last(), QStringLiteral("6.mp3"));
        QCOMPARE(screen->judge().childWinCount(), qint64(1));
    }

    void theStopPromptCallsTheClocksOff()
    {
        open();
        startAGame();
        toTheCallsEnd();
        QZ_Timing::advance(500); // within the freeze second
        pressStart();
        QZ_Timing::advance(500);
        WindowInput::tap(w.dialogs(QStringLiteral("BTStopAlert")).first()->buttons().first());

        QVERIFY(!screen->judge().isStarted());
        QCOMPARE(screen->judge().oldy(), Judge::kNoSample);
        QVERIFY(!QZTestWorld::filePlayers().playerOf(QStringLiteral("3.mp3")));
        QZ_Timing::advance(Judge::kTimeLimitMsecs + Judge::kFreezeDelayMsecs);
        QVERIFY(!screen->judge().isStartFreezing());
        QCOMPARE(screen->judge().childWinCount(), qint64(0));
        QVERIFY(!gameOver());
        QCOMPARE(tips(), (QStringList{"1.mp3", "3.mp3"}));
        QVERIFY(screen->leftParentImageView()->isVisible());
    }

    void theClocksGoWithTheScreen()
    {
        open();
        startAGame();
        toTheCallsEnd();
        QZ_Timing::advance(500);
        delete screen;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QZ_Timing::advance(Judge::kTimeLimitMsecs + Judge::kFreezeDelayMsecs);
        QCOMPARE(tips(), (QStringList{"1.mp3", "3.mp3"}));
        QVERIFY(QZTestWorld::filePlayers().playing().isEmpty());
        QVERIFY(!gameOver());
    }

    void outOfSightEndsTheGameAtOnce()
    {
        open();
        const QRect normal = screen->startGameBtn()->geometry();
        startAGame();
        toTheCallsEnd();
        QZ_Timing::advance(Judge::kFreezeDelayMsecs);

        QZ_ApplicationState::shared()->setForcedBackground(true);
        QZ_Timing::advance(0);

        QVERIFY(!screen->judge().isStarted());
        QVERIFY(QZTestWorld::filePlayers().playing().isEmpty());
        QCOMPARE(w.intervalsWritten().last(), 0);
        QVERIFY(screen->leftParentImageView()->isVisible());
        QCOMPARE(screen->startGameBtn()->geometry(), normal);
        QVERIFY(!gameOver());
        QZ_Timing::advance(Judge::kTimeLimitMsecs);
        QCOMPARE(screen->judge().childWinCount(), qint64(0));

        QZ_ApplicationState::shared()->setForcedBackground(false);
        QZ_Timing::advance(0);
        QVERIFY(QZTestWorld::filePlayers().playerOf(QStringLiteral("background.mp3")));
    }

    // A call tip that is not there plays nothing: the game rests until it is stopped.
    void aMissingCallTipLeavesTheGameWaiting()
    {
        open();
        for (const char *name : {"muTouTip/3.mp3", "muTouTip/4.mp3"})
            QVERIFY(QFile::remove(QDir(StoryScreenWorld::machineFolder()).filePath(QLatin1String(name))));
        startAGame();
        QZ_Timing::advance(kTipMsecs + Judge::kTimeLimitMsecs + Judge::kFreezeDelayMsecs);
        QVERIFY(screen->judge().isStarted());
        QCOMPARE(screen->judge().currentTipID(), qint64(3));
        QVERIFY(!screen->judge().isStartFreezing());
        QVERIFY(!gameOver());
        pressStart();
        QZ_Timing::advance(500);
        WindowInput::tap(w.dialogs(QStringLiteral("BTStopAlert")).first()->buttons().first());
        QVERIFY(!screen->judge().isStarted());
    }

    // The phone's sensor failing leaves the toy to decide.
    void aMotionErrorStopsOnlyThePhone()
    {
        open();
        startAGame();
        toTheCallsEnd();
        QZ_Timing::advance(Judge::kFreezeDelayMsecs);
        QZTestWorld::motion().latest()->fail(QStringLiteral("sensor gone"));
        QVERIFY(!QZTestWorld::motion().latest()->isDeviceMotionActive());
        QVERIFY(screen->judge().isStarted());
        moveTheToy();
        QCOMPARE(screen->judge().parentWinCount(), qint64(1));
    }

    // The demo world's toy squats in every other run of reports and its phone moves in its first
    // run of updates only: after a game of another kind, the phone loses the first freeze and
    // the toy the next.
    void theDemoWorldPlaysEachSideOnce()
    {
        w.tearDown();
        QZ_LoopbackStoryToy::Options squatting;
        squatting.squatMsecs = 600;
        squatting.squatEvery = 2;
        w.setUp(squatting);
        QZTestWorld::motion().script = QZ_ScriptedMotionSources::scriptFromJson(DevServerBluetooth::demoPhoneMotion());
        open();
        // The radish squats were played before: the toy's first run of reports.
        BTLECentralManager::shared()->sendProtocol(BaseProtocol(2, 200));
        QZ_Timing::advance(3000);
        BTLECentralManager::shared()->sendProtocol(BaseProtocol(2, 0));

        startAGame();
        toTheCallsEnd();
        QZ_Timing::advance(2000);
        QCOMPARE(screen->judge().childWinCount(), qint64(1));
        QZ_Timing::advance(BTMachineGameViewController::kRoleMoveMsecs);
        closeGameOverDialog();

        startAGame();
        toTheCallsEnd();
        QZ_Timing::advance(2000);
        QCOMPARE(screen->judge().parentWinCount(), qint64(1));
        QCOMPARE(screen->judge().childWinCount(), qint64(1));
        QVERIFY(gameOver());
    }

    void leavingAfterASeries_data()
    {
        QTest::addColumn<int>("childWins");
        QTest::addColumn<int>("parentWins");
        QTest::addColumn<bool>("decided");
        QTest::addColumn<QString>("title");
        QTest::newRow("two child wins: the plain way") << 2 << 0 << false << "棒棒的";
        QTest::newRow("two each: the plain way") << 2 << 2 << false << "棒棒的";
        QTest::newRow("three child wins: decided") << 3 << 0 << true << "棒棒的";
        QTest::newRow("three parent wins: decided") << 0 << 3 << true << "棒棒的";
        QTest::newRow("five child wins") << 5 << 0 << true << "帅帅的";
    }
    void leavingAfterASeries()
    {
        QFETCH(int, childWins);
        QFETCH(int, parentWins);
        QFETCH(bool, decided);
        QFETCH(QString, title);
        open();
        for (int game = 0; game < childWins + parentWins; ++game)
            playAGame(game >= childWins);
        QCOMPARE(screen->judge().childWinCount(), qint64(childWins));
        QCOMPARE(screen->judge().parentWinCount(), qint64(parentWins));
        QPointer<BTMachineMuTouRenViewController> leaving = screen;
        const qsizetype written = w.intervalsWritten().size();
        LastLook last(screen);

        WindowInput::tap(screen->backButton());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QVERIFY(!leaving);
        QVERIFY(last.seen);
        // The decided way stops the game as the stop prompt does, which forgets the toy's pose.
        QCOMPARE(last.oldy == Judge::kNoSample, decided);
        QCOMPARE(last.title, title);
        QCOMPARE(w.navigation->viewControllers().size(), 1);
        QCOMPARE(w.intervalsWritten().mid(written), (QList<qint32>{0, 0}));
        QVERIFY(!QZ_ScreenAwake::shared()->isHeld());
        QCOMPARE(BTLECentralManager::shared()->functionDelegate(), nullptr);
    }
};

// The tips' download, from the simulator's content host.
class TestMuTouRenDownload : public QObject {
    Q_OBJECT
    StoryScreenWorld w;
    QTemporaryDir dir;
    std::unique_ptr<DevServerStoryContent> content;
    QPointer<BTMachineMuTouRenViewController> screen;

private slots:
    void cleanup()
    {
        delete screen;
        w.tearDown();
        content.reset();
    }

    // The pack holds every tip the game plays and its music, which starts once it is in.
    void busyWhileThePackComesThenTheMusic()
    {
        w.setUp({}, false);
        content = std::make_unique<DevServerStoryContent>();
        QVERIFY(content->start());
        const QString deployment = SimulatorDeployment::write(
            dir.path(), DevServerCertificates::shared(), QStringLiteral("127.0.0.1:9"),
            {{QStringLiteral("SR"), QStringLiteral("127.0.0.1:%1").arg(content->port())}});
        QVERIFY(QZ_DeploymentConfig::shared().loadFile(deployment));
        const QJsonObject list = content->list();
        StoryScreenWorld::writeList(list.value(QStringLiteral("radishTip")).toString(),
                                    list.value(QStringLiteral("klutzTip")).toString());

        screen = w.push(new BTMachineMuTouRenViewController);
        QVERIFY(screen->HUD() && screen->HUD()->isVisible());
        QTRY_COMPARE(QZTestWorld::filePlayers().calls, QStringList{"play:background.mp3"});
        QVERIFY(!StoryScreenWorld::busy(screen));
        const QDir tips(screen->tipFolder());
        for (int tip : {1, 2, 3, 4, 6, 9, 16, 17})
            QVERIFY2(tips.exists(QStringLiteral("%1.mp3").arg(tip)), qPrintable(QString::number(tip)));
    }
};

QZ_TEST_REGISTER(TestMuTouRenScreen)
QZ_TEST_REGISTER(TestMuTouRenDownload)
#include "tst_mutourenscreen.moc"
