#include "BTAlphaAnimView.h"

#include <QGraphicsOpacityEffect>

BTAlphaAnimView::BTAlphaAnimView(const QRect &frame, const QList<double> &alphas, double duration, bool loop,
                                 QWidget *parent)
    : QLabel(parent), mAlphaArr(alphas), mAnimDuration(duration), mLoopFlg(loop),
      mOpacity(new QGraphicsOpacityEffect(this))
{
    setGeometry(frame);
    setScaledContents(true);
    setGraphicsEffect(mOpacity);
    mStep.setSingleShot(true);
    connect(&mStep, &QZ_Timer::timeout, this, &BTAlphaAnimView::btChangeImage);
}

double BTAlphaAnimView::opacity() const
{
    return mOpacity->opacity();
}

void BTAlphaAnimView::btStartAnim()
{
    mStep.stop();
    mCurIdx = 0;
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
    if (mCurIdx >= 0 && mCurIdx < mAlphaArr.size())
        mOpacity->setOpacity(mAlphaArr.at(mCurIdx));
}

float BTAlphaAnimView::getDelayCurTime() const
{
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
