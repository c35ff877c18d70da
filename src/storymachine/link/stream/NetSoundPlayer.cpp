/*
 * Streams an MP3 from a growing byte store to the audio output as a state machine shared between
 * the caller's thread and the player's own. A feeder appends bytes; feedTick() takes a chunk, has
 * the frame reader cut it into packets, packs these into a ring of buffers and queues them, while
 * loopSlice() carries out seeks and detects the end. Public operations mostly set state and pass
 * queue work to the player's thread. mLock guards the state and is taken again by nested calls, so
 * it must be recursive; mBuffersLock guards the buffer counts and comes after mLock.
 */
#include "NetSoundPlayer.h"

#include "BTPlayerVolumemanager.h"
#include "NetSoundAudioQueue.h"
#include "NetSoundPlayerThread.h"
#include "QZ_AudioPlayer.h"
#include "QZ_NotificationCenter.h"
#include "QZ_OnDemandStreamAudio.h"

#include <QCoreApplication>
#include <QDebug>
#include <QHash>
#include <QMutexLocker>
#include <QPointer>
#include <QThread>

#include <cstring>

namespace {
const QString kInterruptionKey = QStringLiteral("stream_interruption");
// Waiting this long for a thread that never blocks only guards against a bug.
constexpr int kEndWaitMsecs = 2000;

// The class-wide dictionary: the player running its thread, under "stream_interruption".
QMutex &registryLock()
{
    static QMutex lock;
    return lock;
}
QHash<QString, NetSoundPlayer *> &registry()
{
    static QHash<QString, NetSoundPlayer *> players;
    return players;
}
// A later player may have taken the entry over, so it is removed only while it still names this
// one. cleanUp() calls this with mLock held, so mLock must not be taken under the registry lock.
void unregisterPlayer(NetSoundPlayer *player)
{
    QMutexLocker locker(&registryLock());
    if (registry().value(kInterruptionKey) == player)
        registry().remove(kInterruptionKey);
}
} // namespace

NetSoundPlayer::NetSoundPlayer(QObject *parent, std::unique_ptr<NetSoundPlayerDriver> driver, QZ_StreamAudioBackend *backend)
    : QObject(parent)
    , mDriver(driver ? std::move(driver) : std::make_unique<NetSoundPlayerThread>())
    , mBackend(backend ? backend : &QZ_OnDemandStreamAudio::instance())
{
}

NetSoundPlayer::~NetSoundPlayer()
{
    // The follower goes first, so that volume changes stop calling into a player that is being
    // destroyed.
    QZ_AudioPlayer::removeVolumeFollower(this);
    stop();
    if (mLaunched) {
        mDriver->hurry();
        // The player's thread uses this object's members, so the destructor may not go on before
        // it has ended; a late thread is logged and waited for again.
        if (!mDriver->waitUntilEnded(kEndWaitMsecs)) {
            qWarning() << "the stream player's thread is late to end";
            mDriver->waitUntilEnded(-1);
        }
    }
    mDriver.reset();
    unregisterPlayer(this);
}

void NetSoundPlayer::followVolume(float volume)
{
    QMutexLocker locker(&mLock);
    // The value is kept even without a queue, since createQueue() hands it to the one it makes.
    mVolume = volume;
    onQueue([volume](NetSoundAudioQueue &queue) { queue.setVolume(volume); });
}

// Announcements ------------------------------------------------------------------------------

void NetSoundPlayer::announce(const QString &name, const QVariantMap &userInfo)
{
    // The state is not part of the notification, so an observer that hears it from the event queue
    // may find the player already in a later state.
    const auto post = [this, name, userInfo] {
        QZ_NotificationCenter::defaultCenter()->postNotification(name, userInfo, QVariant::fromValue<QObject *>(this));
    };
    // Observers hear the player on the thread it belongs to. There the post runs at once, inside
    // setState()'s lock; from another thread it is queued, and Qt drops it if the player is gone
    // by then.
    if (QThread::currentThread() == thread())
        post();
    else
        QMetaObject::invokeMethod(this, post, Qt::QueuedConnection);
}

