// The stream player with the sound library's real codec (GStreamer's MP3 decoder) on its own
// thread: a story arriving in 2,048-byte pieces with a 1.5 s stall plays to its end through an
// output that records (the test machine has no audio device), and without a device the real
// output fails the player cleanly.

#include "QZTest.h"

#include "NetSoundPlayer.h"
#include "QZTestWorld.h"
#include "QZ_NotificationCenter.h"
#include "QZ_OnDemandStreamAudio.h"
#include "QZ_RecordingPcmOutput.h"

#include <QFile>
#include <QTimer>

#include <atomic>

namespace {
QByteArray streamFixture(const char *name)
{
    QFile file(QStringLiteral(QZ_TEST_FIXTURES "/mp3/") + QLatin1String(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The library's codec; an output that records in real time and reports what it got when it goes.
class RealCodecRecordingOutput : public QZ_StreamAudioBackend {
public:
    std::atomic<qint64> recordedBytes{0};

    std::unique_ptr<QZ_Mp3StreamDecoder> createDecoder() override { return QZ_OnDemandStreamAudio::instance().createDecoder(); }
    std::unique_ptr<QZ_PcmStreamOutput> createOutput() override
    {
        struct Reporting : QZ_RecordingPcmOutput {
            std::atomic<qint64> &total;
            explicit Reporting(std::atomic<qint64> &to)
                : total(to)
            {
            }
            ~Reporting() override { total += recorded().size(); }
        };
        return std::make_unique<Reporting>(recordedBytes);
    }
};
} // namespace

class TestStreamDecoding : public QObject {
    Q_OBJECT
private slots:
    void init() { QZTestWorld::reset(); }

    void realCodecPlaysThroughAStall()
    {
        const QByteArray mp3 = streamFixture("long.mp3");
        QVERIFY(!mp3.isEmpty());
        RealCodecRecordingOutput backend;
        NetSoundPlayer player(nullptr, {}, &backend);
        QList<int> states;
        QObject observer;
        QZ_NotificationCenter::defaultCenter()->addObserver(&observer, NetSoundPlayer::kStateChangedNotification,
                                                            [&](const QZ_Notification &) { states << player.state(); });
        player.setFileLength(mp3.size());
        player.appendTempAudioData(mp3.left(NetSoundPlayer::kFeedBytes));
        player.start();

        // The download: a piece every 10 ms, then none after 16 KiB until the player has run dry
        // (however long a loaded machine takes to play them); a player paused for data is started
        // again as bytes come, as the net audio player does.
        qint64 sent = NetSoundPlayer::kFeedBytes;
        QTimer download;
        QObject::connect(&download, &QTimer::timeout, &player, [&] {
            const bool ranDry = states.contains(NetSoundPlayer::Paused);
            if (sent >= 16384 && !ranDry)
                return;
            if (sent < mp3.size()) {
                player.appendTempAudioData(mp3.mid(sent, NetSoundPlayer::kFeedBytes));
                sent += NetSoundPlayer::kFeedBytes;
            }
            if (player.state() == NetSoundPlayer::Paused && player.pauseReason() == NetSoundPlayer::PausedForData)
                player.start();
        });
        download.start(10);
        // Announced on the main thread after the change: the last one heard is the stop.
        QTRY_COMPARE_WITH_TIMEOUT(states.last(), int(NetSoundPlayer::Stopped), QZTest::kEventMsecs);
        QCOMPARE(player.state(), int(NetSoundPlayer::Stopped));
        QCOMPARE(player.errorCode(), 0);
        QCOMPARE(player.stopReason(), int(NetSoundPlayer::StoppingEndOfFile));
        QVERIFY(states.contains(NetSoundPlayer::Paused)); // the stall was waited out
        QCOMPARE(states.first(), int(NetSoundPlayer::Starting));
        QTRY_VERIFY(backend.recordedBytes > 0);
        // Nearly all of the 4 s tone came out, 16-bit mono at 22,050 Hz.
        QVERIFY2(backend.recordedBytes >= qint64(3.7 * 22050) * 2, qPrintable(QString::number(backend.recordedBytes)));
    }

    // Without an audio device the real output cannot be made: failure 8, then stopped.
    void noOutputDeviceFailsWithEight()
    {
        if (QZ_OnDemandStreamAudio::instance().createOutput()->open(22050, 1))
            QSKIP("this machine has an audio output");
        NetSoundPlayer player;
        player.setTempAudioData(streamFixture("long.mp3"));
        player.setFileLength(player.tempAudioData().size());
        player.start();
        QTRY_COMPARE_WITH_TIMEOUT(player.state(), int(NetSoundPlayer::Stopped), QZTest::kEventMsecs);
        QCOMPARE(player.errorCode(), 8);
    }
};

QZ_TEST_REGISTER(TestStreamDecoding)
#include "tst_streamdecoding.moc"
