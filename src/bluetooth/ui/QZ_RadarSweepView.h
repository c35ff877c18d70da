#pragma once

#include "QZ_Timer.h"

#include <QPixmap>
#include <QWidget>

// The accompany page's radar: its background picture and the sweep turning over it, 10 degrees
// every 0.1 s against the clock, about the page's centre, while it runs.
class QZ_RadarSweepView : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kStepMsecs = 100;
    static constexpr float kStepDegrees = 10.0f;

    explicit QZ_RadarSweepView(QWidget *parent = nullptr);

    void setAnimationSwitch(bool on);
    bool animationSwitch() const { return mSweep.isActive(); }
    float turnAngle() const { return mTurnAngle; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void nextStep();

    QString mBackgroundName;
    QPixmap mBackground;
    QPixmap mSweepPicture;
    QZ_Timer mSweep;
    float mTurnAngle = 0.0f;
};
