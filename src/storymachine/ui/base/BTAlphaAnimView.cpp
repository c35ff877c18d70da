/*
 * Runs as a chain of single-shot timer steps: btStartAnim applies the first opacity, and each
 * timeout enters btChangeImage, which moves the shared index, repaints and arms the timer again.
 * The delay is worked out anew for each step, so steps may differ in length.
 */
#include "BTAlphaAnimView.h"

#include <QPainter>

BTAlphaAnimView::BTAlphaAnimView(const QRect &frame, const QList<double> &alphas, double duration, bool loop,
                                 QWidget *parent)
    : QLabel(parent), mAlphaArr(alphas), mAnimDuration(duration), mLoopFlg(loop)
{
    setGeometry(frame);
    setScaledContents(true);
    mStep.setSingleShot(true);
    connect(&mStep, &QZ_Timer::timeout, this, &BTAlphaAnimView::btChangeImage);
}

void BTAlphaAnimView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setOpacity(mOpacity);
    painter.drawPixmap(contentsRect(), pixmap());
}

void BTAlphaAnimView::btStartAnim()
{
    mStep.stop();
    mCurIdx = 0;
    // With no opacities nothing is armed, and the picture keeps the opacity it has.
    if (mAlphaArr.isEmpty())
        return;
    btSetCurFrame();
    scheduleNext();
}

void BTAlphaAnimView::btStopAnim()
{
    mStep.stop();
    mCurIdx = 0;
    btSetCurFrame();
}

void BTAlphaAnimView::btChangeImage()
{
    // The index runs one past the end. With three opacities it goes 0, 1, 2, 3: at 3 the last
    // opacity stays for one more delay, and only the next timeout wraps to 0 or stops.
    if (mCurIdx >= 0 && mCurIdx < mAlphaArr.size()) {
        ++mCurIdx;
    } else if (mLoopFlg) {
        mCurIdx = 0;
    } else {
        btStopAnim();
        return;
    }
    btSetCurFrame();
    scheduleNext();
}

void BTAlphaAnimView::btSetCurFrame()
{
    if (mCurIdx >= 0 && mCurIdx < mAlphaArr.size()) {
        mOpacity = mAlphaArr.at(mCurIdx);
        update();
    }
}

float BTAlphaAnimView::getDelayCurTime() const
{
    // A time set for the index wins; otherwise the duration is shared equally, so 2 s over four
    // opacities is 0.5 s each. Past the end, without a set time, the wait is 1 s.
    if (mCurIdx >= 0 && mCurIdx < mTimeArr.size())
        return float(mTimeArr.at(mCurIdx));
    if (mCurIdx >= 0 && mCurIdx < mAlphaArr.size())
        return float(mAnimDuration / mAlphaArr.size());
    return 1.0f;
}

void BTAlphaAnimView::scheduleNext()
{
    mStep.start(qRound64(double(getDelayCurTime()) * 1000));
}
