// The radish-squat game's screen in its window: the toy on a loopback link, the phone's motion
// scripted, tips played by virtual file players, every press through the window.

#include "QZTest.h"

#include "BTCloudView.h"
#include "BTMachineDownloadManager.h"
#include "BTMachineGameOverView.h"
#include "BTMachineLuoboDunViewController.h"
#include "BTWindowHelper.h"
#include "DevServerCertificates.h"
#include "DevServerStoryContent.h"
#include "QZ_ApplicationState.h"
#include "QZ_Localizable.h"
#include "QZ_ScreenAwake.h"
#include "SimulatorDeployment.h"
#include "StoryScreenWorld.h"
#include "WindowInput.h"

#include <QLabel>
#include <QPushButton>
#include <QTcpServer>
#include <QTemporaryDir>

namespace {
// The toast's exact text, newlines included. The tests pass it to a substring filter over the
// recorded toasts, so the size of the filtered list says how often it was shown.
const QString kLockToast = QStringLiteral("\n游戏过程中请不要锁屏哦~\n");

// Draws answered from a list; 0 once it is used up.
struct TurnDraws {
    // Taken from the front, so a test appends its draws in the order the turns will ask for them.
    // In these tests the first draw of a game decides who is called first: 0 the child, 1 the
    // parent.
    QList<int> values;
    // The function returned holds a pointer to this object and reads the list at each call. The
    // struct must therefore outlive the screen given the function, and draws appended after the
    // screen is open still count. The bound passed in is ignored, so a test has to list values
    // that are in range.
    BTLuoboDunTurns::Random random()
    {
        return [this](int) { return values.isEmpty() ? 0 : values.takeFirst(); };
    }
};

// The sounds started, without the clouds' whoosh.
QStringList played()
{
    // The looped background music is recorded as "loop:", so this filter drops it too and what is
    // left is the tips in the order they started.
    QStringList started = QZTestWorld::filePlayers().calls.filter(QStringLiteral("play:"));
    started.removeAll(QStringLiteral("play:") + BTCloudView::kSound);
    return started;
}
} // namespace

class TestRadishSquatScreen : public QObject {
    Q_OBJECT
    StoryScreenWorld w;
    // Shared with the open screen through the function from random(). It may be filled before
    // open() or between games, as playAGameTheChildWins() does.
    TurnDraws draws;
    // Turns null when the navigation stack deletes the screen, so cleanup() can delete it whether
    // or not the test has already left it.
    QPointer<BTMachineLuoboDunViewController> screen;