void NetSoundPlayer::setState(int state)
{
    QMutexLocker locker(&mLock);
    // Setting the present state again announces nothing.
    if (mState == state)
        return;
    mState = state;
    announce(kStateChangedNotification);
}

void NetSoundPlayer::onQueue(std::function<void(NetSoundAudioQueue &)> operation)
{
    // The queue is worked on the player's thread alone. Here the operation runs at once, under the
    // lock the caller holds; from elsewhere it is posted and takes the lock itself, and mQueue is
    // tested only then because it may have gone in between.
    if (mDriver->isOnPlayerThread()) {
        if (mQueue)
            operation(*mQueue);
        return;
    }
    mDriver->post([this, operation] {
        QMutexLocker locker(&mLock);
        if (mQueue)
            operation(*mQueue);
    });
}

// Operations -----------------------------------------------------------------------------------

void NetSoundPlayer::start()
{
    QMutexLocker locker(&mLock);
    // Only an idle player launches its thread; one that has stopped is not started again by this
    // call.
    if (mState == Idle) {
        mVolume = QZ_AudioPlayer::applicationVolume();
        QZ_AudioPlayer::addVolumeFollower(this, [this](float volume) { followVolume(volume); });
        // The state has to be Starting before the launch, as startInternal() gives up on any
        // other.
        setState(Starting);
        mLaunched = true;
        mDriver->launch(this);
    } else if (mState == Paused) {
        goAndPlay();
    }
}

void NetSoundPlayer::goAndPlay()
{
    QMutexLocker locker(&mLock);
    // Playing is set before the output has resumed; if it refuses, failWithErrorCode() finds a
    // playing state and stops the queue.
    setState(Playing);
    onQueue([this](NetSoundAudioQueue &queue) {
        if (!queue.start())
            failWithErrorCode(13);
    });
}

void NetSoundPlayer::stop()
{
    QMutexLocker locker(&mLock);
    if (mState == Starting || mState == WaitingForData) {
        // The output has not been started in these states, so there is no end to wait for and
        // Stopped is set directly.
        mStopReason = StoppingUserAction;
        setState(Stopped);
    } else if (mQueue
               && (mState == WaitingForQueueToStart || mState == Playing || mState == Buffering || mState == Paused)) {
        mStopReason = StoppingUserAction;
        // Stopped follows later: the queue's next poll reports the change of running and
        // queueRunningChanged() completes the step.
        setState(Stopping);
        onQueue([](NetSoundAudioQueue &queue) { queue.stop(); });
    } else if (mState == Stopping) {
        // Stopping already; a seek's stop now ends the player.
        if (mStopReason == StoppingTemporarily)
            mStopReason = StoppingUserAction;
    } else if ((mState != Idle && mState != Stopped) || mStopReason == StoppingTemporarily) {
        // Nothing plays: flushing, between a seek's stop and its restart, or never queued.
        mStopReason = StoppingUserAction;
        setState(Stopped);
    }
    // loopSlice() handles a pending seek before it tests for the exit, so one left here could turn
    // the reason back to StoppingTemporarily and play on.
    mSeekWasRequested = false;
    if (mLaunched)
        mDriver->hurry();
}

// Works as a toggle: a second call resumes what the user paused. A pause made for missing data
// does not resume here and only becomes the user's own.
void NetSoundPlayer::pause()
{
    QMutexLocker locker(&mLock);
    if (mState == Playing) {
        mPauseReason = PausedByUser;
        setState(Paused);
        onQueue([](NetSoundAudioQueue &queue) { queue.pause(); });
    } else if (mState == Paused) {
        if (mPauseReason == PausedByUser)
            goAndPlay();
        else
            mPauseReason = PausedByUser;
    }
}

// Unlike pause(), this looks at no state and never resumes.
void NetSoundPlayer::pauseForce()
{
    QMutexLocker locker(&mLock);
    onQueue([](NetSoundAudioQueue &queue) { queue.pause(); });
    mPauseReason = PausedByUser;
    setState(Paused);
}

void NetSoundPlayer::seekToTime(double seconds)
{
    QMutexLocker locker(&mLock);
    // Only noted here; loopSlice() carries it out on the player's thread. A second request before
    // that replaces the first.
    mRequestedSeekTime = seconds;
    mSeekWasRequested = true;
}

