/*
 * Plays a list of pictures in a label, one single-shot timer step at a time. Each step moves the
 * index, shows its picture and arms the timer with that index's delay. After the last picture the
 * index waits one past the end, then play either loops or returns to the first picture and tells
 * the delegate.
 */
#include "BTFrameAnimView.h"

#include "BundleUtil.h"

BTFrameAnimView::BTFrameAnimView(const QRect &frame, const QStringList &imgPaths, double duration, bool loop,
                                 QWidget *parent)
    : QLabel(parent), mImgPaths(imgPaths), mAnimDuration(duration), mLoopFlg(loop)
{
    setGeometry(frame);
    setScaledContents(true);
    mStep.setSingleShot(true);
    connect(&mStep, &QZ_Timer::timeout, this, &BTFrameAnimView::btChangeImage);
    btSetCurFrame();
}

void BTFrameAnimView::btStartAnim()
{
    mStep.stop();
    mCurIdx = 0;
    if (mImgPaths.isEmpty())
        return;
    btSetCurFrame();
    scheduleNext();
}

void BTFrameAnimView::btStopAnim()
{
    mStep.stop();
    mCurIdx = 0;
    btSetCurFrame();
}

void BTFrameAnimView::btChangeImage()
{
    if (mCurIdx >= 0 && mCurIdx < mImgPaths.size()) {
        ++mCurIdx;
    } else if (mLoopFlg) {
        mCurIdx = 0;
    } else {
        btStopAnim();
        if (mDelegate)
            mDelegate->onBTFrameAnimFinish();
        return;
    }
    btSetCurFrame();
    scheduleNext();
}

void BTFrameAnimView::btSetCurFrame()
{
    if (mCurIdx < 0 || mCurIdx >= mImgPaths.size())
        return;
    const QString &name = mImgPaths.at(mCurIdx);
    if (name == mCurImgPath)
        return;
    // Kept before loading, so a name that fails leaves the old picture up and is not retried by
    // the next call.
    mCurImgPath = name;
    const QPixmap picture = BundleUtil::imageFromBundleImageNamed(name);
    if (!picture.isNull())
        setPixmap(picture);
}

float BTFrameAnimView::getDelayCurTime() const
{
    if (mCurIdx >= 0 && mCurIdx < mTimeArr.size())
        return float(mTimeArr.at(mCurIdx));
    // Without own times, 3 pictures over 6 seconds get 2 seconds each; index 3, past the end, gets
    // 1.
    if (mCurIdx >= 0 && mCurIdx < mImgPaths.size())
        return float(mAnimDuration / mImgPaths.size());
    return 1.0f;
}

void BTFrameAnimView::scheduleNext()
{
    mStep.start(qRound64(double(getDelayCurTime()) * 1000));
}