    // The toy is connected before the screen is pushed, so the screen finds a finished link. With
    // false the screen meets no connection and the test watches it make one. A failed QVERIFY in a
    // helper like this leaves the helper, not the test calling it.
    void open(bool connected = true)
    {
        if (connected)
            StoryScreenWorld::connectToy();
        screen = w.push(new BTMachineLuoboDunViewController(draws.random()));
        QVERIFY(screen->isVisible());
    }
    void pressStart() { WindowInput::tap(screen->startGameBtn()); }
    // The clouds close (0.5 s), wait 0.5 s and open (0.5 s).
    void throughTheClouds() { QZ_Timing::advance(1500); }
    // The dialog is not a child the test can reach through the screen, so it is looked up by its
    // tag. Posted deletions are delivered by hand because the test does not return to the event
    // loop, and a dialog left over could be found again by the same tag after the next game.
    void closeGameOverDialog()
    {
        auto *over = qobject_cast<BTMachineGameOverView *>(BTWindowHelper::viewWithTag(BTMachineGameOverView::kTag));
        QVERIFY(over);
        WindowInput::tap(over->findChild<QPushButton *>(QStringLiteral("btOkButton")));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // A game the parent loses at its first call (draws: parent first, result r).
    void playAGameTheChildWins()
    {
        // 1 calls the parent first and 0 is the result draw. Appending the pair for each game lets
        // the helper run several times on one screen.
        draws.values << 1 << 0;
        pressStart();
        throughTheClouds();
        // Tips follow one another without a gap, so three default lengths take the game from the
        // end of the clouds to the end of the mother's call. No motion is pushed meanwhile, and
        // that loses her the turn.
        QZ_Timing::advance(3 * QZ_VirtualAudioFilePlayers::kDefaultMsecs); // tips 1, 2 and the mother's call
        QZ_Timing::advance(QZ_VirtualAudioFilePlayers::kDefaultMsecs);     // the result tip
        QZ_Timing::advance(BTMachineLuoboDunViewController::kRoleMoveMsecs);
        closeGameOverDialog();
    }

private slots:
    // One test object serves all the test functions, so draws left unused by one would shift the
    // turns of the next.
    void init() { draws.values.clear(); }
    void cleanup()
    {
        // The screen goes before the world it uses is torn down. The pointer is null if the test
        // has already left the screen, and deleting null does nothing.
        delete screen;
        w.tearDown();
    }

    void aGameStartsThroughTheCloudsAndWritesTheInterval()
    {
        // Each test sets the world up itself instead of leaving it to init(), because one of them
        // needs a toy with its own options.
        w.setUp();
        open();
        // The whole record is compared, so before the start nothing but the looped music may have
        // been asked for.
        QCOMPARE(QZTestWorld::filePlayers().calls, QStringList{"loop:background.mp3"});
        QVERIFY(QZ_ScreenAwake::shared()->isHeld());

        pressStart();
        QCOMPARE(StoryScreenWorld::toasts().filter(kLockToast).size(), 1);
        QVERIFY(screen->btCloudView()->isVisible());
        // One millisecond short of 500 + 500 + 500 = 1500. The game must still be waiting here and
        // be running after the next millisecond, which pins the start to the end of the clouds'
        // opening.
        QZ_Timing::advance(1499);
        QVERIFY(!screen->turns().isStarted());
        QZ_Timing::advance(1);

        QVERIFY(screen->turns().isStarted());
        QVERIFY(!screen->btCloudView()->isVisible());
        QVERIFY(!screen->leftParentImageView()->isVisible());
        QCOMPARE(screen->startGameBtn()->text(), QStringLiteral("停止游戏"));
        QCOMPARE(played(), QStringList{"play:1.mp3"});
        QCOMPARE(w.intervalsWritten(), QList<qint32>{200});
        // The interval is checked at both ends: as the value the phone wrote and as the rate the
        // toy took from it.
        QCOMPARE(w.toy->reportIntervalMsecs(), qint64(200));
        QVERIFY(QZTestWorld::motion().latest()->isDeviceMotionActive());
        // The phone samples its own motion every 20 ms, ten times as often as the toy reports at
        // 200 ms.
        QCOMPARE(QZTestWorld::motion().latest()->intervalMsecs(), 20);

        // The stop prompt's "停止" ends it: the tip silenced, 0 written, no dialog.
        pressStart();
        // While a game runs the same button opens the stop prompt, and the game goes on until the
        // prompt is answered.
        QCOMPARE(w.dialogs(QStringLiteral("BTStopAlert")).size(), 1);
        // Gives the prompt time to come in before its button is pressed through the window. Its
        // first button is "停止" and its last "取消".
        QZ_Timing::advance(500);
        WindowInput::tap(w.dialogs(QStringLiteral("BTStopAlert")).first()->buttons().first());
        QVERIFY(!screen->turns().isStarted());
        // The list grows over the whole test, so the 200 from the start stays in front of the 0
        // from the stop.
        QCOMPARE(w.intervalsWritten(), (QList<qint32>{200, 0}));
        QVERIFY(!QZTestWorld::filePlayers().playerOf(QStringLiteral("1.mp3")));
        QVERIFY(!BTWindowHelper::viewWithTag(BTMachineGameOverView::kTag));
        QVERIFY(!QZTestWorld::motion().latest()->isDeviceMotionActive());
        QZ_Timing::advance(1000); // the prompt fades, the roles come back
        QVERIFY(screen->leftParentImageView()->isVisible());
        QCOMPARE(screen->startGameBtn()->text(), QStringLiteral("游戏开始"));

        // A second game shows no second toast.
        pressStart();
        throughTheClouds();
        QVERIFY(screen->turns().isStarted());
        // The toasts of the whole test are kept, so a count still at 1 means the second start
        // added none.
        QCOMPARE(StoryScreenWorld::toasts().filter(kLockToast).size(), 1);
    }

    void startWhileConnectingWaitsForTheToy()
    {
        w.setUp();
        open(false);
        // The sound is on the toy: the screen connected by itself, without the waiting dialog.
        QCOMPARE(BTLECentralManager::shared()->getBLEState(), qint64(BTLECentralManager::Scanning));
        QVERIFY(!w.presenter.calls.contains("waiting"));

        pressStart();

        // The press is remembered in conToPlay() while there is no link. Once the toy can play,
        // the clouds run and the game starts without a second press, and the flag is down again by
        // then.
        QVERIFY(screen->conToPlay());
        QVERIFY(w.presenter.calls.contains("waiting"));
        // 3000 ms covers the connecting. The clouds' 1500 ms are counted separately afterwards, so
        // the game is looked for 4500 ms after the press.
        QZ_Timing::advance(3000);
        QVERIFY(BTLECentralManager::shared()->isConnectBTCanPlay());
        QZ_Timing::advance(1500);
        QVERIFY(screen->turns().isStarted());
        QVERIFY(!screen->conToPlay());
        QCOMPARE(played().first(), QStringLiteral("play:1.mp3"));
        QVERIFY(StoryScreenWorld::toasts().filter(kLockToast).isEmpty());
    }

    void theChildSquatsWithTheToyAndTheParentWithThePhone()
    {
        // Both kinds of squat in one game. The toy's comes over the link from the loopback toy's
        // own option, and the phone's is pushed by hand as motion samples.
        QZ_LoopbackStoryToy::Options squatting;
        squatting.squatMsecs = 600;
        w.setUp(squatting);
        // Tips 3 and 6 are stretched to 4000 ms so that there is room to look at the game while a
        // call is still playing. The other tips keep their default length.
        QZTestWorld::filePlayers().durations.insert(QStringLiteral("3.mp3"), 4000);
        QZTestWorld::filePlayers().durations.insert(QStringLiteral("6.mp3"), 4000);
        // Child first, then the mother's lead-in.
        draws.values << 0 << 1;
        open();
        pressStart();
        throughTheClouds();
        QZ_Timing::advance(2000); // tips 1 and 2
        QCOMPARE(played().last(), QStringLiteral("play:3.mp3"));
        QCOMPARE(screen->turns().currentPlayer(), int(BTLuoboDunTurns::Child));
        // 3900 of tip 3's 4000 ms: the squat already counts as done, yet the tip plays on. The
        // remaining 100 ms end it, and only then does tip 4 start.
        QZ_Timing::advance(3900);
        QVERIFY(screen->turns().isCompleted());
        QZ_Timing::advance(100);
        QCOMPARE(played().last(), QStringLiteral("play:4.mp3"));

        // The source the running game listens to. It is fetched after the start, since the samples
        // have to reach the one in use now.
        QZ_ScriptedMotionSource *phone = QZTestWorld::motion().latest();
        for (int i = 0; i < 4; ++i)
            phone->push({0, 0.45, 0});
        QVERIFY(screen->turns().isCompleted());
        // Tip 4 runs out in this second. Tip 6 follows and the game is still on, so neither player
        // has lost.
        QZ_Timing::advance(1000);
        QCOMPARE(played().last(), QStringLiteral("play:6.mp3"));
        QVERIFY(screen->turns().isStarted());
    }

    void aLostTurnEndsWithTheResultAndTheDialog()
    {
        w.setUp();
        draws.values << 0 << 2; // the child's call, then r = 2
        open();
        pressStart();
        throughTheClouds();
        QZ_Timing::advance(3000); // tips 1, 2 and 3 without a squat

        QCOMPARE(played().last(), QStringLiteral("play:14.mp3")); // the parent wins, mother playing
        // The child was called and did not squat, so the win is booked for the parent.
        QCOMPARE(screen->turns().parentWinCount(), qint64(1));
        // A game that was lost brings up the dialog. One ended from the stop prompt or by the
        // background does not, though the interval goes to 0 in those cases too.
        QVERIFY(BTWindowHelper::viewWithTag(BTMachineGameOverView::kTag));
        QCOMPARE(w.intervalsWritten(), (QList<qint32>{200, 0}));
        QCOMPARE(screen->startGameBtn()->text(), QStringLiteral("游戏开始"));
    }

    void theFatherPlaysOnceChosen()
    {
        w.setUp();
        // The parent is called first, so the chosen parent shows in the very first call after tips
        // 1 and 2.
        draws.values << 1;
        open();
        WindowInput::tap(screen->rightParentImageView());
        QCOMPARE(screen->turns().currentParent(), int(BTLuoboDunTurns::Father));
        // The selection mark has moved onto the father's picture: its top left corner lies within
        // that picture.
        QVERIFY(screen->rightParentImageView()->geometry().contains(screen->parentSelected()->geometry().topLeft()));
        pressStart();
        throughTheClouds();
        QZ_Timing::advance(2000);
        // Tips 1 and 2 take 2000 ms, then the father's call is 7.mp3, where the child's call in
        // the other tests is 3.mp3.
        QCOMPARE(played().last(), QStringLiteral("play:7.mp3"));
        // "取消" in the stop prompt lets the game go on.
        WindowInput::tap(screen->startGameBtn());
        QZ_Timing::advance(500);
        WindowInput::tap(w.dialogs(QStringLiteral("BTStopAlert")).first()->buttons().last());
        QVERIFY(screen->turns().isStarted());
    }

    void outOfSightStopsTheGameAndComingBackRestartsMusicAndLink()
    {
        w.setUp();
        open();
        // Noted before the start, because the button sits elsewhere during a game and must be back
        // at this place once the game is stopped.
        const QRect normal = screen->startGameBtn()->geometry();
        pressStart();
        throughTheClouds();
        QVERIFY(screen->turns().isStarted());
        QVERIFY(screen->startGameBtn()->geometry() != normal);

        QZ_ApplicationState::shared()->setForcedBackground(true);
        // No time passes. This lets work that is due at once run before the checks.
        QZ_Timing::advance(0);

        QVERIFY(!screen->turns().isStarted());
        QVERIFY(QZTestWorld::filePlayers().playing().isEmpty()); // no tip, no music
        QCOMPARE(w.intervalsWritten().last(), 0);
        QVERIFY(screen->leftParentImageView()->isVisible()); // at once, without the animation
        QCOMPARE(screen->startGameBtn()->geometry(), normal);
        QVERIFY(!BTWindowHelper::viewWithTag(BTMachineGameOverView::kTag));
        // The toy went while the phone was put away.
        w.toy->dropLink();
        // Time for the phone to notice the lost link, so that coming back starts from a link known
        // to be gone.
        QZ_Timing::advance(100);
        QVERIFY(!BTLECentralManager::shared()->isConnectBT());

        QZ_ApplicationState::shared()->setForcedBackground(false);
        QZ_Timing::advance(0);

        QVERIFY(QZTestWorld::filePlayers().playerOf(QStringLiteral("background.mp3")));
        // Coming back began a new search for the toy by itself, with nothing pressed.
        QCOMPARE(BTLECentralManager::shared()->getBLEState(), qint64(BTLECentralManager::Scanning));
    }

    void leavingAfterADecidedSeries_data()
    {
        QTest::addColumn<int>("childWins");
        // How many 0 intervals are written between the tap on the back button and the end of the
        // screen.
        QTest::addColumn<int>("zerosOnLeaving");
        QTest::newRow("two wins: the plain way back") << 2 << 1;
        QTest::newRow("three wins: the decided way") << 3 << 2;
    }
    void leavingAfterADecidedSeries()
    {
        QFETCH(int, childWins);
        QFETCH(int, zerosOnLeaving);
        w.setUp();
        open();
        for (int game = 0; game < childWins; ++game)
            playAGameTheChildWins();
        QCOMPARE(screen->turns().childWinCount(), qint64(childWins));
        QPointer<BTMachineLuoboDunViewController> leaving = screen;
        // The games played so far have written intervals of their own. Keeping the count here lets
        // mid() below pick out what leaving adds.
        const qsizetype written = w.intervalsWritten().size();

        WindowInput::tap(screen->backButton());
        // Delivers the deferred deletion of the popped screen, whose own last 0 has to be in the
        // list before it is compared.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QVERIFY(!leaving);
        // The decided way ends the game (0) before the screen's own 0 as it goes.
        QCOMPARE(w.intervalsWritten().mid(written), QList<qint32>(zerosOnLeaving, 0));
        QCOMPARE(w.navigation->viewControllers().size(), 1);
        QVERIFY(!QZ_ScreenAwake::shared()->isHeld());
        // The bar comes back for the screen below, and the link is let go.
        QVERIFY(!w.navigation->isNavigationBarHidden());
        QCOMPARE(BTLECentralManager::shared()->functionDelegate(), nullptr);
    }

    void anIncompleteTipSetIsFetchedAgainOnStart()
    {
        w.setUp();
        open();
        // Removed after the screen has opened with a complete set, so it is the check on start
        // that has to find the gap.
        QFile::remove(QDir(StoryScreenWorld::machineFolder()).filePath(QStringLiteral("radishTip/2.mp3")));
        // The check before a start finds the set incomplete: the download is asked for again. No
        // content host answers here, so it is either still under way or has failed already.
        QVERIFY(!StoryScreenWorld::toasts().contains("下载失败"));
        pressStart();
        QVERIFY(!screen->btCloudView()->isVisible());
        QVERIFY(StoryScreenWorld::busy(screen) || StoryScreenWorld::toasts().contains("下载失败"));
    }
};

// The tips' download, from the simulator's content host.
class TestRadishSquatDownload : public QObject {
    Q_OBJECT
    StoryScreenWorld w;
    QTemporaryDir dir;
    // Declared here and not in a test, so that the host keeps serving until cleanup() has deleted
    // the screen and torn the world down.
    std::unique_ptr<DevServerStoryContent> content;
    QPointer<BTMachineLuoboDunViewController> screen;

