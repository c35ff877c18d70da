#pragma once

#include "QZ_AudioRecorder.h"
#include "QZ_Clock.h"
#include "QZ_WavHeader.h"

#include <QFile>
#include <QtEndian>

// The recorder of tests and the demo: it "records" as long as the clock runs (virtual time in
// tests) and writes a fixture of that length on stop, a quiet tone of mono 16-bit samples at
// 8000 Hz. Without a microphone it records nothing, like a refused permission.
class QZ_FixtureAudioRecorder : public QZ_AudioRecorder {
public:
    static constexpr int kSampleRate = 8000;

    void setMicrophone(bool present) { mMicrophone = present; }
    // The files recorded, in order.
    QStringList files;

    bool record(const QString &wavPath) override
    {
        if (!mMicrophone || isRecording())
            return false;
        mPath = wavPath;
        mStartedAt = QZ_Clock::currentMSecsSinceEpoch();
        return true;
    }
    bool isRecording() const override { return !mPath.isEmpty(); }
    double currentTime() const override
    {
        return isRecording() ? double(QZ_Clock::currentMSecsSinceEpoch() - mStartedAt) / 1000.0 : 0.0;
    }
    void stop() override
    {
        if (!isRecording())
            return;
        const qint64 samples = qint64(currentTime() * kSampleRate);
        QByteArray data(samples * 2, Qt::Uninitialized);
        for (qint64 i = 0; i < samples; ++i)
            qToLittleEndian<qint16>(qint16((i % 16 < 8) ? 400 : -400), data.data() + 2 * i);
        QFile file(mPath);
        if (file.open(QIODevice::WriteOnly))
            file.write(QZ_WavHeader::make(kSampleRate, quint32(data.size())) + data);
        files << mPath;
        mPath.clear();
    }

private:
    bool mMicrophone = true;
    QString mPath;
    qint64 mStartedAt = 0;
};
