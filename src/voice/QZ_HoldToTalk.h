#pragma once

#include "QZ_Timer.h"

#include <QObject>
#include <QString>

// Hold to talk: a press records the microphone into a new WAV file of the voice folder, a meter
// reads the length every 0.32 s and stops at 11 s; on release a recording of at least one second
// becomes AMR and is handed to the chat exchange as a voice of 1 to 12 whole seconds. Recordings
// that are too short, cancelled, or fail to convert leave no file behind.
class QZ_HoldToTalk : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMeterMsecs = 320;
    static constexpr double kAutoStopSeconds = 11.0;
    static constexpr double kMinimumSeconds = 1.0;
    static constexpr int kMaxSeconds = 12;

    explicit QZ_HoldToTalk(QObject *parent = nullptr);
    ~QZ_HoldToTalk() override;

    // The watch the voice goes to.
    void setImei(const QString &imei) { mImei = imei; }

    // Starts recording (nothing while one runs); without a microphone shows "无法录音".
    void startRecordAction();
    // Released on the button: too short is refused with an alert, else converted and sent.
    void endRecording();
    // Released outside the button: stopped, nothing sent.
    void cancelRecordAction();
    bool isRecording() const;
    double recordedLength() const { return mLength; }

    // The length sent: whole seconds rounded up, 1 to 12.
    static int roundedSeconds(double length);

signals:
    void recordingChanged(bool recording);
    // A voice was handed to the exchange.
    void voiceSent();

private:
    void timerFired();
    void stopRecorder();
    void handleDataSource();
    void removeFiles() const;

    QZ_Timer mMeter;
    QString mImei;
    QString mWavName;
    double mLength = 0;
};