void NetSoundPlayer::failWithErrorCode(int code)
{
    QMutexLocker locker(&mLock);
    // The first error stays: later ones change nothing and raise no second alert.
    if (mErrorCode != 0 || code == 0)
        return;
    mErrorCode = code;
    // In other states nothing is stopped here; the error code alone makes runLoopShouldExit()
    // true, and loopSlice() cleans up.
    if (mState == Playing || mState == Buffering || mState == Paused) {
        mStopReason = StoppingError;
        setState(Stopping);
        onQueue([](NetSoundAudioQueue &queue) { queue.stop(); });
    }
    announce(kAlertNotification, {{QStringLiteral("title"), QStringLiteral("File Error")},
                                  {QStringLiteral("message"), QStringLiteral("Unable to configure network read stream.")}});
}

void NetSoundPlayer::updateMetaData(const QString &metaData)
{
    announce(kMetadataNotification, {{QStringLiteral("metadata"), metaData}});
}

QString NetSoundPlayer::stringForErrorCode(int code)
{
    switch (code) {
    case 0: return QStringLiteral("No error.");
    case 1: return QStringLiteral("Network connection failed");
    case 2: return QStringLiteral("File stream get property failed.");
    case 3: return QStringLiteral("File stream seek failed.");
    case 4: return QStringLiteral("Parse bytes failed.");
    case 5: return QStringLiteral("Open audio file stream failed.");
    case 6: return QStringLiteral("Close audio file stream failed.");
    case 7: return QStringLiteral("No audio data found.");
    case 8: return QStringLiteral("Audio queue creation failed.");
    case 9: return QStringLiteral("Audio buffer allocation failed.");
    case 10: return QStringLiteral("Queueing of audio buffer failed.");
    case 11: return QStringLiteral("Audio queue add listener failed.");
    case 12: return QStringLiteral("Audio queue remove listener failed.");
    case 13: return QStringLiteral("Audio queue start failed.");
    case 14: return QStringLiteral("Audio queue dispose failed.");
    case 15: return QStringLiteral("Audio queue buffers don't match.");
    case 16: return QStringLiteral("Audio queue dispose failed.");
    case 17: return QStringLiteral("Audio queue stop failed.");
    case 18: return QStringLiteral("Audio queue flush failed.");
    case 20: return QStringLiteral("Audio queue get current time failed.");
    case 21: return QStringLiteral("Audio packets are larger than kAQDefaultBufSize.");
    default: return QStringLiteral("Audio playback failed");
    }
}

// Fields ------------------------------------------------------------------------------------------

int NetSoundPlayer::state() const { QMutexLocker locker(&mLock); return mState; }
int NetSoundPlayer::stopReason() const { QMutexLocker locker(&mLock); return mStopReason; }
int NetSoundPlayer::pauseReason() const { QMutexLocker locker(&mLock); return mPauseReason; }
int NetSoundPlayer::errorCode() const { QMutexLocker locker(&mLock); return mErrorCode; }
quint32 NetSoundPlayer::bitRate() const { QMutexLocker locker(&mLock); return mBitRate; }
quint32 NetSoundPlayer::numberOfChannels() const { QMutexLocker locker(&mLock); return mNumberOfChannels; }
bool NetSoundPlayer::vbr() const { QMutexLocker locker(&mLock); return mVbr; }
qint64 NetSoundPlayer::byteIndex() const { QMutexLocker locker(&mLock); return mByteIndex; }
qint64 NetSoundPlayer::fileLength() const { QMutexLocker locker(&mLock); return mFileLength; }
void NetSoundPlayer::setFileLength(qint64 length) { QMutexLocker locker(&mLock); mFileLength = length; }
qint64 NetSoundPlayer::dataOffset() const { QMutexLocker locker(&mLock); return mDataOffset; }
QByteArray NetSoundPlayer::tempAudioData() const { QMutexLocker locker(&mLock); return mTempAudioData; }
void NetSoundPlayer::setTempAudioData(const QByteArray &bytes) { QMutexLocker locker(&mLock); mTempAudioData = bytes; }
void NetSoundPlayer::appendTempAudioData(const QByteArray &bytes) { QMutexLocker locker(&mLock); mTempAudioData += bytes; }
void NetSoundPlayer::finishTempAudioData() { QMutexLocker locker(&mLock); mTempAudioComplete = true; }
QVariantMap NetSoundPlayer::httpHeaders() const { QMutexLocker locker(&mLock); return mHttpHeaders; }
void NetSoundPlayer::setHttpHeaders(const QVariantMap &headers) { QMutexLocker locker(&mLock); mHttpHeaders = headers; }
bool NetSoundPlayer::isLowStory() const { QMutexLocker locker(&mLock); return mIsLowStory; }
void NetSoundPlayer::setIsLowStory(bool low) { QMutexLocker locker(&mLock); mIsLowStory = low; }
void NetSoundPlayer::setIsRecordAudio(bool recording) { QMutexLocker locker(&mLock); mIsRecordAudio = recording; }
bool NetSoundPlayer::isMeteringEnabled() const { QMutexLocker locker(&mLock); return mMeteringEnabled; }
void NetSoundPlayer::setMeteringEnabled(bool enabled) { QMutexLocker locker(&mLock); mMeteringEnabled = enabled; }

