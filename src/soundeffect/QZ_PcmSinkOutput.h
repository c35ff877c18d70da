#pragma once

#include <QAudioFormat>
#include <QBuffer>
#include <QVector>

#include <memory>

class QAudioSink;

// Voice messages' samples to the default audio output through QAudioSink, without a codec: mono
// 16-bit at their own rate where the output takes it, else resampled and spread to the output's
// preferred rate and channels.
class QZ_PcmSinkOutput {
public:
    QZ_PcmSinkOutput();
    ~QZ_PcmSinkOutput();

    // Plays nothing, with one warning, when there is no output or it takes no form of the samples.
    void play(const QVector<qint16> &samples, int sampleRate);
    void stop();
    bool isPlaying() const;
    void setVolume(float volume);

    // The samples laid out for the format: resampled to its rate, copied into each channel,
    // 16-bit or float.
    static QByteArray render(const QVector<qint16> &samples, int sampleRate, const QAudioFormat &format);

private:
    QBuffer mBuffer;
    std::unique_ptr<QAudioSink> mSink;
    float mVolume = 1.0f;
};
