#include "QZ_PcmSourceRecorder.h"

#include "QZ_AudioLog.h"
#include "QZ_WavHeader.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QDebug>
#include <QMediaDevices>

namespace {
constexpr int kVoiceRate = 8000;

// Mono 16-bit at 8000 Hz, else at the input's preferred rate; invalid when it takes neither.
QAudioFormat formatFor(const QAudioDevice &device)
{
    QAudioFormat format;
    format.setSampleRate(kVoiceRate);
    format.setChannelCount(1);
    format.setSampleFormat(QAudioFormat::Int16);
    if (device.isFormatSupported(format))
        return format;
    format.setSampleRate(device.preferredFormat().sampleRate());
    return device.isFormatSupported(format) ? format : QAudioFormat();
}
} // namespace

QZ_PcmSourceRecorder::QZ_PcmSourceRecorder() = default;

QZ_PcmSourceRecorder::~QZ_PcmSourceRecorder()
{
    stop();
}

bool QZ_PcmSourceRecorder::record(const QString &wavPath)
{
    stop();
    const QAudioDevice device = QMediaDevices::defaultAudioInput();
    const QAudioFormat format = device.isNull() ? QAudioFormat() : formatFor(device);
    // A machine without a microphone records nothing, and the screen says so; a microphone that
    // fails is a fault.
    if (device.isNull()) {
        qCDebug(lcAudio) << "Init audioRecorder error: no audio input";
        return false;
    }
    if (!format.isValid()) {
        qCWarning(lcAudio) << "Init audioRecorder error: no mono 16-bit input";
        return false;
    }
    mFile.setFileName(wavPath);
    if (!mFile.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        qCWarning(lcAudio) << "Init audioRecorder error:" << mFile.errorString();
        return false;
    }
    mSampleRate = format.sampleRate();
    mFile.write(QZ_WavHeader::make(quint32(mSampleRate), 0));
    mSource = std::make_unique<QAudioSource>(device, format);
    mSource->start(&mFile);
    if (mSource->error() != QAudio::NoError) {
        qCWarning(lcAudio) << "Init audioRecorder error: the input did not start";
        stop();
        mFile.remove();
        return false;
    }
    qCDebug(lcAudio) << "已经开始录音了";
    return true;
}

bool QZ_PcmSourceRecorder::isRecording() const
{
    return mSource != nullptr;
}

double QZ_PcmSourceRecorder::currentTime() const
{
    return mSource ? double(mSource->processedUSecs()) / 1e6 : 0.0;
}

void QZ_PcmSourceRecorder::stop()
{
    if (mSource)
        mSource->stop();
    mSource.reset();
    if (!mFile.isOpen())
        return;
    // The header learns the data's size only now.
    const qint64 dataBytes = qMax<qint64>(0, mFile.size() - QZ_WavHeader::kSize);
    mFile.seek(0);
    mFile.write(QZ_WavHeader::make(quint32(mSampleRate), quint32(dataBytes)));
    mFile.close();
}

// The entry the application looks up with its first recording.
extern "C" Q_DECL_EXPORT QZ_AudioRecorder *qz_createAudioRecorder()
{
    return new QZ_PcmSourceRecorder;
}
