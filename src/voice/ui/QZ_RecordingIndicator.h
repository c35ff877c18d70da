#pragma once

#include <QLabel>

class QZ_Timer;

// The microphone shown in the middle of the chat while the guardian holds to talk: its six
// pictures cycle once a second.
class QZ_RecordingIndicator : public QLabel {
    Q_OBJECT
public:
    static constexpr int kSide = 120;

    explicit QZ_RecordingIndicator(QWidget *parent);

    void showRecordingIndicator(bool shown);

private:
    void nextFrame();

    QZ_Timer *mMicrophoneFrames;
    int mMicrophoneFrame = 0;
};
