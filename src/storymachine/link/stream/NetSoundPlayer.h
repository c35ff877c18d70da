#pragma once

#include "Mp3FrameReader.h"
#include "NetSoundPlayerDriver.h"

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QRecursiveMutex>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class NetSoundAudioQueue;
class QZ_StreamAudioBackend;

// Size: one class because the ten states, the byte feed, the frame reader and the sixteen output buffers are
// one machine run by the player's thread under the object's locks; apart, each part would need those locks
// and the others' state.
// Plays one MP3 whose bytes lie in memory and may still be arriving: a feeder (the net audio
// player) appends them and sets the expected length; the player's own thread hands at most 2,048
// bytes every 0.01 s to the frame reader, fills 16 buffers of packets and starts the output once
// 15 are full. Every state change is announced on the main thread ("NetSoundPlayerStateChangedNotification",
// the player as object). A player plays once: after state 8 a new one is made.
class NetSoundPlayer : public QObject {
    Q_OBJECT
public:
    enum State {
        Idle = 0,
        Starting = 1,
        WaitingForData = 2,
        Flushing = 3,
        WaitingForQueueToStart = 4,
        Playing = 5,
        Buffering = 6,
        Stopping = 7,
        Stopped = 8,
        Paused = 9,
    };
    enum StopReason { NoStop = 0, StoppingEndOfFile = 1, StoppingUserAction = 2, StoppingError = 3, StoppingTemporarily = 4 };
    enum PauseReason { NoPause = 0, PausedByUser = 2, PausedForData = 4 };

    static constexpr int kBufferCount = 16;
    static constexpr int kBuffersToStart = 15;
    static constexpr int kMaxPacketDescs = 512;
    static constexpr int kFeedBytes = 2048;
    static constexpr int kFeedIntervalMsecs = 10;
    static constexpr int kLoopSliceMsecs = 250;
    static constexpr int kBitRateEstimationPackets = 5000;

    static inline const QString kStateChangedNotification = QStringLiteral("NetSoundPlayerStateChangedNotification");
    static inline const QString kAlertNotification = QStringLiteral("NetSoundPlayerAlertNotification");
    static inline const QString kMetadataNotification = QStringLiteral("NetSoundPlayerMetadataNotification");

    // Without a driver the player runs its own thread; without a backend it plays through the sound library.
    explicit NetSoundPlayer(QObject *parent = nullptr, std::unique_ptr<NetSoundPlayerDriver> driver = {},
                            QZ_StreamAudioBackend *backend = nullptr);
    // Stops and waits a bounded time for the thread, which never blocks, to end.
    ~NetSoundPlayer() override;

    // State 0: begins the thread; state 9: resumes; otherwise nothing.
    void start();
    // Asks the thread to stop and returns at once; state 8 is announced when it has stopped.
    void stop();
    // A toggle: playing → paused by the user → playing; paused for data → paused by the user.
    void pause();
    void pauseForce();
    void goAndPlay();
    void seekToTime(double seconds);

    double progress() const;
    double duration() const;
    quint32 calculatedBitRate() const;
    double bufferFillPercentage() const;

    int state() const;
    int stopReason() const;
    int pauseReason() const;
    int errorCode() const;
    quint32 bitRate() const;
    quint32 numberOfChannels() const;
    bool vbr() const;
    qint64 byteIndex() const;
    qint64 fileLength() const;
    void setFileLength(qint64 length);
    qint64 dataOffset() const;

    bool isIdle() const { return state() == Idle; }
    bool isPlaying() const { return state() == Playing; }
    bool isPaused() const { return state() == Paused; }
    bool isStopping() const { return state() == Stopping; }
    bool isStopped() const { return state() == Stopped; }
    bool isWaiting() const;
    bool isFinishing() const;
    bool runLoopShouldExit() const;

