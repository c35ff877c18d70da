#pragma once

#include "QZ_Timer.h"

#include <QLabel>
#include <QStringList>

class BTFrameAnimViewDelegate {
public:
    virtual ~BTFrameAnimViewDelegate() = default;
    virtual void onBTFrameAnimFinish() = 0;
};

// Steps through the module's pictures, each for its time of the time list (else the duration
// shared out over the pictures); after the last picture one more step of 1 s, then the run
// starts again (looping) or ends and tells the delegate. One chain of steps at a time: starting
// again restarts it; the chain's timer dies with the view.
class BTFrameAnimView : public QLabel {
    Q_OBJECT
public:
    BTFrameAnimView(const QRect &frame, const QStringList &imgPaths, double duration, bool loop,
                    QWidget *parent = nullptr);

    void btStartAnim();
    void btStopAnim();
    // Seconds per step; empty for the shared-out duration.
    void btSetTimeArr(const QList<double> &times) { mTimeArr = times; }
    void btChangeImage();
    void btSetCurFrame();
    float getDelayCurTime() const;

    QString curImgPath() const { return mCurImgPath; }
    qint64 curIdx() const { return mCurIdx; }
    bool isAnimating() const { return mStep.isActive(); }
    // Not owned.
    void setBtDelegate(BTFrameAnimViewDelegate *delegate) { mDelegate = delegate; }

private:
    void scheduleNext();

    QStringList mImgPaths;
    double mAnimDuration;
    bool mLoopFlg;
    qint64 mCurIdx = 0;
    QList<double> mTimeArr;
    QString mCurImgPath;
    BTFrameAnimViewDelegate *mDelegate = nullptr;
    QZ_Timer mStep;
};
