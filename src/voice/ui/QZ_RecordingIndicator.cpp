#include "QZ_RecordingIndicator.h"

#include "QZ_Timer.h"
#include "QZ_ViewStyle.h"

#include <QPainter>

namespace {
constexpr int kMicrophoneFrames = 6;
}

QZ_RecordingIndicator::QZ_RecordingIndicator(QWidget *parent) : QLabel(parent), mMicrophoneFrames(new QZ_Timer(this))
{
    setObjectName(QStringLiteral("mRecordingView"));
    resize(kSide, kSide);
    setAlignment(Qt::AlignCenter);
    hide();
    connect(mMicrophoneFrames, &QZ_Timer::timeout, this, &QZ_RecordingIndicator::nextFrame);
}

void QZ_RecordingIndicator::nextFrame()
{
    mMicrophoneFrame = mMicrophoneFrame % kMicrophoneFrames + 1;
    QPixmap frame = QZ_ViewStyle::image(QStringLiteral("qzvoice_recording_bg.png"));
    QPainter painter(&frame);
    painter.drawPixmap(frame.rect(), QZ_ViewStyle::image(QStringLiteral("qzvoice_microphone_%1.png").arg(mMicrophoneFrame)));
    painter.end();
    setPixmap(frame);
}

void QZ_RecordingIndicator::showRecordingIndicator(bool shown)
{
    setVisible(shown);
    if (shown) {
        raise();
        mMicrophoneFrame = 0;
        nextFrame();
        mMicrophoneFrames->start(1000 / kMicrophoneFrames);
    } else {
        mMicrophoneFrames->stop();
    }
}