float NetSoundPlayer::peakPowerForChannel(int channel) const
{
    QMutexLocker locker(&mLock);
    // These levels are the copies feedTick() took, so a caller on another thread does not reach
    // into the queue.
    return mMeteringEnabled && channel >= 0 && channel < int(qMin(mNumberOfChannels, 2u)) ? mPeak[channel] : 0.0f;
}

float NetSoundPlayer::averagePowerForChannel(int channel) const
{
    QMutexLocker locker(&mLock);
    return mMeteringEnabled && channel >= 0 && channel < int(qMin(mNumberOfChannels, 2u)) ? mAverage[channel] : 0.0f;
}

bool NetSoundPlayer::isFinishing() const
{
    QMutexLocker locker(&mLock);
    // A seek also passes through Stopping and Stopped, with the reason StoppingTemporarily; that
    // must not count as an end, or feeding would cease for good.
    return (mErrorCode != 0 && mState != Idle)
           || ((mState == Stopping || mState == Stopped) && mStopReason != StoppingTemporarily);
}

bool NetSoundPlayer::isWaiting() const
{
    QMutexLocker locker(&mLock);
    return isFinishing() || mState == Starting || mState == WaitingForData || mState == WaitingForQueueToStart
           || mState == Buffering;
}

bool NetSoundPlayer::runLoopShouldExit() const
{
    QMutexLocker locker(&mLock);
    // Stopping is not enough here, unlike in isFinishing(): the loop has to run on until the
    // queue's end has been reported.
    return mErrorCode != 0 || (mState == Stopped && mStopReason != StoppingTemporarily);
}

// Position and length ------------------------------------------------------------------------------

// The length the end checks use: the feeder's expected length, else (0: unknown) the bytes held
// once the feeder says they are all in, else none yet.
qint64 NetSoundPlayer::expectedLength() const
{
    if (mFileLength > 0)
        return mFileLength;
    return mTempAudioComplete ? mTempAudioData.size() : 0;
}

bool NetSoundPlayer::dataComplete() const
{
    const qint64 length = expectedLength();
    // The flag matters when the feeder finishes with no bytes at all: length and index are both 0,
    // and the data still counts as complete.
    return (length > 0 || mTempAudioComplete) && mByteIndex >= length;
}

quint32 NetSoundPlayer::calculatedBitRate() const
{
    QMutexLocker locker(&mLock);
    if (!mVbr)
        return 0; // an MP3 packet has no constant size
    // Frames averaging 418 bytes at 1152 samples and 44100 Hz last about 0.0261 s each, which
    // gives roughly 128000 bit/s.
    if (mProcessedPacketsCount > 5 && mPacketDuration != 0) {
        const double averageSize = double(mProcessedPacketsSizeTotal) / double(mProcessedPacketsCount);
        return quint32(averageSize * 8.0 / mPacketDuration);
    }
    return mBitRate;
}

