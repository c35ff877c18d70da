#pragma once

#include "QZ_Timer.h"

#include <QLabel>

// Steps the opacity of its picture through a list, timed as BTFrameAnimView steps its pictures;
// a run that does not loop ends back at the first opacity. It draws its picture at that opacity
// itself: an opacity effect cannot paint inside a card that fades with an effect of its own.
class BTAlphaAnimView : public QLabel {
    Q_OBJECT
public:
    BTAlphaAnimView(const QRect &frame, const QList<double> &alphas, double duration, bool loop,
                    QWidget *parent = nullptr);

    void btStartAnim();
    void btStopAnim();
    void btSetTimeArr(const QList<double> &times) { mTimeArr = times; }
    void btChangeImage();
    void btSetCurFrame();
    float getDelayCurTime() const;

    double opacity() const { return mOpacity; }
    bool isAnimating() const { return mStep.isActive(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void scheduleNext();

    QList<double> mAlphaArr;
    double mAnimDuration;
    bool mLoopFlg;
    qint64 mCurIdx = 0;
    QList<double> mTimeArr;
    double mOpacity = 1.0;
    QZ_Timer mStep;
};
