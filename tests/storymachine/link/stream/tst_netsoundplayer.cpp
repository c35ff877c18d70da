// The stream player's states on virtual time: a codec that decodes every frame at once, an
// output that plays on the test's clock and the player's thread stepped on the test's thread.

#include "QZTest.h"

#include "NetSoundPlayer.h"
#include "QZTestWorld.h"
#include "QZ_AudioPlayer.h"
#include "QZ_NotificationCenter.h"
#include "StreamPlayerDoubles.h"

#include <QDir>
#include <QFile>

namespace {
// Empty when the file can't be opened, which `stateTable` checks before it builds a player.
QByteArray soundFixture(const char *name)
{
    QFile file(QStringLiteral(QZ_TEST_FIXTURES "/mp3/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// What the main thread hears of one player: each state announced and each alert.
struct Announcements {
    // The observer is a member, so the registrations are tied to an object that goes away with
    // this one.
    QObject observer;
    QList<int> states;
    int alerts = 0;
    QVariantMap alert;
    std::function<void(int)> onState;

    explicit Announcements(NetSoundPlayer *player)
    {
        auto *center = QZ_NotificationCenter::defaultCenter();
        center->addObserver(&observer, NetSoundPlayer::kStateChangedNotification, [this, player](const QZ_Notification &n) {
            // The notification center is shared by the whole application, so states of other
            // players are filtered out here. Alerts are counted whoever sends them.
            if (n.object.value<QObject *>() != player)
                return;
            // Reads the state at the moment of delivery; the notification itself is used only to
            // tell whose it is.
            states << player->state();
            // Runs inside the notification, after the state was recorded, so a test can look at
            // the player at exactly that moment.
            if (onState)
                onState(player->state());
        });
        center->addObserver(&observer, NetSoundPlayer::kAlertNotification, [this](const QZ_Notification &n) {
            ++alerts;
            alert = n.userInfo;
        });
    }
};

// One player on the stepped thread, with the audio it plays.
struct SteppedPlayer {
    // Declaration order matters: `audio` comes before `player` and so outlives it, and `heard` is
    // destroyed first. `driver` points into the player and is valid only as long as it.
    VirtualStreamAudio audio;
    SteppingPlayerDriver *driver;
    std::unique_ptr<NetSoundPlayer> player;
    std::unique_ptr<Announcements> heard;
    QByteArray bytes;

    // A negative `arrived` means that the whole stream is there; otherwise the player starts with
    // that many bytes.
    explicit SteppedPlayer(const QByteArray &stream, qint64 arrived = -1, bool hasDevice = true)
        : bytes(stream)
    {
        // Set before the player is made, so the device is present or missing from its first step
        // on.
        audio.hasDevice = hasDevice;
        auto stepping = std::make_unique<SteppingPlayerDriver>(audio);
        driver = stepping.get();
        player = std::make_unique<NetSoundPlayer>(nullptr, std::move(stepping), &audio);
        heard = std::make_unique<Announcements>(player.get());
        player->setTempAudioData(arrived < 0 ? stream : stream.left(arrived));
        // Always the full size, even if fewer bytes have arrived: this is how the player can tell
        // running dry from the end.
        player->setFileLength(stream.size());
    }
    // Steps virtual time until the player is in the state; the result is false if it never gets
    // there, so callers verify it.
    bool until(int state) { return driver->advanceUntil([this, state] { return player->state() == state; }); }
    // Continues from the number of bytes the player already holds: with 12288 present it appends
    // from byte 12288 on, without a gap or repeat.
    void feedTheRest() { player->appendTempAudioData(bytes.mid(player->tempAudioData().size())); }
};
} // namespace

// Each test sets up a player, starts it and steps its thread by hand, so state changes happen at
// known points. In the numbers used here 5 is playing, 7 stopping, 8 stopped and 9 paused. A pause
// reason of 4 means waiting for data and 2 a user pause; a stop reason of 1 means the end of the
// audio, 2 a user stop and 3 an error.
class TestNetSoundPlayer : public QObject {
    Q_OBJECT
private slots:
    void init() { QZTestWorld::reset(); }

    // A run is a script of steps: "until:<state>", "run:<ms>", "start", "stop", "pause", "feed"
    // (the bytes still missing arrive), "allin" (the feeder says they all are), "is:<state>[/<pause
    // reason>]"; "nodevice" and "unknownlength" (an expected length of 0) set the run up.
    void stateTable_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<qint64>("arrived");
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QList<int>>("states");
        QTest::addColumn<int>("stopReason");
        QTest::addColumn<int>("errorCode");
        const QStringList toEnd{"until:8"};
        QTest::newRow("all bytes present: to the end") << "long.mp3" << qint64(-1) << toEnd
                                                       << QList<int>{1, 2, 4, 5, 7, 8} << 1 << 0;
        // A short file never fills the 15 buffers that start playback, so it passes through state
        // 3, where what is there gets flushed, before it goes on to 4.
        QTest::newRow("shorter than 15 buffers: flushed and played") << "short.mp3" << qint64(-1) << toEnd
                                                                     << QList<int>{1, 2, 3, 4, 5, 7, 8} << 1 << 0;
        // 12288 bytes less the 208 of the Info frame are about 1.5 s of sound at 64 kbit/s (8000
        // bytes a second). After that the player pauses with reason 4, and time alone does not
        // change this.
        QTest::newRow("throttled feed: paused for data, start resumes")
            << "long.mp3" << qint64(12288) << QStringList{"until:9", "is:9/4", "run:500", "is:9/4", "feed", "start", "until:8"}
            << QList<int>{1, 2, 4, 5, 9, 5, 7, 8} << 1 << 0;
        // A pause during an underrun changes the reason from 4 to 2, and new bytes then no longer
        // matter: only a second `pause` brings the player back to 5.
        QTest::newRow("pause while waiting for data: a user pause, not resumed")
            << "long.mp3" << qint64(12288)
            << QStringList{"until:9", "pause", "is:9/2", "feed", "run:1000", "is:9/2", "pause", "is:5", "until:8"}
            << QList<int>{1, 2, 4, 5, 9, 5, 7, 8} << 1 << 0;
        // `pause` is a toggle: the first call pauses, the second resumes without going through the
        // start states again.
        QTest::newRow("pause in 5: paused by the user, pause resumes")
            << "long.mp3" << qint64(-1) << QStringList{"until:5", "run:300", "pause", "is:9/2", "run:500", "is:9/2", "pause", "until:8"}
            << QList<int>{1, 2, 4, 5, 9, 5, 7, 8} << 1 << 0;
        QTest::newRow("start in 2, 5 and 8 does nothing")
            << "long.mp3" << qint64(-1) << QStringList{"until:2", "start", "is:2", "until:5", "start", "is:5", "until:8", "start", "run:500", "is:8"}
            << QList<int>{1, 2, 4, 5, 7, 8} << 1 << 0;
        // With no sound queued yet there is nothing to wind down, so states 1 and 2 go directly to
        // 8; from 5 the player passes through 7 first.
        QTest::newRow("stop in 1: stopped at once") << "long.mp3" << qint64(-1) << QStringList{"stop", "is:8", "run:500", "is:8"}
                                                   << QList<int>{1, 8} << 2 << 0;
        QTest::newRow("stop in 2: stopped at once") << "long.mp3" << qint64(-1) << QStringList{"until:2", "stop", "is:8", "run:500"}
                                                   << QList<int>{1, 2, 8} << 2 << 0;
        QTest::newRow("stop in 5: stopping, then stopped") << "long.mp3" << qint64(-1) << QStringList{"until:5", "stop", "is:7", "until:8"}
                                                          << QList<int>{1, 2, 4, 5, 7, 8} << 2 << 0;
        // With a length of 0 the player can't know that it holds everything, so it treats the end
        // of its bytes as an underrun (9/4). Once the feeder says that all are in, `start` plays
        // out to 8.
        QTest::newRow("unknown length: the end when the feeder says all bytes are in")
            << "long.mp3" << qint64(-1) << QStringList{"unknownlength", "until:9", "is:9/4", "run:500", "is:9/4", "allin", "start", "until:8"}
            << QList<int>{1, 2, 4, 5, 9, 5, 7, 8} << 1 << 0;
        // Here the stop reason stays 0 and only the error code tells of the failure, unlike a
        // failure during playback, which sets reason 3.
        QTest::newRow("no output device: failure 8") << "long.mp3" << qint64(-1) << QStringList{"nodevice", "until:8"}
                                                    << QList<int>{1, 2, 8} << 0 << 8;
    }
    void stateTable()
    {
        QFETCH(QString, file);
        QFETCH(qint64, arrived);
        QFETCH(QStringList, script);
        const QByteArray bytes = soundFixture(qPrintable(file));
        QVERIFY(!bytes.isEmpty());
        // "nodevice" and "unknownlength" are looked up before the run because they shape the
        // set-up. The loop below has no branch for them and passes over them.
        SteppedPlayer run(bytes, arrived, !script.contains(QStringLiteral("nodevice")));
        if (script.contains(QStringLiteral("unknownlength")))
            run.player->setFileLength(0);
        run.player->start();
        for (const QString &step : std::as_const(script)) {
            // Splits at the first colon: "is:9/4" gives the verb "is" and the value "9/4", which
            // is later split into state 9 and pause reason 4. A step without a colon has an empty
            // value.
            const QString verb = step.section(QLatin1Char(':'), 0, 0);
            const QString value = step.section(QLatin1Char(':'), 1);
            if (verb == QLatin1String("until")) {
                // The step's text is the message, so a failure names the point in the script where
                // the player got stuck.
                QVERIFY2(run.until(value.toInt()), qPrintable(step));
            } else if (verb == QLatin1String("run")) {
                run.driver->advance(value.toInt());
            } else if (verb == QLatin1String("start")) {
                run.player->start();
            } else if (verb == QLatin1String("stop")) {
                run.player->stop();
            } else if (verb == QLatin1String("pause")) {
                run.player->pause();
            } else if (verb == QLatin1String("feed")) {
                run.feedTheRest();
            } else if (verb == QLatin1String("allin")) {
                run.player->finishTempAudioData();
            } else if (verb == QLatin1String("is")) {
                QCOMPARE(run.player->state(), value.section(QLatin1Char('/'), 0, 0).toInt());
                // The reason is compared only if the step names one; a bare "is:5" checks the
                // state alone.
                if (value.contains(QLatin1Char('/')))
                    QCOMPARE(run.player->pauseReason(), value.section(QLatin1Char('/'), 1).toInt());
            }
        }
        // One more second of virtual time, so the player's thread can finish after the last state
        // and any late announcement still reaches the lists below.
        run.driver->advance(1000);
        QVERIFY(run.driver->hasEnded());
        // Compares the full list, so an additional state or a repeated one fails as much as a
        // missing one.
        QTEST(run.heard->states, "states");
        QTEST(run.player->stopReason(), "stopReason");
        QTEST(run.player->errorCode(), "errorCode");
        // A failure is announced once and a run without an error not at all.
        QCOMPARE(run.heard->alerts, run.player->errorCode() ? 1 : 0);
        QVERIFY(!NetSoundPlayer::interruptionReceiver());
    }

    // An audio played to its end went through the output whole: every frame's samples, once; the
    // encoder's Info frame before them (208 bytes) is no audio and never reaches the codec.
    void theWholeAudioIsPlayedOnce()
    {
        SteppedPlayer run(soundFixture("long.mp3"));
        run.player->start();
        QVERIFY(run.until(5));
        QVERIFY(run.until(8));
        // One session means that the output was opened once and never restarted on the way.
        QCOMPARE(run.audio.sessions.size(), 1);
        // A session can be compared directly with the file: everything after the Info frame, in
        // order, nothing lost and nothing twice.
        QCOMPARE(*run.audio.sessions.first(), run.bytes.mid(208));
        QCOMPARE(run.player->dataOffset(), qint64(208));
    }

    // A story playing when the volume changes plays on at the new level; a later session keeps it.
    void playingStoryFollowsTheVolume()
    {
        QZ_AudioPlayer::setApplicationVolume(0.5f);
        SteppedPlayer run(soundFixture("long.mp3"));
        run.player->start();
        QVERIFY(run.until(5));
        // Checked first because the lines below go through this pointer.
        QVERIFY(run.audio.lastOutput);
        QCOMPARE(run.audio.lastOutput->volume(), 0.5f);
        QZ_AudioPlayer::setApplicationVolume(0.7f);
        // Gives the player's thread some steps in which the new level can reach the output that is
        // already running.
        run.driver->advance(100);
        QCOMPARE(run.audio.lastOutput->volume(), 0.7f);
        // Destroyed before the next change, so a registration left behind would be called for a
        // player that no longer exists.
        run.player.reset();
        QZ_AudioPlayer::setApplicationVolume(0.3f); // a destroyed player hears nothing more
        // The volume belongs to the application, so it is put back to full for the tests that
        // follow.
        QZ_AudioPlayer::setApplicationVolume(1);
    }

    void secondFailureKeepsTheFirst()
    {
        SteppedPlayer run(soundFixture("long.mp3"));
        run.player->start();
        QVERIFY(run.until(5));
        // Two failures in a row with no step between them: the first moves the player to 7 and
        // fixes code and reason, the second must change neither.
        run.player->failWithErrorCode(10);
        run.player->failWithErrorCode(13);
        QCOMPARE(run.player->state(), 7);
        QVERIFY(run.until(8));
        // Runs on past the stop, so a second alert that came late would still be counted.
        run.driver->advance(500);
        QCOMPARE(run.player->errorCode(), 10);
        QCOMPARE(run.player->stopReason(), 3);
        QCOMPARE(run.heard->alerts, 1);
        QCOMPARE(run.heard->alert.value(QStringLiteral("title")).toString(), QStringLiteral("File Error"));
        QCOMPARE(run.heard->alert.value(QStringLiteral("message")).toString(),
                 QStringLiteral("Unable to configure network read stream."));
        QVERIFY(run.driver->hasEnded());
    }

    void metaDataIsAnnounced()
    {
        VirtualStreamAudio audio;
        // Never started: metadata is announced by the call itself and needs no running thread.
        NetSoundPlayer player(nullptr, std::make_unique<SteppingPlayerDriver>(audio), &audio);
        QObject observer;
        QVariantMap heard;
        QZ_NotificationCenter::defaultCenter()->addObserver(&observer, NetSoundPlayer::kMetadataNotification,
                                                            [&](const QZ_Notification &n) { heard = n.userInfo; });
        // The text arrives as given, with the key and the quotes still in it.
        player.updateMetaData(QStringLiteral("StreamTitle='Bedtime'"));
        QCOMPARE(heard.value(QStringLiteral("metadata")).toString(), QStringLiteral("StreamTitle='Bedtime'"));
    }

    // Bytes that are no MP3: the reader gives up once, failure 4, one alert.
    void bytesThatAreNoMp3Fail()
    {
        SteppedPlayer run(QByteArray(200000, '\x5a'));
        run.player->start();
        QVERIFY(run.until(8));
        QCOMPARE(run.player->errorCode(), 4);
        QCOMPARE(run.heard->alerts, 1);
        // State 2 is followed directly by 8, with no 7 between, as nothing was playing; for the
        // same reason no output session exists.
        QCOMPARE(run.heard->states, QList<int>({1, 2, 8}));
        QVERIFY(run.audio.sessions.isEmpty());
    }

    // A seek inside the audio restarts the output from the frame at its byte offset; one within
    // 0.1 s of the end ends the audio.
    void seek_data()
    {
        QTest::addColumn<double>("fromEnd");
        QTest::addColumn<QList<int>>("statesAfterSeek");
        QTest::addColumn<int>("sessions");
        // A seek stops the player for a moment (7, 8), then starts the output anew (4, 5), and the
        // audio runs to its end (7, 8). The first 8 is therefore not the end of the run.
        QTest::newRow("inside: restarts") << 6.0 << QList<int>{7, 8, 4, 5, 7, 8} << 2;
        // 0.05 s lies inside the 0.1 s limit, so the first stop is the last one and the single
        // session stays the only one.
        QTest::newRow("within 0.1 s of the end: ends") << 0.05 << QList<int>{7, 8} << 1;
    }
    void seek()
    {
        QFETCH(double, fromEnd);
        const QByteArray tone = soundFixture("long.mp3");
        // The tone twice, so that a point 6 s before the end still lies inside the audio; the
        // check on the duration below guards this.
        SteppedPlayer run(tone + tone);
        run.player->start();
        QVERIFY(run.until(5));
        const double duration = run.player->duration();
        QVERIFY(duration > 7.5);
        const double target = duration - fromEnd;
        // Marks how many states came before the seek, so that only those after it are compared.
        const qint64 before = run.heard->states.size();
        run.player->seekToTime(target);
        // Waits for the thread to end and not for state 8, which a restarting player also passes
        // through.
        QVERIFY(run.driver->advanceUntil([&] { return run.driver->hasEnded(); }));
        QTEST(run.heard->states.mid(before), "statesAfterSeek");
        // The temporary stop of the seek leaves no trace in the reason: in both rows the audio
        // reached its end.
        QCOMPARE(run.player->stopReason(), 1);
        QTEST(int(run.audio.sessions.size()), "sessions");
        if (run.audio.sessions.size() == 2) {
            // From the first whole frame at or after the offset the seek computed.
            const qint64 offset = qint64(target / duration * double(run.bytes.size()));
            const QByteArray restarted = *run.audio.sessions.last();
            // Searches for the first 64 bytes of the new session, from the computed offset on; an
            // earlier match in the repeated tone can't be taken by mistake.
            const qint64 at = run.bytes.indexOf(restarted.left(64), offset);
            // 523 bytes is the largest frame possible at 22.05 kHz, so the next frame start has to
            // be closer than that.
            QVERIFY(at >= offset && at < offset + 523);
            QCOMPARE(restarted, run.bytes.mid(at));
        }
    }

    // Stopped while a seek waits for its restart: the player ends, it does not restart.
    void stopBetweenASeekAndItsRestart()
    {
        const QByteArray tone = soundFixture("long.mp3");
        SteppedPlayer run(tone + tone);
        run.player->start();
        QVERIFY(run.until(5));
        run.player->seekToTime(1.0);
        // Catches the player between the seek and its restart; the next line makes sure that the
        // stop is the temporary one.
        QVERIFY(run.until(NetSoundPlayer::Stopping));
        QCOMPARE(run.player->stopReason(), int(NetSoundPlayer::StoppingTemporarily));
        // A user stop has to replace the temporary reason, since that reason is what would lead to
        // a restart.
        run.player->stop();
        QVERIFY(run.driver->advanceUntil([&] { return run.driver->hasEnded(); }, 2000));
        QCOMPARE(run.player->state(), int(NetSoundPlayer::Stopped));
        QCOMPARE(run.player->stopReason(), int(NetSoundPlayer::StoppingUserAction));
        // Still one session: no output was opened after the stop.
        QCOMPARE(run.audio.sessions.size(), 1);
    }

    void duration_data()
    {
        QTest::addColumn<bool>("lowStory");
        QTest::addColumn<double>("seconds");
        QTest::newRow("64,000 bit/s") << false << 8.0;
        QTest::newRow("low story: 32,000 bit/s") << true << 16.0;
    }
    void duration()
    {
        QFETCH(bool, lowStory);
        VirtualStreamAudio audio;
        NetSoundPlayer player(nullptr, std::make_unique<SteppingPlayerDriver>(audio), &audio);
        player.setIsLowStory(lowStory);
        // The bytes before the audio don't count: 64000 bytes are 512,000 bits, so 8 s at 64,000
        // bit/s and 16 s at the 32,000 of a low story.
        player.setFileLength(player.dataOffset() + 64000);
        // 0 because no packet was seen, so the duration has to come from the rate that the
        // low-story flag implies.
        QCOMPARE(player.calculatedBitRate(), 0u);
        QTEST(player.duration(), "seconds");
    }

    // The bit rate comes from the packets once more than 5 were seen; the length from it.
    void bitRateFromThePackets_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<quint32>("bitRate");
        QTest::newRow("64 kbit/s") << "long.mp3" << 64000u;
        QTest::newRow("32 kbit/s, low story") << "low.mp3" << 32000u;
    }
    void bitRateFromThePackets()
    {
        QFETCH(QString, file);
        QFETCH(quint32, bitRate);
        SteppedPlayer run(soundFixture(qPrintable(file)));
        run.player->setIsLowStory(bitRate == 32000u);
        run.player->start();
        QVERIFY(run.until(5));
        // 1 % of tolerance because the rate is an average over whole frames: at 64 kbit/s these
        // have 208 or 209 bytes, and 208 alone would give 63,700 bit/s.
        QVERIFY(qAbs(qint64(run.player->calculatedBitRate()) - qint64(bitRate)) < qint64(bitRate) / 100);
        QVERIFY(run.player->vbr());
        QCOMPARE(run.player->numberOfChannels(), 1u);
        // Counts the entire file, including the Info frame. Its 208 bytes are 0.026 s at 64
        // kbit/s, which the tolerance of 0.05 s below covers.
        const double seconds = double(run.bytes.size()) * 8.0 / bitRate;
        QVERIFY(qAbs(run.player->duration() - seconds) < 0.05);
    }

    // 15 buffers queued when the output is told to start: full.
    void bufferFillAtTheStart()
    {
        SteppedPlayer run(soundFixture("long.mp3"));
        // -1 can't be a fill level, so the comparison also fails if the state was never announced.
        double fill = -1;
        // Set before the start and read inside the notification, because the buffers begin to
        // drain once the output runs.
        run.heard->onState = [&](int state) {
            if (state == NetSoundPlayer::WaitingForQueueToStart)
                fill = run.player->bufferFillPercentage();
        };
        run.player->start();
        QVERIFY(run.until(5));
        QCOMPARE(fill, 1.0);
        QVERIFY(run.player->progress() >= 0.0);
        QVERIFY(run.until(8));
        // After the end no buffer is in use any more.
        QCOMPARE(run.player->bufferFillPercentage(), 0.0);
    }

    void metering_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("channel");
        QTest::addColumn<double>("peak");
        // Half of full scale is 20 * log10(0.5) = -6.02 dB. The same value is expected for peak
        // and average.
        QTest::newRow("on, the one channel: half of full scale") << true << 0 << -6.02;
        // The tone has one channel, so channel 1 doesn't exist. 0.0 is the answer for "nothing
        // measured" here, as it is with metering off.
        QTest::newRow("on, no second channel") << true << 1 << 0.0;
        QTest::newRow("off") << false << 0 << 0.0;
    }
    void metering()
    {
        QFETCH(bool, enabled);
        QFETCH(int, channel);
        QFETCH(double, peak);
        SteppedPlayer run(soundFixture("long.mp3"));
        run.player->setMeteringEnabled(enabled);
        run.player->start();
        QVERIFY(run.until(5));
        // Lets some sound play first, so the meters have samples to measure.
        run.driver->advance(100);
        QVERIFY(qAbs(run.player->peakPowerForChannel(channel) - peak) < 0.01);
        QVERIFY(qAbs(run.player->averagePowerForChannel(channel) - peak) < 0.01);
    }