double NetSoundPlayer::duration() const
{
    QMutexLocker locker(&mLock);
    double rate = calculatedBitRate();
    const qint64 length = expectedLength();
    // Without a measured rate or a length a fixed rate stands in. At 64000 bit/s, 480000 bytes of
    // audio last 60 seconds.
    if (rate == 0 || length == 0)
        rate = mIsLowStory ? 32000 : 64000;
    return double(length - mDataOffset) / (rate / 8.0);
}

double NetSoundPlayer::progress() const
{
    QMutexLocker locker(&mLock);
    if (mSampleRate > 0 && (mState == Playing || mState == Buffering || mState == Paused || isFinishing())) {
        // The queue's clock starts at 0 after a seek, so the seek target is added: 5 s played
        // after a seek to 30 gives 35.
        return qMax(0.0, mSeekTime + mQueueTime);
    }
    return 0;
}

double NetSoundPlayer::bufferFillPercentage() const
{
    QMutexLocker locker(&mBuffersLock);
    // A fraction, not a percentage: 1.0 is the count that starts playback, and it can go above
    // that.
    return double(mBuffersUsed) / kBuffersToStart;
}

// The player's thread ----------------------------------------------------------------------------

bool NetSoundPlayer::startInternal()
{
    {
        // The lock is left before the registry is entered, and stop() may have been called between
        // the launch and this point.
        QMutexLocker locker(&mLock);
        // Stopped before the thread came up: nothing to clean.
        if (mState != Starting) {
            mCleanedUp = true;
            return false;
        }
    }
    {
        QMutexLocker locker(&registryLock());
        registry().insert(kInterruptionKey, this);
    }
    BTPlayerVolumemanager::modifyVolumeByStep();
    setState(WaitingForData);
    return true;
}

void NetSoundPlayer::feedTick()
{
    QMutexLocker locker(&mLock);
    if (mCleanedUp)
        return;
    if (mQueue) {
        // Polling before writeData() frees the played buffers, so the same tick can fill them
        // again.
        mQueue->poll();
        if (mQueue) {
            // The clock and levels are copied under mLock for progress() and the power getters.
            mQueueTime = mQueue->currentTime();
            for (int channel = 0; channel < 2; ++channel) {
                mPeak[channel] = mQueue->peakPower(channel);
                mAverage[channel] = mQueue->averagePower(channel);
            }
        }
    }
    writeData();
}

void NetSoundPlayer::writeData()
{
    {
        QMutexLocker buffers(&mBuffersLock);
        // Feeding rests while more buffers are queued than a start needs, which limits how far
        // parsing runs ahead of the sound.
        if (mBuffersUsed > kBuffersToStart)
            return;
    }
    if (isFinishing())
        return;
    // Packets parsed while every buffer was playing go first.
    if (!mWaitingPackets.isEmpty()) {
        fillBuffers();
        return;
    }
    const qint64 length = mTempAudioData.size();
    // mSeekByteOffset is the read position: it moves on with each chunk, and a seek only has to
    // change it. mByteIndex follows, and dataComplete() reads it.
    mByteIndex = mSeekByteOffset;
    if (mByteIndex < length) {
        const qint64 chunk = qMin<qint64>(length - mByteIndex, kFeedBytes);
        const QByteArray bytes = mTempAudioData.mid(mByteIndex, chunk);
        mByteIndex += chunk;
        mSeekByteOffset = mByteIndex;
        parse(bytes);
    } else if (!dataComplete()) {
        if (mState == Playing) {
            // The download is behind the playback.
            onQueue([](NetSoundAudioQueue &queue) { queue.pause(); });
            mPauseReason = PausedForData;
            // start() leads out of this state through goAndPlay().
            setState(Paused);
        }
    } else if (!mEndFlushed) {
        flushAtEnd();
    }
}

void NetSoundPlayer::parse(const QByteArray &bytes)
{
    const QList<Mp3Packet> packets = mReader.append(bytes);
    // The format comes first, as handleAudioPackets() needs the sample rate to make the queue and
    // the buffer size to check the packets.
    takeFormat();
    if (mReader.hasGivenUp()) {
        failWithErrorCode(4);
        return;
    }
    handleAudioPackets(packets);
}

