#pragma once

#include <QObject>

class QLabel;
class QWidget;
class QZ_LocationInfoBar;
class QZ_LocationProgressBar;
class QZ_Timer;

// The live location screen's sign that a locate is under way: a turning picture over the refresh
// button and, in watch mode, a progress bar in the info bar's place, for at most 60 s.
class QZ_LocateIndicator : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kIndicatorTickMsecs = 100;
    static constexpr int kIndicatorStepDegrees = 10;
    static constexpr int kIndicatorLimitDegrees = 6000; // 600 ticks: 60 s
    static constexpr int kTurningSize = 30;

    // The turning picture is made in host; the progress bar stands in for the info bar.
    QZ_LocateIndicator(QZ_LocationInfoBar *infoBar, QZ_LocationProgressBar *progress, QWidget *host);

    QLabel *mRefreshIV() const { return mTurning; }
    bool isIndicatorRunning() const;
    int mTurnAngle() const { return mAngle; }

    void startRotateAnimation(bool withProgress);
    void stopRotateAnimation();

private:
    void nextRefreshAnimation();

    QZ_LocationInfoBar *mInfoBar;
    QZ_LocationProgressBar *mProgress;
    QLabel *mTurning;
    QZ_Timer *mIndicator;
    int mAngle = 0;
};