    QByteArray tempAudioData() const;
    void setTempAudioData(const QByteArray &bytes);
    // The feeder's bytes, behind those held.
    void appendTempAudioData(const QByteArray &bytes);
    // The feeder has appended every byte: with an expected length of 0 (unknown) this is the end.
    void finishTempAudioData();
    QVariantMap httpHeaders() const;
    void setHttpHeaders(const QVariantMap &headers);
    bool isLowStory() const;
    void setIsLowStory(bool low);

    bool isMeteringEnabled() const;
    void setMeteringEnabled(bool enabled);
    // Decibels of the samples last decoded; 0 with metering off or no such channel.
    float peakPowerForChannel(int channel) const;
    float averagePowerForChannel(int channel) const;

    void updateMetaData(const QString &metaData);
    void failWithErrorCode(int code);
    static QString stringForErrorCode(int code);

    // An audio interruption began or ended: the player registered for interruptions hears it.
    static void interruptionChanged(bool began);
    static NetSoundPlayer *interruptionReceiver();
    void handleInterruptionChangeToState(bool began);

    // The driver's steps on the player's thread. startInternal: false ends the thread at once;
    // loopSlice: false once the thread has cleaned up and ends.
    bool startInternal();
    void feedTick();
    bool loopSlice();

protected:
    void setIsRecordAudio(bool recording);

private:
    void setState(int state);
    void announce(const QString &name, const QVariantMap &userInfo = {});
    void onQueue(std::function<void(NetSoundAudioQueue &)> operation);
    qint64 expectedLength() const;
    bool dataComplete() const;
    void writeData();
    void parse(const QByteArray &bytes);
    void takeFormat();
    void handleAudioPackets(const QList<Mp3Packet> &packets);
    bool createQueue();
    // Hears the application volume change while the player lives; the playing session takes it.
    void followVolume(float volume);
    void fillBuffers();
    void enqueueBuffer();
    void startQueue();
    void flushAtEnd();
    void bufferPlayed(int index);
    void queueRunningChanged();
    void internalSeekToTime(double seconds);
    void cleanUp();

    std::unique_ptr<NetSoundPlayerDriver> mDriver;
    QZ_StreamAudioBackend *mBackend;
    mutable QRecursiveMutex mLock; // the object lock: states, stop, pause and seek fields, the bytes
    mutable QMutex mBuffersLock;   // mInuse and mBuffersUsed

    int mState = Idle;
    int mStopReason = NoStop;
    int mPauseReason = NoPause;
    int mErrorCode = 0;
    bool mLaunched = false;
    bool mCleanedUp = false;

    QByteArray mTempAudioData;
    bool mTempAudioComplete = false;
    QVariantMap mHttpHeaders;
    bool mIsLowStory = false;
    bool mIsRecordAudio = false;
    qint64 mFileLength = 0;
    qint64 mByteIndex = 0;
    qint64 mSeekByteOffset = 0;
    qint64 mDataOffset = 0;
    bool mEndFlushed = false;

    Mp3FrameReader mReader;
    bool mFormatTaken = false;
    double mSampleRate = 0;
    double mPacketDuration = 0;
    quint32 mNumberOfChannels = 0;
    quint32 mPacketBufferSize = 0;
    quint32 mBitRate = 0;
    bool mVbr = false;
    quint64 mProcessedPacketsCount = 0;
    quint64 mProcessedPacketsSizeTotal = 0;

    std::unique_ptr<NetSoundAudioQueue> mQueue;
    QByteArray mFillBytes; // the buffer being filled
    double mFillDuration = 0;
    quint32 mFillBufferIndex = 0;
    quint64 mPacketsFilled = 0;
    QList<Mp3Packet> mWaitingPackets; // parsed while the next buffer was still playing
    bool mInuse[kBufferCount] = {};
    qint64 mBuffersUsed = 0;

    double mSeekTime = 0;
    bool mSeekWasRequested = false;
    double mRequestedSeekTime = 0;
    double mQueueTime = 0; // the queue's clock at the last feed tick
    bool mInterruptByPhone = false;
    bool mMeteringEnabled = false;
    float mVolume = 1.0f; // the application's, followed from the start
    float mPeak[2] = {};
    float mAverage[2] = {};
};
