/*
 * Runs one recording at a time from press to release. The WAV name doubles as the state: it is set
 * once the recorder has started and cleared last, after the files were sent or removed. Release,
 * cancel and the meter's limit all go through stopRecorder(), and only a long enough recording
 * reaches the exchange.
 */
#include "QZ_HoldToTalk.h"

#include "QZ_AudioRecorder.h"
#include "QZ_FolderFile.h"
#include "QZ_GlobalData.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_SocketObject.h"
#include "QZ_VoiceConverter.h"
#include "QZ_VoiceManagerment.h"

#include <QtMath>

#include <algorithm>

QZ_HoldToTalk::QZ_HoldToTalk(QObject *parent) : QObject(parent)
{
    connect(&mMeter, &QZ_Timer::timeout, this, &QZ_HoldToTalk::timerFired);
}

QZ_HoldToTalk::~QZ_HoldToTalk()
{
    // A recording still running when the object goes is stopped and its files removed, with no
    // signal sent.
    if (isRecording()) {
        QZ_AudioRecorder::instance().stop();
        removeFiles();
    }
}

bool QZ_HoldToTalk::isRecording() const
{
    return !mWavName.isEmpty();
}

int QZ_HoldToTalk::roundedSeconds(double length)
{
    // 3.2 s is sent as 4, and 0.4 s would give 1; 11.3 s, reached when the meter fires late, gives
    // 12.
    return qBound(1, int(std::ceil(length)), kMaxSeconds);
}

void QZ_HoldToTalk::startRecordAction()
{
    if (isRecording())
        return;
    const QString name = QZ_SocketObject::getCurrentDate() + QStringLiteral(".wav");
    if (!QZ_AudioRecorder::instance().record(QZ_GlobalData::shareQZData()->getLuvetraVoicePath() + name)) {
        // No input device counts as a refused microphone.
        QZ_Notifier::instance().showAlert(
            QZ_Localizable::text("无法录音"),
            QZ_Localizable::text("请在本机的隐私设置中允许尼博斯访问本机的麦克风"),
            {QZ_Localizable::text("确定")});
        return;
    }
    // Set only after the recorder accepted the file, so a failed start leaves isRecording() false.
    mWavName = name;
    mLength = 0;
    mMeter.setSingleShot(false);
    mMeter.start(kMeterMsecs);
    emit recordingChanged(true);
}

void QZ_HoldToTalk::timerFired()
{
    mLength = QZ_AudioRecorder::instance().currentTime();
    // The length is checked every 320 ms, so a recording can run somewhat past 11 s before it ends
    // here.
    if (mLength >= kAutoStopSeconds)
        endRecording();
}

void QZ_HoldToTalk::stopRecorder()
{
    mMeter.stop();
    // Read again before the stop, since the meter's last reading may be 320 ms old and a short
    // press may have none.
    mLength = QZ_AudioRecorder::instance().currentTime();
    QZ_AudioRecorder::instance().stop();
    emit recordingChanged(false);
}

void QZ_HoldToTalk::endRecording()
{
    if (!isRecording())
        return;
    stopRecorder();
    if (mLength < kMinimumSeconds) {
        // The files go before the name is cleared, because removeFiles() builds both paths from
        // it.
        removeFiles();
        mWavName.clear();
        QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), QZ_Localizable::text("语音最短时长一秒"),
                                          {QZ_Localizable::text("确定")});
        return;
    }
    handleDataSource();
    mWavName.clear();
}

void QZ_HoldToTalk::cancelRecordAction()
{
    if (!isRecording())
        return;
    stopRecorder();
    removeFiles();
    mWavName.clear();
}

void QZ_HoldToTalk::handleDataSource()
{
    // The exchange converts the recording to AMR itself, once; a voice it could not make is not in
    // flight after the call.
    QZ_VoiceManagerment *exchange = QZ_VoiceManagerment::shareInstance();
    const QString voiceId = QZ_SocketObject::getCurrentDate();
    exchange->sendVoiceTo(mImei, mWavName, voiceId, roundedSeconds(mLength));
    const QList<QZ_LuvetraVoiceMode> &inFlight = exchange->voiceInfoArray();
    // The direction, id and file name must all match, so another voice in flight is not taken for
    // this one.
    const bool sent = std::any_of(inFlight.cbegin(), inFlight.cend(), [&](const QZ_LuvetraVoiceMode &voice) {
        return !voice.mIsRecieved && voice.mVoiceId == voiceId && voice.mVoiceWavPath == mWavName;
    });
    if (!sent) {
        removeFiles();
        return;
    }
    emit voiceSent();
}

void QZ_HoldToTalk::removeFiles() const
{
    const QString folder = QZ_GlobalData::shareQZData()->getLuvetraVoicePath();
    QZ_FolderFile::remove(folder, mWavName);
    // The AMR file made from the recording has the same base name.
    QZ_FolderFile::remove(folder, QZ_VoiceConverter::swapExtension(mWavName, QStringLiteral("amr")));
}
