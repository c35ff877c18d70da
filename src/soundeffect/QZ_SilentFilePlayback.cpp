#include "QZ_SilentFilePlayback.h"

#include <QAudioBuffer>
#include <QUrl>

QZ_SilentFilePlayback::QZ_SilentFilePlayback()
{
    mLengthPassed.setSingleShot(true);
    QObject::connect(&mLengthPassed, &QTimer::timeout, &mDecoder, [this] { end(true); });
    QObject::connect(&mDecoder, &QAudioDecoder::bufferReady, &mDecoder, [this] {
        while (mDecoder.bufferAvailable())
            mLengthUsecs += mDecoder.read().duration();
    });
    // Queued: a decoder that fails at once still reports from the event loop. What comes while a
    // later file is being read belongs to an earlier one.
    QObject::connect(
        &mDecoder, &QAudioDecoder::finished, &mDecoder,
        [this] {
            if (!mDecoder.isDecoding())
                decoded();
        },
        Qt::QueuedConnection);
    QObject::connect(
        &mDecoder, qOverload<QAudioDecoder::Error>(&QAudioDecoder::error), &mDecoder,
        [this](QAudioDecoder::Error) {
            if (mPlaying && mEnded && !mDecoder.isDecoding() && !mLengthPassed.isActive())
                end(false);
        },
        Qt::QueuedConnection);
}

void QZ_SilentFilePlayback::start(const QString &file, bool loop, Ended ended)
{
    stop();
    mPlaying = true;
    if (loop)
        return; // never ends, so its length does not matter
    mEnded = std::move(ended);
    mLengthUsecs = 0;
    mSinceStart.start();
    if (file.startsWith(QLatin1Char(':'))) {
        mResource.setFileName(file);
        mResource.open(QIODevice::ReadOnly);
        mDecoder.setSourceDevice(&mResource);
    } else {
        mDecoder.setSource(QUrl::fromLocalFile(file));
    }
    mDecoder.start();
}

void QZ_SilentFilePlayback::decoded()
{
    if (!mPlaying || !mEnded)
        return;
    mDecoder.stop();
    if (mLengthUsecs <= 0) {
        end(false); // nothing in it could be read as sound
        return;
    }
    mLengthPassed.start(int(std::max<qint64>(0, mLengthUsecs / 1000 - mSinceStart.elapsed())));
}

void QZ_SilentFilePlayback::end(bool successfully)
{
    Ended ended = std::move(mEnded);
    stop();
    if (ended)
        ended(successfully);
}

void QZ_SilentFilePlayback::stop()
{
    mPlaying = false;
    mEnded = nullptr;
    mLengthPassed.stop();
    mDecoder.stop();
    mResource.close();
}
