#pragma once

#include "QZ_HttpJob.h"

// One story's bytes as they arrive, from an offset when bytes are held already ("Range:
// bytes=n-"). A "206" with a "Content-Range" that starts there resumes; a "200" starts over from
// the first byte. 20 s without a byte moving is a time-out. A story is at most kMaxStoryBytes:
// an answer announcing more, or bringing more, ends the download before those bytes are passed on.
class AudioStoryDownload : public QZ_HttpJob {
    Q_OBJECT
public:
    static constexpr qint64 kTimeoutMsecs = 20 * 1000;
    // Over two hours at 64 kbit/s, far beyond any story; the player holds a story whole.
    static constexpr qint64 kMaxStoryBytes = 64 * 1024 * 1024;

    AudioStoryDownload(const QUrl &url, qint64 from, QObject *parent = nullptr);

    // Whether the answer continues the bytes held (else it starts from the first byte).
    bool isResumed() const { return mResumed; }
    // The whole story's length as the server announced it; 0 when it did not.
    qint64 totalLength() const { return mTotal; }
    // The answer ended because the story is larger than kMaxStoryBytes.
    bool isTooLarge() const { return mTooLarge; }

signals:
    // The first call of a download that starts over comes with startsOver set.
    void bytesArrived(const QByteArray &bytes, bool startsOver);

protected:
    Status streamArrived(QNetworkReply *reply) override;
    Status prepareResult(const QByteArray &body) override;

private:
    Status tooLarge();

    qint64 mFrom;
    bool mBegun = false;
    bool mResumed = false;
    bool mAnnouncedStart = false;
    bool mTooLarge = false;
    qint64 mTotal = 0;
    qint64 mEnd = 0; // the story's bytes up to the last passed on
};
