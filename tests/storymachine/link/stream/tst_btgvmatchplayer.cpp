// The net audio player against the simulator's story audio host: its cache files (complete ones
// play with no request, partial ones continue with a range), answers that are not the requested
// rest never spoil a file, a cut download is retried on virtual time, a failing host is asked
// less and less often and then left alone, a story over the bound is refused without a file, hot
// audio is cached per network kind, and an underrun ends when enough bytes lie ahead.

#include "QZTest.h"

#include "AudioStoryDownload.h"
#include "BTGVMatchPlayer.h"
#include "BTMatchAudioCacheFile.h"
#include "BTMatchAudioCacheName.h"
#include "DevServerCertificates.h"
#include "DevServerStoryContent.h"
#include "QZTestWorld.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_NotificationCenter.h"
#include "QZ_Timing.h"
#include "QZ_WebImageCache.h"
#include "SimulatorDeployment.h"
#include "StreamPlayerDoubles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace {
using Kind = QZ_Reachability::NetworkKind;

// Gives an empty array both for a missing file and for an empty one, so a comparison with a
// story's bytes also fails when the file is absent; tests that need a file to be gone ask
// QFile::exists instead.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The folder is made first because QFile::open creates a file but not its directories. The file is
// closed on return, so a player created afterwards finds the bytes on disk.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString cachePath(const QString &name)
{
    return BTMatchAudioCacheFile::cacheFolder() + QLatin1Char('/') + name;
}

// The content host on 127.0.0.1 with its CA trusted, and a player on virtual time.
struct AudioWorld {
    QTemporaryDir dir;
    DevServerStoryContent content;
    VirtualStreamAudio audio;
    // Owned by the player, which took it over in newPlayer(); the pointer is good only until the
    // next newPlayer() or the end of this world.
    SteppingPlayerDriver *driver = nullptr;
    // Declared after the content host and the audio doubles, so it is destroyed before them: the
    // player and its driver both hold references into the audio member.
    std::unique_ptr<BTGVMatchPlayer> player;
    QList<QVariantMap> invalidated;
    QObject observer;

    // Gives false as soon as a step fails, which makes init() fail the test. The observer is
    // registered before a player exists, so a notification sent while an address is being set is
    // recorded too. The handler keeps the address of this world, which must therefore not move;
    // the test class holds it by pointer.
    bool setUp()
    {
        if (!content.start())
            return false;
        QZ_NotificationCenter::defaultCenter()->addObserver(
            &observer, BTGVMatchPlayer::kAudioUrlInvalidate,
            [this](const QZ_Notification &n) { invalidated.append(n.userInfo); });
        const QString deployment = SimulatorDeployment::write(dir.path(), DevServerCertificates::shared(),
                                                              QStringLiteral("127.0.0.1:9"), {});
        return !deployment.isEmpty() && QZ_DeploymentConfig::shared().loadFile(deployment);
    }
    QString url(const QString &file) const
    {
        return QStringLiteral("https://127.0.0.1:%1%2audio/%3").arg(content.port()).arg(DevServerStoryContent::kGuideFolder, file);
    }
    // Replaces the player by a new one on the same audio doubles. The codec sessions and the
    // virtual clock carry over from player to player, so sessions.first() belongs to the first
    // codec made in the test, not to the latest player.
    BTGVMatchPlayer &newPlayer()
    {
        // The old player goes before its successor is built, so two players do not work on the
        // same cache file at once; its driver goes with it.
        player.reset();
        auto stepping = std::make_unique<SteppingPlayerDriver>(audio);
        // Taken before the move below, which leaves the local pointer empty.
        driver = stepping.get();
        player = std::make_unique<BTGVMatchPlayer>(nullptr, std::move(stepping), &audio);
        return *player;
    }
    // Starts a story in a new player. The cache name comes from the id and type, not from the
    // address: "7-high.mp3" with the default id 7 is kept as matchAudio_7.mp3. Cache files, faults
    // and the network kind have to be set before this call, because it looks for the cache and
    // starts the download.
    BTGVMatchPlayer &play(const QString &file, qint64 id = 7, int type = BTNetAudioData::MatchAudio)
    {
        BTGVMatchPlayer &p = newPlayer();
        p.setAudioWith({url(file), id, type});
        return p;
    }
    // Waits for the download to be whole, letting 2 s of virtual time pass for each retry.
    bool loadFully(int retries)
    {
        // Makes retries + 1 waits of up to 1.5 s of real time, with one step of virtual time
        // between two waits. For retries = 2 that is three waits and two steps, 4 s of virtual
        // time in all; for 0 the clock stands still, so the first request has to bring the whole
        // rest.
        for (int i = 0; i <= retries; ++i) {
            if (QTest::qWaitFor([&] { return player->isFinishLoading(); }, 1500))
                return true;
            // No step follows the last wait, so a failed load leaves the clock where the last try
            // was judged.
            if (i < retries)
                QZ_Timing::advance(BTGVMatchPlayer::kRetryMsecs);
        }
        return false;
    }
};
} // namespace

