#pragma once

// Doubles of the stream player's surroundings: a codec that turns every MP3 frame into its
// samples at once, an output playing on virtual time, and a driver stepping the player's thread
// on the test's thread.

#include "Mp3FrameReader.h"
#include "NetSoundPlayer.h"
#include "NetSoundPlayerDriver.h"
#include "QZ_RecordingPcmOutput.h"
#include "QZ_StreamAudioBackend.h"

#include <QIODevice>
#include <QList>

#include <functional>
#include <memory>
#include <vector>

// Each frame becomes its samples, every one at half of full scale; the bytes it was given are kept.
class ScriptedMp3Decoder : public QZ_Mp3StreamDecoder {
public:
    static constexpr qint16 kLevel = 16384;

    explicit ScriptedMp3Decoder(QByteArray *received)
        : mReceived(received)
    {
    }
    void start(QIODevice *source, int sampleRate, int channels, PcmHandler pcm, FailureHandler) override
    {
        QObject::connect(source, &QIODevice::readyRead, source, [=, this] {
            const QByteArray bytes = source->readAll();
            *mReceived += bytes;
            for (const Mp3Packet &packet : mReader.append(bytes)) {
                const auto header = Mp3FrameHeader::parse(reinterpret_cast<const uint8_t *>(packet.bytes.constData()));
                QByteArray samples(header->samplesPerFrame * channels * 2, Qt::Uninitialized);
                std::fill_n(reinterpret_cast<qint16 *>(samples.data()), header->samplesPerFrame * channels, kLevel);
                pcm({samples, sampleRate, channels});
            }
        });
    }

private:
    QByteArray *mReceived;
    Mp3FrameReader mReader;
};

// The codec above and outputs on a virtual clock (or real time); the bytes of each codec session.
class VirtualStreamAudio : public QZ_StreamAudioBackend {
public:
    qint64 nowUSecs = 0;
    bool hasDevice = true;
    bool realTime = false;
    QList<std::shared_ptr<QByteArray>> sessions;
    QZ_RecordingPcmOutput *lastOutput = nullptr; // lives as long as its session

    std::unique_ptr<QZ_Mp3StreamDecoder> createDecoder() override
    {
        sessions.append(std::make_shared<QByteArray>());
        return std::make_unique<ScriptedMp3Decoder>(sessions.last().get());
    }
    std::unique_ptr<QZ_PcmStreamOutput> createOutput() override
    {
        auto output = realTime ? std::make_unique<QZ_RecordingPcmOutput>()
                               : std::make_unique<QZ_RecordingPcmOutput>([this] { return nowUSecs; }, hasDevice);
        lastOutput = output.get();
        return output;
    }
};

// The player's thread on the test's thread: virtual time moves in 10 ms ticks, the loop slice
// comes every 25th.
class SteppingPlayerDriver : public NetSoundPlayerDriver {
public:
    explicit SteppingPlayerDriver(VirtualStreamAudio &audio)
        : mAudio(audio)
    {
    }
    void launch(NetSoundPlayer *player) override { mPlayer = player; }
    void post(std::function<void()> call) override { mPosted.push_back(std::move(call)); }
    void hurry() override {}
    bool waitUntilEnded(int msecs) override
    {
        for (int waited = 0; waited < msecs && !hasEnded(); waited += NetSoundPlayer::kFeedIntervalMsecs)
            tick();
        return hasEnded();
    }
    bool isOnPlayerThread() const override { return true; }

    bool hasEnded() const { return !mPlayer || mEnded; }
    // Lets msecs of virtual time pass on the player's thread.
    void advance(int msecs)
    {
        for (int passed = 0; passed < msecs && !hasEnded(); passed += NetSoundPlayer::kFeedIntervalMsecs)
            tick();
    }
    // Ticks until the condition holds or the player's thread ends; false after maxMsecs.
    bool advanceUntil(const std::function<bool()> &condition, int maxMsecs = 30000)
    {
        for (int passed = 0; passed < maxMsecs; passed += NetSoundPlayer::kFeedIntervalMsecs) {
            if (condition())
                return true;
            if (hasEnded())
                return false;
            tick();
        }
        return condition();
    }

private:
    void tick()
    {
        if (!mStarted) {
            mStarted = true;
            if (!mPlayer->startInternal()) {
                mEnded = true;
                return;
            }
        }
        for (auto &call : std::exchange(mPosted, {}))
            call();
        mAudio.nowUSecs += NetSoundPlayer::kFeedIntervalMsecs * 1000;
        mPlayer->feedTick();
        if (++mTicks % (NetSoundPlayer::kLoopSliceMsecs / NetSoundPlayer::kFeedIntervalMsecs) == 0 && !mPlayer->loopSlice())
            mEnded = true;
    }

    VirtualStreamAudio &mAudio;
    NetSoundPlayer *mPlayer = nullptr;
    std::vector<std::function<void()>> mPosted;
    bool mStarted = false;
    bool mEnded = false;
    int mTicks = 0;
};