    // An interruption pauses the playing player registered for them; its end resumes it.
    void interruptionPausesAndResumes()
    {
        SteppedPlayer run(soundFixture("long.mp3"));
        QVERIFY(!NetSoundPlayer::interruptionReceiver());
        run.player->start();
        QVERIFY(run.until(5));
        // Starting to play registers the player; before the start there was no receiver.
        QCOMPARE(NetSoundPlayer::interruptionReceiver(), run.player.get());
        NetSoundPlayer::interruptionChanged(true);
        // The change travels through the event queue, so it takes effect only when the posted
        // events are delivered. No virtual time is needed.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(run.player->state(), 9);
        // The same reason as for a user pause, yet the end of the interruption resumes the player
        // without a second `pause`.
        QCOMPARE(run.player->pauseReason(), 2);
        NetSoundPlayer::interruptionChanged(false);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(run.player->state(), 5);
        QVERIFY(run.until(8));
        run.driver->advance(500);
        QVERIFY(run.driver->hasEnded());
        QVERIFY(!NetSoundPlayer::interruptionReceiver());
    }

    // On its own thread: destroyed while playing, it leaves no thread, timer or registration.
    void destroyedWhilePlaying()
    {
        const auto internalThreads = [] {
            int count = 0;
            // Linux lists each thread of the process as a folder here, with its name in `comm`.
            for (const QString &task : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
                QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
                // The name ends in a line break, hence the trimming. A thread that vanishes
                // between the listing and the opening of its file adds 0.
                count += comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "InternalThread";
            }
            return count;
        };
        VirtualStreamAudio audio;
        // Sound runs on the real clock here, because no test code steps the player.
        audio.realTime = true;
        // With an empty driver the player runs on a thread of its own, which the count of 1 below
        // confirms.
        auto player = std::make_unique<NetSoundPlayer>(nullptr, std::unique_ptr<NetSoundPlayerDriver>(), &audio);
        player->setTempAudioData(soundFixture("long.mp3"));
        player->setFileLength(player->tempAudioData().size());
        player->start();
        QTRY_COMPARE_WITH_TIMEOUT(player->state(), 5, QZTest::kEventMsecs);
        QCOMPARE(internalThreads(), 1);
        QCOMPARE(NetSoundPlayer::interruptionReceiver(), player.get());
        // Destroyed in the middle of playback, without a `stop` before it: the destructor has to
        // end the thread and the registration itself.
        player.reset();
        // Joined; the system forgets the thread a moment after it returns.
        QTRY_COMPARE_WITH_TIMEOUT(internalThreads(), 0, QZTest::kEventMsecs);
        QVERIFY(!NetSoundPlayer::interruptionReceiver());
        // Delivers what is still queued while this test runs, so an event left over from the
        // destroyed player would show here and not in a later test.
        QCoreApplication::sendPostedEvents();
    }

    void stringForErrorCode_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "No error.";
        QTest::newRow("4") << 4 << "Parse bytes failed.";
        QTest::newRow("8") << 8 << "Audio queue creation failed.";
        QTest::newRow("14 reads as a dispose") << 14 << "Audio queue dispose failed.";
        QTest::newRow("15") << 15 << "Audio queue buffers don't match.";
        QTest::newRow("21") << 21 << "Audio packets are larger than kAQDefaultBufSize.";
        // A code without a text of its own, and one out of range such as -1, both get the general
        // sentence.
        QTest::newRow("19: none of its own") << 19 << "Audio playback failed";
        QTest::newRow("negative") << -1 << "Audio playback failed";
    }
    void stringForErrorCode()
    {
        QFETCH(int, code);
        QTEST(NetSoundPlayer::stringForErrorCode(code), "text");
    }
};

QZ_TEST_REGISTER(TestNetSoundPlayer)
#include "tst_netsoundplayer.moc"
