// The row player manager: what each row is told as taps play, pause, resume and switch stories,
// with players on virtual time playing from complete cache files (and from the simulator's drip
// for an underrun).

#include "QZTest.h"

#include "BTGVMatchPlayer.h"
#include "BTGVMatchPlayerManager.h"
#include "BTMatchAudioCacheFile.h"
#include "DevServerCertificates.h"
#include "DevServerStoryContent.h"
#include "QZTestWorld.h"
#include "QZ_DeploymentConfig.h"
#include "SimulatorDeployment.h"
#include "StreamPlayerDoubles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
// Keeps each delegate call as a "word index" line in the order it came, so a test can compare a
// whole sequence at once. The tests clear `told` before a tap when they want only what that tap
// causes.
class RecordingRows : public MatchPlayerManagerDelegate {
public:
    QStringList told;
    void playerWaitingWithIndex(qint64 index) override { told << QStringLiteral("waiting %1").arg(index); }
    void playerPlayingWithIndex(qint64 index) override { told << QStringLiteral("playing %1").arg(index); }
    void playerStoppedWithIndex(qint64 index) override { told << QStringLiteral("stopped %1").arg(index); }
    // What was told, with repeats of the same line dropped.
    QStringList changes() const
    {
        // Only neighbouring repeats are dropped: waiting 0, playing 0, playing 0 becomes waiting
        // 0, playing 0, while a line that comes back after a different one stays. Tests use this
        // where the number of repeats does not matter but the order does.
        QStringList out;
        for (const QString &line : told)
            if (out.isEmpty() || out.last() != line)
                out << line;
        return out;
    }
};

// Joins a manager, its recorded rows and a factory whose players run on stepped time. `audio` is
// declared first, so it is destroyed last and outlives the manager, whose players hold a pointer
// to it.
struct ManagerWorld {
    VirtualStreamAudio audio;
    BTGVMatchPlayerManager manager;
    RecordingRows rows;
    // Not owned: the driver belongs to the player it was moved into, so this pointer is good only
    // while that player lives. A test that plays up to the end must check `player()` before
    // advancing.
    SteppingPlayerDriver *driver = nullptr; // the newest player's
    int made = 0;
    // Each player the factory made. A QPointer turns null when its object is deleted, which lets
    // the destructor see which ones are left.
    QList<QPointer<BTGVMatchPlayer>> players;

    ManagerWorld()
    {
        manager.setPlayerDelegate(&rows);
        manager.setPlayerFactory([this] {
            auto stepping = std::make_unique<SteppingPlayerDriver>(audio);
            // The raw pointer must be taken before the move below, which leaves `stepping` empty.
            driver = stepping.get();
            ++made;
            players.append(new BTGVMatchPlayer(nullptr, std::move(stepping), &audio));
            return players.last().data();
        });
    }
    // Players let go of wait for the event loop to delete them: before the sound they play on goes.
    ~ManagerWorld()
    {
        // This body runs before the members are destroyed, so `audio` still exists here. The
        // manager's current player is skipped and left to the manager.
        for (const QPointer<BTGVMatchPlayer> &player : players)
            if (player && player != manager.matchPlayer())
                delete player.data();
    }
    // A story whose whole file is cached: it plays with no network.
    static void cache(qint64 id)
    {
        QDir().mkpath(BTMatchAudioCacheFile::cacheFolder());
        QFile file(BTMatchAudioCacheFile::cacheFolder() + QStringLiteral("/matchAudio_%1_complete.mp3").arg(id));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(DevServerStoryContent::longStory());
    }
    void tap(quint64 row, const QString &url = QStringLiteral("https://127.0.0.1:9/a.mp3"))
    {
        // The story id is the row plus 100: rows 0 and 1 give 100 and 101, the two files `init`
        // caches, while row 5 gives 105, which has no cache file and has to be fetched from its
        // address.
        manager.setAudioData({url, qint64(row) + 100, BTNetAudioData::MatchAudio});
        manager.checkPlayWithIndex(row);
    }
    // Each poll plays msecsPerPoll of sound on virtual time while the network runs on the real clock.
    bool advanceUntil(const std::function<bool()> &condition, int msecsPerPoll = 20)
    {
        // Sound advances before the condition is checked, so each call plays at least one step
        // even if the condition already holds. Between polls qWaitFor runs the event loop; on a
        // timeout the result is false, which callers must verify.
        return QTest::qWaitFor([&] {
            driver->advance(msecsPerPoll);
            return condition();
        }, QZTest::kEventMsecs);
    }
    BTGVMatchPlayer *player() const { return manager.matchPlayer(); }
};
} // namespace

