#pragma once

#include "QZ_ActivityDays.h"
#include "QZ_ActivityWeek.h"
#include "QZ_BaseEditViewController.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <optional>

class QLabel;
class QPushButton;
class QZ_ActivityStarEvaluator;
class QZ_ActivityTargetPanel;
class QZ_DrawCircleView;
class QZ_PickerPanel;

// The steps of the selected watch's wearer, one day at a time over the 31 days ending today: the
// progress against the day's target (percentage and ring), distance and calories from the
// wearer's height and weight, and a star for each day of the week whose target was reached. The
// arrows move between days; live latest-data pushes raise today's count; on
// today's page the guardian sets a new target.
class QZ_ActivityViewController : public QZ_BaseEditViewController {
    Q_OBJECT
public:
    static constexpr qint64 kNetHudTimeoutMsecs = 60 * 1000;
    static constexpr qint64 kPageTransitionMsecs = 800;
    static constexpr int kSpanDays = 31;
    static constexpr int kPickerHeight = 216;

    explicit QZ_ActivityViewController(QWidget *parent = nullptr);
    ~QZ_ActivityViewController() override;

    // ---- State ----
    QString mShowTimeStr() const { return mShowTimeStr_; }
    QString mLastRequestTime() const { return mLastRequestTime_; }
    QVariantList mActivityArr() const { return mActivityArr_.records(); }
    QStringList mOneWeekStrArr() const { return mOneWeekStrArr_; }
    QList<bool> mOneWeekStarArr() const { return mOneWeekStarArr_; }
    bool isBusy() const { return mNetHud != 0; }

    // ---- Views ----
    QPushButton *leftButton() const { return mLeftBtn; }
    QPushButton *rightButton() const { return mRightBtn; }
    QPushButton *targetButton() const { return mTargetBtn; }
    QLabel *percentLabel() const { return mPercentLabel; }
    QLabel *stepsLabel() const { return mStepsLabel; }
    QLabel *distanceLabel() const { return mDistanceLabel; }
    QLabel *kcalLabel() const { return mKcalLabel; }
    QZ_DrawCircleView *circleView() const { return mCircleView; }
    QList<QLabel *> starViews() const { return mStarViews; }
    QStringList starTexts() const;
    QZ_ActivityTargetPanel *targetPanel() const;
    QZ_ActivityStarEvaluator *starEvaluator() const { return mStarEvaluator; }
    QPushButton *calendarButton() const { return mCalendarBtn; }
    QZ_PickerPanel *datePanel() const { return mDatePanel; }

    // ---- Controls ----
    void leftBtnAction();
    void rightBtnAction();
    void editBtnAction();
    void cancelSetTargetAction();
    void setNewTargetAction();
    // The navigation button: "日历" opens the date panel, "确定" applies the picked day.
    void calendarButtonTapped();
    void selectDateAction();
    void showOneDateAction();
    void datePickerValueChanged();

    // ---- Page ----
    void getOneMonthDataFromNow();
    void showActivity();
    void clearViewContent();
    void showWeekFinishStars(const QVariantMap &record);

    // ---- Requests ----
    // True when the request left.
    bool socketCall_getOneMonthActivity(const QString &from, const QString &to);
    void socketCall_getTodayActivity(const QString &today);
    void socketCall_setNewActivityTarget(qint64 target);
    void socketCall_notifyWatchUploadStep();

protected:
    void viewDidLoad() override;
    void viewWillDisappear() override;

private:
    QVariantMap selectedDevice() const;
    void hearWatchReplies();
    QString today() const;
    bool isToday(const QString &dayText) const;
    bool canRequest();
    void showNetHud();
    void hideNetHud();
    void buildPage();
    QWidget *buildHeader();
    QWidget *buildRingBlock();
    QWidget *buildFigures();
    QWidget *buildStars();
    void replaceTodayActivity(const QVariantMap &record);
    void replaceTodyTarget(qint64 target);
    void dropWeekCaches();
    void drawWeekStars(const QZ_ActivityWeek::Stars &stars);
    void starsEvaluated(const QZ_ActivityWeek::Stars &stars);
    // The page slides out towards the side the day moved from.
    void playPageSlide(bool towardsRight);
    void moveShownDay(int days);
    void buildDatePanel();
    void closeDatePanel();

    QZ_ActivityDays mActivityArr_;
    QString mShowTimeStr_;
    QString mLastRequestTime_;
    QStringList mOneWeekStrArr_;
    QList<bool> mOneWeekStarArr_;
    int mNetHud = 0;
    std::optional<qint64> mSentTarget; // the target of the S_ACT_CFG in flight

    QWidget *mPage = nullptr;
    QLabel *mHeadView = nullptr;
    QLabel *mNameLabel = nullptr;
    QPushButton *mLeftBtn = nullptr;
    QPushButton *mRightBtn = nullptr;
    QPushButton *mTargetBtn = nullptr;
    QLabel *mPercentLabel = nullptr;
    QLabel *mStepsLabel = nullptr;
    QLabel *mDistanceLabel = nullptr;
    QLabel *mKcalLabel = nullptr;
    QZ_DrawCircleView *mCircleView = nullptr;
    QList<QLabel *> mStarViews;
    QList<QLabel *> mStarTextLabels;
    QPointer<QZ_ActivityTargetPanel> mTargetPanel;
    QPushButton *mCalendarBtn = nullptr;
    QZ_PickerPanel *mDatePanel = nullptr; // built on first use
    QDate mPickedDate;
    QZ_ActivityStarEvaluator *mStarEvaluator = nullptr;
};