// Every test runs in a world of its own, made by init() and dropped by cleanup(). The usual order
// is to put cache files in place and choose the host's fault, then to call play(), then to wait in
// real time for the network and step virtual time for retries and playback.
class TestBTGVMatchPlayer : public QObject {
    Q_OBJECT
    std::unique_ptr<AudioWorld> w;

private slots:
    // The shared state is reset before the world is built, since setUp() loads a deployment and
    // registers an observer in shared objects.
    void init()
    {
        QZTestWorld::reset();
        w = std::make_unique<AudioWorld>();
        QVERIFY(w->setUp());
    }
    void cleanup() { w.reset(); }

    void cacheNames_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<Kind>("network");
        QTest::addColumn<QString>("name");
        QTest::newRow("match audio on any network") << 0 << Kind::Cellular << QStringLiteral("matchAudio_42.mp3");
        QTest::newRow("match audio without network") << 0 << Kind::None << QStringLiteral("matchAudio_42.mp3");
        QTest::newRow("hot audio on WiFi") << 1 << Kind::WiFi << QStringLiteral("hotAudio_42.mp3");
        QTest::newRow("hot audio on a wired link as on WiFi") << 1 << Kind::Other << QStringLiteral("hotAudio_42.mp3");
        QTest::newRow("hot audio on cellular: the low copy") << 1 << Kind::Cellular << QStringLiteral("hotAudio_low_42.mp3");
        QTest::newRow("hot audio without network: no file") << 1 << Kind::None << QString();
        QTest::newRow("another type: no file") << 2 << Kind::WiFi << QString();
    }
    void cacheNames()
    {
        QFETCH(int, type);
        QFETCH(Kind, network);
        QFETCH(QString, name);
        QCOMPARE(BTMatchAudioCacheFile::cacheFileName({QStringLiteral("https://x/a.mp3"), 42, type}, network), name);
        // An empty name means the audio is not kept, so there is no complete name to check.
        // Otherwise the mark goes before the extension: matchAudio_42.mp3 becomes
        // matchAudio_42_complete.mp3.
        if (!name.isEmpty())
            QCOMPARE(BTMatchAudioCacheFile::completeFileName(name), QString(name).replace(".mp3", "_complete.mp3"));
    }

    // The id is the last path segment without its extension and query, and is empty when there is
    // no extension. The suffix is put after that id, so "9.mp3" with "_c" gives "9_c", while
    // "story" has no id and leaves the suffix alone.
    void theUnusedNameHelper()
    {
        QCOMPARE(BTMatchAudioCacheName::getIdFromURL(QUrl("https://h/a/10102-high.mp3?x=1")), QStringLiteral("10102-high"));
        QCOMPARE(BTMatchAudioCacheName::getIdFromURL(QUrl("https://h/a/story")), QString());
        QCOMPARE(BTMatchAudioCacheName::stringByURLSuffix(QUrl("https://h/a/story"), ".tmp"), QStringLiteral(".tmp"));
        QCOMPARE(BTMatchAudioCacheName::stringByURLSuffix(QUrl("https://h/9.mp3"), "_c"), QStringLiteral("9_c"));
    }

    void aCompleteCachePlaysWithoutTheNetwork()
    {
        const QByteArray story = DevServerStoryContent::longStory();
        QVERIFY(writeFile(cachePath("matchAudio_7_complete.mp3"), story));
        BTGVMatchPlayer &player = w->play("7-high.mp3");
        QVERIFY(player.isMatchAudioCacheComplete());
        QVERIFY(player.isFinishLoading());
        QCOMPARE(player.tempAudioData(), story);
        QCOMPARE(player.fileLength(), story.size());
        QCOMPARE(player.state(), int(NetSoundPlayer::Starting));
        QVERIFY(w->driver->advanceUntil([&] { return player.isPlaying(); }));
        // Lets the event loop run, so that a request sent by mistake would have time to reach the
        // host before the list is found empty.
        QTest::qWait(50);
        QVERIFY(w->content.audioRanges().isEmpty());
    }

    void aPartialFileContinuesWithARange()
    {
        const QByteArray story = DevServerStoryContent::longStory();
        // The bytes held are numbered 0 to 49999, so the range has to start at 50000, the first
        // byte missing.
        const qint64 held = 50000;
        QVERIFY(writeFile(cachePath("matchAudio_7.mp3"), story.left(held)));
        BTGVMatchPlayer &player = w->play("7-high.mp3");
        QCOMPARE(player.tempAudioData().size(), held);
        QVERIFY(w->loadFully(0));
        QCOMPARE(w->content.audioRanges(), QList<QByteArray>{"bytes=50000-"});
        QCOMPARE(player.fileLength(), story.size()); // the bytes held + "Content-Length"
        // The answer to a range announces only the rest, so this header is smaller than
        // fileLength() by the 50000 bytes already held.
        QCOMPARE(player.httpHeaders().value("Content-Length").toLongLong(), story.size() - held);
        QCOMPARE(readFile(cachePath("matchAudio_7_complete.mp3")), story);
        // Completing replaces the partial file; if both stayed, the story would be on disk twice.
        QVERIFY(!QFile::exists(cachePath("matchAudio_7.mp3")));
        QVERIFY(w->invalidated.isEmpty());
        // Up to 60 s of virtual time, twice the default limit, costs no such wait in real time.
        // The check after it looks for the first frame's FF F3 instead of counting from byte 0, so
        // bytes ahead of that frame are left out as well.
        QVERIFY(w->driver->advanceUntil([&] { return player.isStopped(); }, 60000));
        // The codec gets every frame after the encoder's Info frame (208 bytes, no samples).
        QCOMPARE(*w->audio.sessions.first(), story.mid(story.indexOf("\xff\xf3") + 208));
    }

    // Whatever the server answers to a range, the file holds the story's own first bytes.
    void answersOtherThanTheRestNeverSpoilTheFile_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("completes");
        QTest::newRow("ranges ignored: the whole story again") << QStringLiteral("ignore-range") << true;
        QTest::newRow("416 refused range") << QStringLiteral("416") << false;
        QTest::newRow("404") << QStringLiteral("404") << false;
    }
    void answersOtherThanTheRestNeverSpoilTheFile()
    {
        QFETCH(QString, fault);
        QFETCH(bool, completes);
        const QByteArray story = DevServerStoryContent::longStory();
        QVERIFY(writeFile(cachePath("matchAudio_7.mp3"), story.left(30000)));
        // The fault has to be in place before play(), which sends the first request.
        QCOMPARE(w->content.executeAudio({fault}), QStringList{"ok"});
        BTGVMatchPlayer &player = w->play("7-high.mp3");
        // For the failing rows the first request goes out at 0 s and the second at 2 s. The next
        // wait is 4 s, of which loadFully(2) lets only 2 s pass, so exactly two requests are seen
        // below.
        QCOMPARE(w->loadFully(2), completes);
        if (completes) {
            // An answer carrying the whole story must replace the 30000 bytes held. Appending it
            // would make the file and fileLength() 30000 bytes too long.
            QCOMPARE(readFile(cachePath("matchAudio_7_complete.mp3")), story);
            QCOMPARE(player.fileLength(), story.size());
        } else {
            // Tried again from the same bytes after 2 s (the next try waits 4 s), the file untouched.
            QCOMPARE(w->content.audioRanges(), QList<QByteArray>(2, "bytes=30000-"));
            QCOMPARE(player.tempAudioData(), story.left(30000));
            // Stopped before the file is read, so the check also covers anything that stopping
            // writes.
            player.stop();
            QCOMPARE(readFile(cachePath("matchAudio_7.mp3")), story.left(30000));
            QVERIFY(!QFile::exists(cachePath("matchAudio_7_complete.mp3")));
        }
        QVERIFY(w->invalidated.isEmpty());
    }

    // A partial file that is in fact whole: the refused range says so, and the file is complete.
    void aRangeAtTheEndCompletesTheFile()
    {
        const QByteArray story = DevServerStoryContent::shortStory();
        QVERIFY(writeFile(cachePath("matchAudio_7.mp3"), story));
        BTGVMatchPlayer &player = w->play("7.mp3");
        QVERIFY(w->loadFully(0));
        // For a story of N bytes the request starts at N, one past the last byte N - 1, so nothing
        // is left to send. A refusal alone does not complete a file: in the 416 case above, the
        // 30000 bytes held stay partial.
        QCOMPARE(w->content.audioRanges(), QList<QByteArray>{"bytes=" + QByteArray::number(story.size()) + "-"});
        QCOMPARE(readFile(cachePath("matchAudio_7_complete.mp3")), story);
        QVERIFY(w->driver->advanceUntil([&] { return player.isStopped(); }, 20000));
        QCOMPARE(player.stopReason(), int(NetSoundPlayer::StoppingEndOfFile));
    }

    void withoutContentLengthTheStoryPlaysAndIsKept()
    {
        const QByteArray story = DevServerStoryContent::longStory();
        QCOMPARE(w->content.executeAudio({"no-length"}), QStringList{"ok"});
        BTGVMatchPlayer &player = w->play("7-high.mp3");
        QVERIFY(w->loadFully(0));
        // With no length announced, the size is known only once the answer has ended, and is then
        // the number of bytes received.
        QCOMPARE(player.fileLength(), story.size());
        QVERIFY(w->invalidated.isEmpty());
        QCOMPARE(readFile(cachePath("matchAudio_7_complete.mp3")), story);
        QVERIFY(w->driver->advanceUntil([&] { return player.isStopped(); }, 60000));
        QCOMPARE(player.stopReason(), int(NetSoundPlayer::StoppingEndOfFile));
    }

    void aCutDownloadIsRetriedAndCompletes()
    {
        const QByteArray story = DevServerStoryContent::longStory();
        QCOMPARE(w->content.executeAudio({"cut"}), QStringList{"ok"});
        BTGVMatchPlayer &player = w->play("7-high.mp3");
        QVERIFY(w->loadFully(2));
        // Integer division, as for a story of 101 bytes: the first answer brings bytes 0 to 49 and
        // the retry starts at 50. The empty entry in the list below is the first request, which
        // named no range.
        const QByteArray half = QByteArray::number(story.size() / 2);
        QCOMPARE(w->content.audioRanges(), QList<QByteArray>({"", "bytes=" + half + "-"}));
        QCOMPARE(player.tempAudioData(), story);
        QCOMPARE(readFile(cachePath("matchAudio_7_complete.mp3")), story);
        QVERIFY(!QFile::exists(cachePath("matchAudio_7.mp3")));
    }

    // A host answering 500 to everything: each wait doubles, and after five tries in a row the
    // player gives up with an error and keeps its bytes; ten minutes later it has not asked again.
    void aFailingHostIsAskedLessOftenThenLeftAlone()
    {
        const QByteArray story = DevServerStoryContent::longStory();
        QVERIFY(writeFile(cachePath("matchAudio_7.mp3"), story.left(30000)));
        QCOMPARE(w->content.executeAudio({"500"}), QStringList{"ok"});
        BTGVMatchPlayer &player = w->play("7-high.mp3");
        QList<qint64> waits;
        // One first request plus kMaxRetries more. Each round waits for a request to fail and then
        // measures the virtual time until the next one begins.
        for (int request = 1; request <= 1 + BTGVMatchPlayer::kMaxRetries; ++request) {
            // Both conditions are needed: the host can have counted a request while the player is
            // still waiting for the answer, and time advanced then would not belong to the wait
            // before the retry.
            QVERIFY(QTest::qWaitFor([&] { return w->content.audioRanges().size() == request && !player.isDownloading(); },
                                       QZTest::kEventMsecs));
            // After the last request no retry follows, so there is no wait to measure.
            if (request > BTGVMatchPlayer::kMaxRetries)
                break;
            qint64 waited = 0;
            // Steps of 500 ms divide the expected waits evenly, so the sums come out exact: 2000
            // is four steps. If no retry comes, the loop ends at ten minutes and the recorded
            // 600000 fails the comparison.
            while (!player.isDownloading() && waited < 10 * 60 * 1000) {
                QZ_Timing::advance(500);
                waited += 500;
            }
            waits << waited;
        }
        QCOMPARE(waits, QList<qint64>({2000, 4000, 8000, 16000, 32000}));
        QVERIFY(QTest::qWaitFor([&] { return player.errorCode() == 1; }, QZTest::kEventMsecs));
        QZ_Timing::advance(10 * 60 * 1000);
        QVERIFY(!player.isDownloading());
        // Six requests are the first one and five retries. All start at byte 30000, since an error
        // answer adds nothing to the bytes held.
        QCOMPARE(w->content.audioRanges(), QList<QByteArray>(6, "bytes=30000-"));
        QCOMPARE(readFile(cachePath("matchAudio_7.mp3")), story.left(30000));
        QVERIFY(w->invalidated.isEmpty());
    }

    // A host that answers each request with a few bytes and ends it: those tries count as failed,
    // so the player gives up with the error after five in a row, keeping what came.
    void aHostSendingAFewBytesPerRequestEndsInTheError()
    {
        QCOMPARE(w->content.executeAudio({"trickle"}), QStringList{"ok"});
        BTGVMatchPlayer &player = w->play("7-high.mp3");
        // Far more requests than the player may make: the old player went on for ever.
        constexpr int kEnough = 3 * BTGVMatchPlayer::kMaxTries;
        while (w->content.audioRanges().size() < kEnough) {
            QVERIFY(QTest::qWaitFor([&] { return !player.isDownloading(); }, QZTest::kEventMsecs));
            if (player.errorCode() != 0)
                break;
            // Virtual time up to the retry, no further: a download's own time-out runs on it too.
            const qsizetype asked = w->content.audioRanges().size();
            // The number of requests was noted before time moves, so a retry reaching the host
            // during these steps still counts as new.
            for (qint64 waited = 0; !player.isDownloading() && waited < 10 * 60 * 1000; waited += 500)
                QZ_Timing::advance(500);
            QVERIFY(player.isDownloading());
            // The next round must not begin before the host has counted this request, as the loop
            // condition and the checks at the end rely on that count.
            QVERIFY(QTest::qWaitFor([&] { return w->content.audioRanges().size() > asked; }, QZTest::kEventMsecs));
        }
        QCOMPARE(player.errorCode(), 1);
        QCOMPARE(w->content.audioRanges().size(), 1 + BTGVMatchPlayer::kMaxRetries);
        // One portion for each request, the first included: with five retries, six times
        // kTrickleBytes. Comparing with the story's own beginning also shows that the portions
        // join without a gap or an overlap.
        const qsizetype held = BTGVMatchPlayer::kMaxRetries + 1;
        QCOMPARE(player.tempAudioData(), DevServerStoryContent::longStory().left(held * DevServerStoryContent::kTrickleBytes));
        QZ_Timing::advance(10 * 60 * 1000);
        QVERIFY(!player.isDownloading());
    }

    // A 1 GiB story, its length announced or not: the download ends at the bound, no byte of it
    // stays on disk, and it is not asked for again.
    void aStoryOverTheBoundIsRefused_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<qint64>("heldBefore");
        QTest::newRow("length announced") << QStringLiteral("huge") << qint64(0);
        QTest::newRow("length announced, a partial file held") << QStringLiteral("huge") << qint64(30000);
        QTest::newRow("the end of the connection its end") << QStringLiteral("huge-unannounced") << qint64(0);
    }
    void aStoryOverTheBoundIsRefused()
    {
        QFETCH(QString, fault);
        QFETCH(qint64, heldBefore);
        if (heldBefore > 0)
            QVERIFY(writeFile(cachePath("matchAudio_7.mp3"), DevServerStoryContent::longStory().left(heldBefore)));
        QCOMPARE(w->content.executeAudio({fault}), QStringList{"ok"});
        BTGVMatchPlayer &player = w->play("7-high.mp3");
        // Code 5 marks a story over the bound, apart from code 1, which follows repeated failures.
        QVERIFY(QTest::qWaitFor([&] { return player.errorCode() == 5; }, QZTest::kEventMsecs));
        // Only the upper limit is checked, because without an announced length the player has to
        // take in bytes before it can tell that the story is too long.
        QVERIFY(player.tempAudioData().size() <= AudioStoryDownload::kMaxStoryBytes);
        QVERIFY(!player.isFinishLoading());
        QZ_Timing::advance(10 * 60 * 1000);
        QVERIFY(!player.isDownloading());
        QCOMPARE(w->content.audioRanges().size(), 1);
        // The folder has to be empty even in the row that began with 30000 bytes on disk: the
        // partial file held before goes too.
        QCOMPARE(QDir(BTMatchAudioCacheFile::cacheFolder()).entryList(QDir::Files), QStringList());
    }

    // Files over the bound, left by an earlier version, are dropped unread and the story comes anew.
    void aCacheFileOverTheBoundIsDropped_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("complete") << QStringLiteral("matchAudio_7_complete.mp3");
        QTest::newRow("partial") << QStringLiteral("matchAudio_7.mp3");
    }
    void aCacheFileOverTheBoundIsDropped()
    {
        QFETCH(QString, name);
        const QByteArray story = DevServerStoryContent::longStory();
        {
            // The inner block closes the file before the player looks for it. Resizing gives it a
            // length one byte over the bound without writing any content.
            QDir().mkpath(BTMatchAudioCacheFile::cacheFolder());
            QFile oversized(cachePath(name));
            QVERIFY(oversized.open(QIODevice::WriteOnly));
            QVERIFY(oversized.resize(AudioStoryDownload::kMaxStoryBytes + 1));
        }
        BTGVMatchPlayer &player = w->play("7-high.mp3");
        // Checked before the event loop runs again, so no byte from the network can have arrived
        // yet and an empty buffer means that the file was not taken in.
        QVERIFY(player.tempAudioData().isEmpty());
        QVERIFY(w->loadFully(0));
        QCOMPARE(w->content.audioRanges(), QList<QByteArray>{""});
        QCOMPARE(readFile(cachePath("matchAudio_7_complete.mp3")), story);
        QVERIFY(!QFile::exists(cachePath("matchAudio_7.mp3")));
    }

    void aStoppedDownloadKeepsItsBytesForTheNextPlay()
    {
        const QByteArray story = DevServerStoryContent::longStory();
        QCOMPARE(w->content.executeAudio({"drip"}), QStringList{"ok"});
        BTGVMatchPlayer &player = w->play("7-high.mp3");
        // The slow host leaves time to stop in the middle. More than three portions may have come
        // by then, so the rest of the test uses the size actually kept.
        QVERIFY(QTest::qWaitFor([&] { return player.tempAudioData().size() >= 3 * DevServerStoryContent::kDripBytes; }));
        player.stop();
        const QByteArray kept = readFile(cachePath("matchAudio_7.mp3"));
        QVERIFY(kept.size() >= 3 * DevServerStoryContent::kDripBytes);
        QCOMPARE(kept, story.left(kept.size()));

        QCOMPARE(w->content.executeAudio({"normal"}), QStringList{"ok"});
        // This is a new player, so the file is the only way the earlier bytes can reach it.
        w->play("7-high.mp3");
        QVERIFY(w->loadFully(0));
        // The last entry is looked at because the list still holds the request of the stopped
        // download.
        QCOMPARE(w->content.audioRanges().last(), "bytes=" + QByteArray::number(kept.size()) + "-");
        QCOMPARE(readFile(cachePath("matchAudio_7_complete.mp3")), story);
    }

    void hotAudioIsCachedApartPerNetwork()
    {
        const QByteArray story = DevServerStoryContent::shortStory();
        // The kind is forced before play(), because it decides the file name at the moment the
        // audio is set.
        QZ_Reachability::shared()->setForcedNetworkKind(Kind::WiFi);
        w->play("9.mp3", 9, BTNetAudioData::HotAudio);
        QVERIFY(w->loadFully(0));
        QZ_Reachability::shared()->setForcedNetworkKind(Kind::Cellular);
        BTGVMatchPlayer &low = w->play("9.mp3", 9, BTNetAudioData::HotAudio);
        QCOMPARE(low.savingPath(), cachePath("hotAudio_low_9.mp3"));
        QVERIFY(w->loadFully(0));
        // Two requests, both from the first byte: the copy completed on WiFi is not used for the
        // cellular one, though address and id are the same.
        QCOMPARE(w->content.audioRanges(), QList<QByteArray>({"", ""}));
        QCOMPARE(readFile(cachePath("hotAudio_9_complete.mp3")), story);
        QCOMPARE(readFile(cachePath("hotAudio_low_9_complete.mp3")), story);

        // Without a network the audio has no file: it plays and nothing is kept.
        QZ_Reachability::shared()->setForcedNetworkKind(Kind::None);
        // A new id, so that a file kept by mistake would raise the count below from two to three
        // instead of hiding behind the files of id 9.
        BTGVMatchPlayer &none = w->play("9.mp3", 10, BTNetAudioData::HotAudio);
        QVERIFY(none.savingPath().isEmpty());
        QVERIFY(w->loadFully(0));
        QCOMPARE(QDir(BTMatchAudioCacheFile::cacheFolder()).entryList(QDir::Files).size(), 2);
    }

    void theNetworkKindFollowsReachability()
    {
        auto *reachability = QZ_Reachability::shared();
        reachability->setSystemNetworkKind(Kind::Cellular);
        QCOMPARE(reachability->networkKind(), Kind::Cellular);
        reachability->setForcedReachable(false);
        QCOMPARE(reachability->networkKind(), Kind::None);
        reachability->setForcedReachable(true);
        // The system kind is still Cellular here, so the WiFi answer shows that a forced kind wins
        // over it.
        reachability->setForcedNetworkKind(Kind::WiFi);
        QCOMPARE(reachability->networkKind(), Kind::WiFi);
        reachability->setSystemNetworkKind(Kind::Other);
    }

    void aPictureBudgetTrimLeavesTheStoriesAlone()
    {
        const QByteArray story = DevServerStoryContent::longStory();
        QVERIFY(writeFile(cachePath("matchAudio_7_complete.mp3"), story));
        QVERIFY(writeFile(cachePath("matchAudio_8.mp3"), story.left(1000)));
        QImage image(64, 64, QImage::Format_RGB32);
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        for (int i = 0; i < 3; ++i) {
            // A different hue for each round gives each picture bytes of its own.
            image.fill(QColor::fromHsv(i * 100, 200, 200));
            // The buffer writes into this array. Without the clear and the seek to 0, the next
            // picture would land behind or over the remains of the one before.
            png.clear();
            buffer.seek(0);
            image.save(&buffer, "PNG");
            // The cache works on the shared folder with room for one picture and one byte more. If
            // a picture takes 200 bytes, the limit is 201 and two would need 400, so each store
            // has to remove the picture before it.
            QZ_WebImageCache tight(QZ_WebImageCache::shared().folder(), png.size() + 1);
            QVERIFY(tight.store(QStringLiteral("https://h/%1.png").arg(i), png));
        }
        QCOMPARE(QDir(QZ_WebImageCache::shared().folder()).entryList(QDir::Files).size(), 1);
        QCOMPARE(readFile(cachePath("matchAudio_7_complete.mp3")), story);
        QCOMPARE(readFile(cachePath("matchAudio_8.mp3")), story.left(1000));
    }

    // Only the player's own files are read from disk; a story without an address asks for a new one.
    void anAddressThatIsNotAWebOneIsRefused_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("a local path") << QStringLiteral("/etc/hostname");
        QTest::newRow("a file address") << QStringLiteral("file:///etc/hostname");
        QTest::newRow("none") << QString();
    }
    void anAddressThatIsNotAWebOneIsRefused()
    {
        QFETCH(QString, address);
        BTGVMatchPlayer &player = w->newPlayer();
        player.setAudioWith({address, 11, BTNetAudioData::MatchAudio});
        // Waits because the notification need not come within setAudioWith(). The comparison after
        // it also requires that it came just once, with the id of the refused audio.
        QVERIFY(QTest::qWaitFor([&] { return !w->invalidated.isEmpty(); }, QZTest::kEventMsecs));
        QCOMPARE(w->invalidated, QList<QVariantMap>({QVariantMap{{"audioID", 11}}}));
        QVERIFY(player.tempAudioData().isEmpty());
        QCOMPARE(player.state(), int(NetSoundPlayer::Idle));
        QVERIFY(w->content.audioRanges().isEmpty());
    }

    // An underrun leaves the player paused for data until 0.62 s of audio lies ahead of the feed.
    void anUnderrunResumesWhenEnoughIsAhead()
    {
        QCOMPARE(w->content.executeAudio({"drip"}), QStringList{"ok"});
        BTGVMatchPlayer &player = w->play("7-high.mp3");
        QVERIFY(QTest::qWaitFor([&] { return player.state() == NetSoundPlayer::Starting; }));
        // The feed, far quicker than the drip, catches up once the output plays: by enough a poll
        // that a loaded machine's slow polls still outrun the drip.
        QVERIFY(QTest::qWaitFor([&] {
            // Each poll plays 400 ms of virtual time, or 40 ticks of 10 ms, while the drip goes on
            // in real time.
            w->driver->advance(400);
            return player.isPaused();
        }, QZTest::kEventMsecs));
        QCOMPARE(player.pauseReason(), int(NetSoundPlayer::PausedForData));
        // The feed stands still from here on: the next wait does not step the driver, so only
        // arriving bytes can end the pause and this position stays right for the subtraction
        // below.
        const qint64 pausedAt = player.byteIndex();
        QVERIFY(QTest::qWaitFor([&] { return player.isPlaying(); }, QZTest::kEventMsecs));
        const qint64 ahead = player.tempAudioData().size() - pausedAt;
        // The rate is used as bytes per second, with a tenth of tolerance either way. At a rate of
        // 4000, 0.62 s is 2480 bytes, so more than 2232 and at most 2728 plus one drip are
        // accepted; the drip is added because bytes come in portions and the last one can
        // overshoot the mark.
        QVERIFY2(ahead > 0.62 * BTGVMatchPlayer::kDefaultBitRate * 0.9, QByteArray::number(ahead));
        QVERIFY2(ahead <= 0.62 * BTGVMatchPlayer::kDefaultBitRate * 1.1 + DevServerStoryContent::kDripBytes,
                 QByteArray::number(ahead));
    }
};

QZ_TEST_REGISTER(TestBTGVMatchPlayer)
#include "tst_btgvmatchplayer.moc"