    // Writes a deployment file that points the "SR" entry at the given host and loads it. This
    // must come before the screen is pushed, because pushing it is what starts the download.
    void useContentHost(const QString &hostPort)
    {
        const QString deployment = SimulatorDeployment::write(dir.path(), DevServerCertificates::shared(),
                                                              QStringLiteral("127.0.0.1:9"), {{QStringLiteral("SR"), hostPort}});
        QVERIFY(QZ_DeploymentConfig::shared().loadFile(deployment));
    }
    // The order matters: the host is started before its port can be put in the deployment, and the
    // list and the fault are in place before the push starts the fetch. An empty fault leaves the
    // host answering normally.
    void openWithContent(const QString &fault)
    {
        w.setUp({}, false);
        content = std::make_unique<DevServerStoryContent>();
        QVERIFY(content->start());
        useContentHost(QStringLiteral("127.0.0.1:%1").arg(content->port()));
        StoryScreenWorld::writeList(content->list().value(QStringLiteral("radishTip")).toString());
        if (!fault.isEmpty())
            QCOMPARE(content->execute({fault}).constLast(), QStringLiteral("ok"));
        screen = w.push(new BTMachineLuoboDunViewController);
    }

private slots:
    void cleanup()
    {
        delete screen;
        w.tearDown();
        content.reset();
    }