void NetSoundPlayer::takeFormat()
{
    // Taken once: the reader keeps its format through a seek, so the offset and rates stay those
    // of the first audio frame.
    if (mFormatTaken || !mReader.format())
        return;
    const Mp3FrameHeader &format = *mReader.format();
    mFormatTaken = true;
    mDataOffset = mReader.dataOffset();
    mSampleRate = format.sampleRate;
    mPacketDuration = format.frameDuration();
    mNumberOfChannels = quint32(format.channels);
    mPacketBufferSize = quint32(format.maxFrameSize);
}

// At the end of the data the last, partly filled buffer is played too, and an audio that never
// filled 15 buffers starts with what it has.
void NetSoundPlayer::flushAtEnd()
{
    // Set before the packets are handled, because fillBuffers() sends a partly filled buffer only
    // once this flag is up.
    mEndFlushed = true;
    const QList<Mp3Packet> packets = mReader.finish();
    takeFormat();
    if (mReader.hasGivenUp()) {
        failWithErrorCode(4);
        return;
    }
    // Flushing lets enqueueBuffer() start the queue at any buffer count, both for a short audio
    // and for a seek that lands near the end.
    if (mState == WaitingForData || (mState == Stopped && mStopReason == StoppingTemporarily))
        setState(Flushing);
    handleAudioPackets(packets);
    if (mErrorCode != 0 || !mWaitingPackets.isEmpty())
        return; // the last buffer goes once the waiting packets are placed
    if (!mFillBytes.isEmpty())
        enqueueBuffer();
    else if (mState == Flushing && mQueue)
        startQueue();
}

void NetSoundPlayer::handleAudioPackets(const QList<Mp3Packet> &packets)
{
    if (isFinishing() || packets.isEmpty())
        return;
    if (mBitRate == 0)
        mBitRate = ~0u;
    // The queue is made with the first packets, when the format is known; a seek keeps it.
    if (!mQueue && !createQueue())
        return;
    for (const Mp3Packet &packet : packets) {
        // The average covers the first packets only, so the estimated rate and length settle after
        // that many.
        if (mProcessedPacketsCount < kBitRateEstimationPackets) {
            mProcessedPacketsSizeTotal += quint64(packet.bytes.size());
            ++mProcessedPacketsCount;
        }
        // Such a packet would not fit even an empty buffer, and fillBuffers() would keep sending
        // buffers without ever placing it.
        if (quint32(packet.bytes.size()) > mPacketBufferSize) {
            failWithErrorCode(21);
            return;
        }
    }
    mWaitingPackets += packets;
    fillBuffers();
}

bool NetSoundPlayer::createQueue()
{
    // Until this is set calculatedBitRate() gives 0, and internalSeekToTime() does not move.
    mVbr = true;
    NetSoundAudioQueue::Events events;
    events.bufferPlayed = [this](int index) { bufferPlayed(index); };
    events.runningChanged = [this] { queueRunningChanged(); };
    events.decodeFailed = [this] { failWithErrorCode(4); };
    // No output is opened yet. The first enqueue does that, so a missing codec or output shows up
    // as error 8 in enqueueBuffer().
    mQueue = std::make_unique<NetSoundAudioQueue>(*mBackend, int(mSampleRate), int(mNumberOfChannels), mVolume,
                                                  std::move(events));
    mFillBytes.reserve(mPacketBufferSize);
    return true;
}

void NetSoundPlayer::fillBuffers()
{
    while (!mWaitingPackets.isEmpty() && mErrorCode == 0) {
        // The next buffer still plays: the packets wait for it.
        if (mInuse[mFillBufferIndex])
            return;
        const Mp3Packet &packet = mWaitingPackets.first();
        // With a buffer of 1045 bytes and frames of 418, two frames make 836 and a third would
        // make 1254, so the buffer leaves with two. The packet stays first in line and is tried
        // again, after a check that the next buffer is free.
        if (quint32(mFillBytes.size() + packet.bytes.size()) > mPacketBufferSize) {
            enqueueBuffer();
            continue;
        }
        mFillBytes += packet.bytes;
        mFillDuration += mPacketDuration;
        ++mPacketsFilled;
        mWaitingPackets.removeFirst();
        if (mPacketsFilled == kMaxPacketDescs)
            enqueueBuffer();
    }
    // The last buffer need not be full, but it must wait for all packets to be placed and for its
    // slot to be free.
    if (mWaitingPackets.isEmpty() && mEndFlushed && !mFillBytes.isEmpty() && !mInuse[mFillBufferIndex])
        enqueueBuffer();
}