class TestBTGVMatchPlayerManager : public QObject {
    Q_OBJECT
    std::unique_ptr<ManagerWorld> w;

private slots:
    void init()
    {
        QZTestWorld::reset();
        w = std::make_unique<ManagerWorld>();
        for (qint64 id : {100, 101})
            ManagerWorld::cache(id);
    }
    // Destroys the world after each test, so no manager or player is alive when the next `init`
    // resets the shared state.
    void cleanup() { w.reset(); }

    void aNewManagerHasNoRow()
    {
        // -1 stands for no row, since 0 is a valid one.
        QCOMPARE(w->manager.playerIndex(), -1);
        QCOMPARE(w->manager.playerState(), int(BTGVMatchPlayerManager::Stopped));
        QVERIFY(!w->manager.hasStopAudio());
        QVERIFY(!w->manager.matchPlayer());
    }

    void tapsPlayPauseAndResumeTheSameRow()
    {
        w->tap(0);
        // Compared before any time is advanced: the tap itself must tell the row that it waits,
        // without help from the event loop.
        QCOMPARE(w->rows.told, QStringList{"waiting 0"});
        QVERIFY(w->advanceUntil([&] { return w->player()->isPlaying(); }));
        QCOMPARE(w->rows.changes(), QStringList({"waiting 0", "playing 0"}));
        BTGVMatchPlayer *player = w->player();

        w->rows.told.clear();
        w->tap(0);
        QCOMPARE(w->rows.told, QStringList{"stopped 0"});
        QVERIFY(player->isPaused());
        // Rows know three states, so a paused player counts as Stopped for the manager, although
        // the player is still there and can resume.
        QCOMPARE(w->manager.playerState(), int(BTGVMatchPlayerManager::Stopped));

        w->rows.told.clear();
        w->tap(0);
        QVERIFY(w->advanceUntil([&] { return w->player()->isPlaying(); }));
        // Resuming goes straight to playing: a "waiting 0" in between would show up here, because
        // `told` was cleared before the tap.
        QCOMPARE(w->rows.changes(), QStringList{"playing 0"});
        // The same row never makes or stops a player.
        QCOMPARE(w->player(), player);
        QCOMPARE(w->made, 1);
    }

    void aSecondTapWhileLoadingShowsStoppedThenPlaying()
    {
        w->tap(0);
        w->tap(0);
        // Both taps land before any sound is advanced, so the second meets a player that is still
        // loading. It shows the row as stopped, but loading goes on and the same player later
        // plays.
        QCOMPARE(w->rows.told, QStringList({"waiting 0", "stopped 0"}));
        QVERIFY(w->advanceUntil([&] { return w->player()->isPlaying(); }));
        QCOMPARE(w->rows.changes().last(), "playing 0");
        QCOMPARE(w->made, 1);
    }

