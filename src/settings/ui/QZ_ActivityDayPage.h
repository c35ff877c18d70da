#pragma once

#include <QVariantMap>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QZ_ActivityWeekStars;
class QZ_DrawCircleView;

// The page of one day under the activity header: the ring with the percentage reached and the
// target (a button) between the arrows to the days before and after, the distance, steps and
// calories, and the week's stars. It draws what it is given; the screen moves between days.
class QZ_ActivityDayPage : public QWidget {
    Q_OBJECT
public:
    // shownDay: the day the screen shows now, for the stars judged on a worker.
    QZ_ActivityDayPage(std::function<QString()> shownDay, QWidget *parent);

    // Zero everywhere, every star empty.
    void clearViewContent();
    // The day's figures; distance and calories from the wearer's height and weight.
    void showFigures(qint64 steps, qint64 target, const QVariantMap &device);

    QPushButton *leftButton() const { return mLeftBtn; }
    QPushButton *rightButton() const { return mRightBtn; }
    QPushButton *targetButton() const { return mTargetBtn; }
    QLabel *percentLabel() const { return mPercentLabel; }
    QLabel *stepsLabel() const { return mStepsLabel; }
    QLabel *distanceLabel() const { return mDistanceLabel; }
    QLabel *kcalLabel() const { return mKcalLabel; }
    QZ_DrawCircleView *circleView() const { return mCircleView; }
    QZ_ActivityWeekStars *weekStars() const { return mWeekStars; }

private:
    QWidget *buildRingBlock();
    QWidget *buildFigures();

    QPushButton *mLeftBtn = nullptr;
    QPushButton *mRightBtn = nullptr;
    QPushButton *mTargetBtn = nullptr;
    QLabel *mPercentLabel = nullptr;
    QLabel *mStepsLabel = nullptr;
    QLabel *mDistanceLabel = nullptr;
    QLabel *mKcalLabel = nullptr;
    QZ_DrawCircleView *mCircleView = nullptr;
    QZ_ActivityWeekStars *mWeekStars;
};