void NetSoundPlayer::enqueueBuffer()
{
    qint64 used = 0;
    {
        QMutexLocker buffers(&mBuffersLock);
        mInuse[mFillBufferIndex] = true;
        // The count is copied under the lock, so the start decision below uses the value this
        // buffer produced.
        used = ++mBuffersUsed;
    }
    if (!mQueue->enqueue(int(mFillBufferIndex), mFillBytes, mFillDuration)) {
        failWithErrorCode(8);
        return;
    }
    // After a seek, Stopped with the reason StoppingTemporarily is the state in which the buffers
    // refill. Comparing for equality starts the queue at the moment the count is reached.
    const bool restartAfterSeek = mState == Stopped && mStopReason == StoppingTemporarily && used == kBuffersToStart;
    if (((mState == WaitingForData || mState == Buffering) && used == kBuffersToStart) || restartAfterSeek
        || mState == Flushing)
        startQueue();
    // The ring moves on only after the queue has taken the bytes under the present index.
    mFillBufferIndex = (mFillBufferIndex + 1) % kBufferCount;
    mFillBytes.clear();
    mFillDuration = 0;
    mPacketsFilled = 0;
}

void NetSoundPlayer::startQueue()
{
    const bool wasBuffering = mState == Buffering;
    if (!mQueue->start()) {
        failWithErrorCode(13);
        return;
    }
    // This has to be set before the poll, since queueRunningChanged() turns WaitingForQueueToStart
    // into Playing and ignores a start in other states.
    setState(wasBuffering ? Playing : WaitingForQueueToStart);
    // The output runs once started: heard now rather than at the next tick.
    mQueue->poll();
}

void NetSoundPlayer::bufferPlayed(int index)
{
    QMutexLocker buffers(&mBuffersLock);
    if (index < 0 || index >= kBufferCount) {
        // failWithErrorCode() takes mLock, which comes before mBuffersLock in loopSlice(); letting
        // go first keeps that order.
        buffers.unlock();
        failWithErrorCode(15);
        return;
    }
    // A buffer is counted down only while marked in use, so a repeated report cannot lower the
    // count twice.
    if (mInuse[index]) {
        mInuse[index] = false;
        --mBuffersUsed;
    }
}

void NetSoundPlayer::queueRunningChanged()
{
    // The event does not say whether the output began or ended; the state tells which was awaited.
    if (mState == WaitingForQueueToStart) {
        setState(Playing);
    } else if (mState == Stopping) {
        setState(Stopped);
        // After a seek's stop this is false and the loop runs on to refill the buffers.
        if (runLoopShouldExit())
            mDriver->hurry();
    }
}

// False tells the caller that the loop is over: the player has been cleaned up and takes no more
// slices.
bool NetSoundPlayer::loopSlice()
{
    QMutexLocker locker(&mLock);
    if (mCleanedUp)
        return false;
    if (mSeekWasRequested) {
        mSeekWasRequested = false;
        // A target in the last tenth of a second ends the audio: with 60 s in all, from 59.9 on.
        if (mRequestedSeekTime >= duration() - 0.1) {
            mStopReason = StoppingEndOfFile;
            setState(Stopping);
            // Without a queue no change of running would ever be reported, so Stopped is set
            // directly.
            mQueue ? mQueue->stop() : setState(Stopped);
        } else {
            internalSeekToTime(mRequestedSeekTime);
        }
    }
    // All bytes must have been fed as well, because the length is an estimate from the bit rate
    // and may be reached early.
    if (mState == Playing && dataComplete() && progress() >= duration() - 0.1) {
        // The normal end of an audio.
        mStopReason = StoppingEndOfFile;
        setState(Stopping);
        mQueue->stop();
    }
    {
        QMutexLocker buffers(&mBuffersLock);
        if (mBuffersUsed == 0 && mState == Playing && !dataComplete() && mQueue)
            mQueue->pause(); // the feed marks the pause when it finds no bytes
    }
    if (runLoopShouldExit()) {
        // The queue is destroyed here, on the thread that works it.
        cleanUp();
        return false;
    }
    return true;
}

