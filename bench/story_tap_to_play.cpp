// A tap on a story row to playing (state 5): the row player manager makes a net audio player that
// downloads a 64 kbit/s story from the simulator's audio host on 127.0.0.1 over TLS (no cache
// file) and plays it through the real codec, against the same player started on the same bytes
// already in memory. Median of 20 runs each, in milliseconds, and the ratio (goal <= 2).
// Usage: bench_story_tap_to_play [runs]

#include "BenchVerdict.h"
#include "BTGVMatchPlayer.h"
#include "BTGVMatchPlayerManager.h"
#include "BTMatchAudioCacheFile.h"
#include "BenchTiming.h"
#include "DevServerCertificates.h"
#include "DevServerDeployment.h"
#include "DevServerStoryContent.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_NotificationCenter.h"
#include "QZ_OnDemandStreamAudio.h"
#include "QZ_Paths.h"
#include "QZ_RecordingPcmOutput.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {
constexpr double kGoal = 2; // tap to playing / the same start from memory
// Pairs the sound library's own decoder with a recording output, so real MP3 decoding is timed
// without needing an audio device. Both sides of the comparison share one instance by pointer, so
// it has to outlive the players.
class RealCodecBackend : public QZ_StreamAudioBackend {
public:
    std::unique_ptr<QZ_Mp3StreamDecoder> createDecoder() override { return QZ_OnDemandStreamAudio::instance().createDecoder(); }
    std::unique_ptr<QZ_PcmStreamOutput> createOutput() override { return std::make_unique<QZ_RecordingPcmOutput>(); }
};

// Milliseconds until the player announces state 5 after `begin`; -1 when it does not in 10 s.
double untilPlaying(const std::function<NetSoundPlayer *()> &begin)
{
    QEventLoop loop;
    QObject observer;
    NetSoundPlayer *player = nullptr;
    // The observer is in place before `begin` runs. Until `begin` returns, `player` is null and
    // the callback ignores announcements. It also never looks at who sent one, but asks its own
    // player for its state.
    QZ_NotificationCenter::defaultCenter()->addObserver(&observer, NetSoundPlayer::kStateChangedNotification,
                                                        [&](const QZ_Notification &) {
                                                            // States past Playing end the wait too, so a start
                                                            // that goes wrong in this way need not sit out the
                                                            // 10 s; the return line then turns it into -1.
                                                            if (player && player->state() >= NetSoundPlayer::Playing)
                                                                loop.quit();
                                                        });
    // With the loop as its context, the timeout dies with the loop on return and cannot fire into
    // a later run.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    QElapsedTimer timer;
    timer.start();
    player = begin();
    loop.exec();
    // Nanoseconds to milliseconds with the fraction kept: 85,500,000 ns gives 85.5.
    const double msecs = timer.nsecsElapsed() / 1e6;
    return player && player->state() == NetSoundPlayer::Playing ? msecs : -1;
}

double tapToPlay(const QString &url, RealCodecBackend &backend)
{
    // Emptied before the clock starts, so an earlier run's download cannot shorten this one and
    // the deletion is not timed.
    QDir(BTMatchAudioCacheFile::cacheFolder()).removeRecursively();
    BTGVMatchPlayerManager manager;
    manager.setPlayerFactory([&] { return new BTGVMatchPlayer(nullptr, {}, &backend); });
    // The timed span covers handing over the story, the tap on row 0 and the download; the
    // manager's player exists to be returned only after those calls.
    return untilPlaying([&] {
        manager.setAudioData({url, 10102, BTNetAudioData::MatchAudio});
        manager.checkPlayWithIndex(0);
        return manager.matchPlayer();
    });
}

double inMemory(const QByteArray &mp3, RealCodecBackend &backend)
{
    // Declared outside the lambda because `untilPlaying` still reads the player's state after
    // `begin` has returned.
    NetSoundPlayer player(nullptr, {}, &backend);
    return untilPlaying([&] {
        player.setTempAudioData(mp3);
        player.setFileLength(mp3.size());
        player.start();
        return &player;
    });
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // No argument means 20 runs; text that is not a number reads as 0 and is raised to 1, so the
    // medians always have a sample.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    QTemporaryDir dir;
    QZ_Paths::setDocumentsFolder(dir.filePath(QStringLiteral("Documents")));
    DevServerStoryContent content;
    const QString ca = dir.filePath(QStringLiteral("ca.pem"));
    const QString deployment = dir.filePath(QStringLiteral("deployment.json"));
    const QJsonObject base = DevServerDeployment::readBase(QStringLiteral(QZ_SHIPPED_DEPLOYMENT));
    // The order matters: the CA file is written before the deployment that names it, and the
    // deployment before it is loaded. The first failure skips the rest.
    if (!content.start() || !DevServerCertificates::shared().writeCaFile(ca)
        || !DevServerDeployment::write(deployment, DevServerDeployment::make(base, QStringLiteral("127.0.0.1:9"), ca, {}, {}))
        || !QZ_DeploymentConfig::shared().loadFile(deployment)) {
        std::fprintf(stderr, "bench_story_tap_to_play: the simulator's audio host does not start\n");
        return 1;
    }
    // The port is known only once the host has started.
    const QString url = QStringLiteral("https://127.0.0.1:%1%2audio/10102-high.mp3")
                            .arg(content.port())
                            .arg(DevServerStoryContent::kGuideFolder);
    const QByteArray mp3 = DevServerStoryContent::longStory();
    RealCodecBackend backend;
    // One untimed round of each proves that both paths play and keeps first-use loading out of the
    // samples.
    if (tapToPlay(url, backend) < 0 || inMemory(mp3, backend) < 0) {
        std::fprintf(stderr, "bench_story_tap_to_play: the story does not play (GStreamer's MP3 decoder missing?)\n");
        return 1;
    }
    std::vector<double> tap;
    std::vector<double> memory;
    // Alternating the two measurements lets a slow spell of the machine fall on both medians.
    for (int run = 0; run < runs; ++run) {
        tap.push_back(tapToPlay(url, backend));
        memory.push_back(inMemory(mp3, backend));
    }
    const double tapMs = median(tap);
    const double memoryMs = median(memory);
    std::printf("story tap to play: %.1f ms from the tap to playing over the audio host, %.1f ms from memory "
                "(median of %d)\n",
                tapMs, memoryMs, runs);
    // For example, 90 ms against 50 ms gives 1.80 and meets the goal; 110 ms against 50 ms gives
    // 2.20 and misses it.
    const double ratio = tapMs / memoryMs;
    std::printf("ratio tap / in-memory start: %.2f\n", ratio);
    printVerdict(ratio <= kGoal, "tap / in-memory start <= %.0f (%.2f)", kGoal, ratio);
    return 0;
}