    void busyWhileThePackComesThenTheMusic()
    {
        openWithContent({});
        QVERIFY(screen->HUD() && screen->HUD()->isVisible());
        QVERIFY(QZTestWorld::filePlayers().calls.isEmpty());
        // The download runs over real sockets, not on the virtual clock, so the test waits in the
        // event loop. The music starts once the pack is there.
        QTRY_COMPARE(QZTestWorld::filePlayers().calls, QStringList{"loop:background.mp3"});
        QVERIFY(!StoryScreenWorld::busy(screen));
        QVERIFY(!StoryScreenWorld::toasts().contains("下载失败"));
    }

    void aFailedDownloadSaysSo()
    {
        openWithContent(QStringLiteral("404"));
        QVERIFY(screen->HUD() && screen->HUD()->isVisible());
        QTRY_COMPARE(StoryScreenWorld::toasts(), QStringList{"下载失败"});
        QVERIFY(!StoryScreenWorld::busy(screen));
    }

    // A host that takes the connection and never answers: the busy view leaves the back arrow
    // free, and leaving withdraws the pack.
    void leavingWhileThePackComesWithdrawsIt()
    {
        w.setUp({}, false);
        // Listening is enough for the system to accept the connection, and nothing here reads or
        // answers it. As a local it stays open until the test ends, so the download can neither
        // finish nor be refused.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        useContentHost(QStringLiteral("127.0.0.1:%1").arg(silent.serverPort()));
        StoryScreenWorld::writeList(QStringLiteral("https://127.0.0.1:%1/radishTip.zip").arg(silent.serverPort()));
        screen = w.push(new BTMachineLuoboDunViewController);
        QVERIFY(screen->HUD() && screen->HUD()->isVisible());
        QVERIFY(BTMachineDownloadManager::shared()->isInDownloadQueue(BTMachineDownData::RadishPack));
        QPointer<BTMachineLuoboDunViewController> leaving = screen;

        WindowInput::tap(screen->backButton());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        QVERIFY(!leaving);
        QCOMPARE(w.navigation->viewControllers().size(), 1);
        QVERIFY(!BTMachineDownloadManager::shared()->isInDownloadQueue(BTMachineDownData::RadishPack));
    }

    void withoutAListNothingWaitsForever()
    {
        w.setUp({}, false);
        QFile::remove(QDir(StoryScreenWorld::machineFolder()).filePath(BTMachineDownloadManager::kListFile));
        // A content host that answers nothing: the list cannot come either.
        useContentHost(QStringLiteral("127.0.0.1:9"));
        screen = w.push(new BTMachineLuoboDunViewController);
        // Compared directly after the push without waiting: with no list the failure is told at
        // once and the busy view is already gone.
        QCOMPARE(StoryScreenWorld::toasts(), QStringList{"下载失败"});
        QVERIFY(!StoryScreenWorld::busy(screen));
    }
};

// Both classes are defined in this source file with Q_OBJECT, so moc's output for them is included
// at the end, after their definitions.
QZ_TEST_REGISTER(TestRadishSquatScreen)
QZ_TEST_REGISTER(TestRadishSquatDownload)
#include "tst_radishsquatscreen.moc"