void NetSoundPlayer::internalSeekToTime(double seconds)
{
    const qint64 length = expectedLength();
    // Without a rate and a length a time cannot be turned into a byte position, and the request is
    // dropped.
    if (calculatedBitRate() == 0 || length <= 0)
        return;
    const double total = duration();
    // Time maps linearly to bytes: with audio from 1000 to 481000 and 60 s in all, 30 s gives 1000
    // + 240000 = 241000.
    qint64 offset = mDataOffset + qint64(seconds / total * double(length - mDataOffset));
    // The target stays two buffer sizes short of the end; the outer qMax wins when the audio is
    // shorter than that.
    offset = qMax(mDataOffset, qMin(offset, length - 2 * qint64(mPacketBufferSize)));
    mSeekByteOffset = offset;
    // The offset will often fall inside a frame; the restarted reader searches on to the next
    // confirmed one.
    mReader.restartAt(offset);
    // Packets and bytes from the old position must not reach the new session.
    mWaitingPackets.clear();
    mFillBytes.clear();
    mFillDuration = 0;
    mPacketsFilled = 0;
    // The data will reach its end a second time, and the tail has to be flushed again then.
    mEndFlushed = false;
    mSeekTime = seconds;
    mQueueTime = 0;
    // StoppingTemporarily keeps the loop alive to refill and restart. Within the last four seconds
    // the seek ends the audio instead: of 60 s, a target of 56 ends it and 55 plays on.
    mStopReason = total - seconds <= 4.0 ? StoppingEndOfFile : StoppingTemporarily;
    setState(Stopping);
    // Stopping the queue returns its buffers through bufferPlayed() at once, so mBuffersUsed
    // counts up afresh for the new position.
    mQueue ? mQueue->stop() : setState(Stopped);
}

void NetSoundPlayer::cleanUp()
{
    // Destroying the queue stops the output without raising events, so no callback arrives during
    // the cleanup.
    mQueue.reset();
    mTempAudioData.clear();
    mHttpHeaders.clear();
    mWaitingPackets.clear();
    mFillBytes.clear();
    mPacketsFilled = 0;
    mSeekByteOffset = 0;
    mPacketBufferSize = 0;
    // From here feedTick() and loopSlice() do nothing, even if they are called again.
    mCleanedUp = true;
    // An error can lead here from a state that never passed through Stopping, so Stopped is set in
    // any case.
    setState(Stopped);
    unregisterPlayer(this);
}

// Interruptions ----------------------------------------------------------------------------------

NetSoundPlayer *NetSoundPlayer::interruptionReceiver()
{
    QMutexLocker locker(&registryLock());
    return registry().value(kInterruptionKey);
}

void NetSoundPlayer::interruptionChanged(bool began)
{
    // Heard on the main thread after the registry is left: the player's own lock is never taken under it.
    QMutexLocker locker(&registryLock());
    // The destructor unregisters under this same lock, so a player found here still exists while
    // the call is queued; Qt discards the call if the player goes before it runs.
    if (NetSoundPlayer *player = registry().value(kInterruptionKey))
        QMetaObject::invokeMethod(
            player, [player, began] { player->handleInterruptionChangeToState(began); }, Qt::QueuedConnection);
}

void NetSoundPlayer::handleInterruptionChangeToState(bool began)
{
    QMutexLocker locker(&mLock);
    // Only a player that was sounding is marked, so one the user had paused stays paused when the
    // interruption ends.
    if (began && mState == Playing) {
        pause();
        mInterruptByPhone = true;
    } else if (!began && mInterruptByPhone) {
        // start() resumes from Paused alone: if the user stopped the player during the
        // interruption, nothing happens.
        start();
        mInterruptByPhone = false;
    }
}
