// The story player's start: from start() to playing (state 5) for a 4 s MP3 already in memory,
// through the real codec (QtMultimedia's decoder from the sound library) and an output playing in
// real time, against a bare QAudioDecoder reading the same bytes from a QBuffer to its first 15
// decoded buffers. Median of 20 runs each, in milliseconds, and their ratio for information. The
// goal is the start alone, under 150 ms: the player is fed 2,048 bytes every 10 ms, as the stream
// arrives, so its start follows the feed's pace, while the bare decoder has every byte at once; no
// ratio between the two says how fast the player is. Usage: bench_stream_start [runs]

#include "BenchVerdict.h"
#include "BenchTiming.h"
#include "NetSoundPlayer.h"
#include "QZ_NotificationCenter.h"
#include "QZ_OnDemandStreamAudio.h"
#include "QZ_RecordingPcmOutput.h"

#include <QAudioDecoder>
#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {
constexpr double kGoalMsecs = 150;
// The library's codec with an output that needs no device.
class RealCodecBackend : public QZ_StreamAudioBackend {
public:
    std::unique_ptr<QZ_Mp3StreamDecoder> createDecoder() override { return QZ_OnDemandStreamAudio::instance().createDecoder(); }
    std::unique_ptr<QZ_PcmStreamOutput> createOutput() override { return std::make_unique<QZ_RecordingPcmOutput>(); }
};

// Milliseconds from start() to the announcement of state 5; -1 when it does not come in 10 s.
double playerStart(const QByteArray &mp3, RealCodecBackend &backend)
{
    NetSoundPlayer player(nullptr, {}, &backend);
    player.setTempAudioData(mp3);
    player.setFileLength(mp3.size());
    QEventLoop loop;
    QObject observer;
    QZ_NotificationCenter::defaultCenter()->addObserver(&observer, NetSoundPlayer::kStateChangedNotification,
                                                        [&](const QZ_Notification &) {
                                                            if (player.state() >= NetSoundPlayer::Playing)
                                                                loop.quit();
                                                        });
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    player.start();
    loop.exec();
    const double msecs = timer.nsecsElapsed() / 1e6;
    return player.state() == NetSoundPlayer::Playing ? msecs : -1;
}

// Milliseconds for a bare decoder to deliver its first 15 buffers of the same bytes.
double bareDecoder(const QByteArray &mp3)
{
    QBuffer source;
    source.setData(mp3);
    source.open(QIODevice::ReadOnly);
    QAudioDecoder decoder;
    decoder.setSourceDevice(&source);
    int buffers = 0;
    QEventLoop loop;
    QObject::connect(&decoder, &QAudioDecoder::bufferReady, &loop, [&] {
        decoder.read();
        if (++buffers == 15)
            loop.quit();
    });
    QObject::connect(&decoder, &QAudioDecoder::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    decoder.start();
    loop.exec();
    const double msecs = timer.nsecsElapsed() / 1e6;
    decoder.stop();
    return buffers >= 15 ? msecs : -1;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    QFile file(QStringLiteral(QZ_STREAM_START_MP3));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "bench_stream_start: cannot read %s\n", QZ_STREAM_START_MP3);
        return 1;
    }
    const QByteArray mp3 = file.readAll();
    RealCodecBackend backend;
    // One of each first: the library, GStreamer and its plugins load once.
    if (playerStart(mp3, backend) < 0 || bareDecoder(mp3) < 0) {
        std::fprintf(stderr, "bench_stream_start: the MP3 does not play (GStreamer's MP3 decoder missing?)\n");
        return 1;
    }
    std::vector<double> player;
    std::vector<double> bare;
    for (int run = 0; run < runs; ++run) {
        player.push_back(playerStart(mp3, backend));
        bare.push_back(bareDecoder(mp3));
    }
    const double playerMs = median(player);
    const double bareMs = median(bare);
    std::printf("stream start: player %.1f ms to playing, bare decoder %.1f ms to 15 buffers (median of %d)\n",
                playerMs, bareMs, runs);
    std::printf("ratio player / bare decoder: %.2f (bound by the 2,048-byte feed every 10 ms: no goal)\n",
                playerMs / bareMs);
    printVerdict(playerMs < kGoalMsecs, "the player playing in under %.0f ms (%.1f ms)", kGoalMsecs, playerMs);
    return 0;
}