    void anotherRowStopsTheFirstBeforeTheSecondWaits_data()
    {
        QTest::addColumn<bool>("firstPlays");
        QTest::newRow("switch while the first plays") << true;
        QTest::newRow("switch while the first still loads") << false;
    }
    void anotherRowStopsTheFirstBeforeTheSecondWaits()
    {
        QFETCH(bool, firstPlays);
        w->tap(0);
        if (firstPlays)
            QVERIFY(w->advanceUntil([&] { return w->player()->isPlaying(); }));
        // A QPointer and not a plain pointer, because the last line of this test waits for it to
        // turn null when the first player is deleted.
        QPointer<BTGVMatchPlayer> first = w->player();
        w->rows.told.clear();
        w->tap(1);
        // Checked right after the tap, so both calls come from within it: the old row is released
        // before the new one is marked as waiting, and at no point do two rows look active.
        QCOMPARE(w->rows.told, QStringList({"stopped 0", "waiting 1"}));
        QCOMPARE(w->manager.playerIndex(), 1);
        QVERIFY(w->player() != first);
        QVERIFY(w->advanceUntil([&] { return w->player()->isPlaying(); }));
        QCOMPARE(w->rows.changes(), QStringList({"stopped 0", "waiting 1", "playing 1"}));
        QTRY_VERIFY(!first); // let go once stopped
    }

    void theEndOfAStoryStopsTheRowAndLetsThePlayerGo()
    {
        w->tap(0);
        QVERIFY(w->advanceUntil([&] { return w->player() && w->player()->isPlaying(); }));
        // Steps of 500 ms reach the end in few polls. The player is checked first because the
        // manager lets it go at the end, and the driver goes with it.
        QVERIFY(QTest::qWaitFor([&] {
            if (w->player())
                w->driver->advance(500);
            return !w->player();
        }, QZTest::kEventMsecs));
        QCOMPARE(w->rows.changes(), QStringList({"waiting 0", "playing 0", "stopped 0"}));
        QCOMPARE(w->manager.playerState(), int(BTGVMatchPlayerManager::Stopped));
        // Played again from its cache file by a new player.
        w->tap(0);
        // The count moves from 1 to 2: a tap after the end makes a new player, unlike a tap on a
        // paused row, which keeps the old one.
        QCOMPARE(w->made, 2);
        QCOMPARE(w->rows.told.last(), "waiting 0");
    }

    void anUnderrunChangesNoRow()
    {
        DevServerStoryContent content;
        QTemporaryDir dir;
        QVERIFY(content.start());
        // Loads a deployment written into the temporary folder, which must stay until the test
        // ends; `dir` lives as long as the function.
        QVERIFY(QZ_DeploymentConfig::shared().loadFile(SimulatorDeployment::write(
            dir.path(), DevServerCertificates::shared(), QStringLiteral("127.0.0.1:9"), {})));
        content.executeAudio({"drip"});
        // Id 105 is not cached, so the bytes come over the network from the port the local content
        // server listens on.
        w->tap(5, QStringLiteral("https://127.0.0.1:%1%2audio/5-high.mp3").arg(content.port()).arg(DevServerStoryContent::kGuideFolder));
        // Playback outruns the drip by far even when a loaded machine polls slowly, so the
        // underrun comes before the download ends.
        QVERIFY(w->advanceUntil([&] { return !w->player() || w->player()->isPaused(); }, 400));
        // The wait above also ends when the player is gone. This tells that case apart from a real
        // pause, before the next line uses the player.
        QVERIFY2(w->player(), "the story ended before its download ran dry");
        QCOMPARE(w->player()->pauseReason(), int(NetSoundPlayer::PausedForData));
        QCOMPARE(w->rows.changes(), QStringList({"waiting 5", "playing 5"}));
        // Virtual time stands still in this wait and nobody taps, so the player must resume by
        // itself once enough of the drip has arrived.
        QVERIFY(QTest::qWaitFor([&] { return w->player()->isPlaying(); }, QZTest::kEventMsecs));
        // The list equals the one taken during the pause: a "waiting 5" or "stopped 5" caused by
        // the underrun or the resume would appear in it.
        QCOMPARE(w->rows.changes(), QStringList({"waiting 5", "playing 5"}));
        QCOMPARE(w->manager.playerState(), int(BTGVMatchPlayerManager::Playing));
    }

    void dealWithStopWithoutAPlayerTellsNobody()
    {
        w->manager.dealWithStop();
        QVERIFY(w->rows.told.isEmpty());
    }
};

QZ_TEST_REGISTER(TestBTGVMatchPlayerManager)
#include "tst_btgvmatchplayermanager.moc"
