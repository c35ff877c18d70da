#pragma once

#include "QZ_PcmStreamOutput.h"

#include <QAudioFormat>
#include <QTimer>

#include <memory>

class QAudioSink;
class QIODevice;

// QtMultimedia's sink fed in push mode: samples wait in a queue and go to the device as it has
// room, checked every 10 ms on the opening thread. Samples the device does not take in their own
// form are resampled and spread to its preferred one.
class QZ_AudioSinkPcmStream : public QZ_PcmStreamOutput {
public:
    QZ_AudioSinkPcmStream();
    ~QZ_AudioSinkPcmStream() override;

    bool open(int sampleRate, int channels) override;
    void write(const QByteArray &samples) override;
    bool start() override;
    void pause() override;
    void stop() override;
    qint64 processedUSecs() const override;
    void setVolume(float volume) override;

private:
    void push();

    int mSampleRate = 0;
    int mChannels = 0;
    QAudioFormat mFormat; // the device's
    bool mConverted = false;
    std::unique_ptr<QAudioSink> mSink;
    QIODevice *mDevice = nullptr; // the sink's, while started
    QByteArray mWaiting;
    float mVolume = 1.0f;
    QTimer mPushTimer;
};
