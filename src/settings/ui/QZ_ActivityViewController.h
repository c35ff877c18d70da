#pragma once

#include "QZ_ActivityDays.h"
#include "QZ_BaseEditViewController.h"

class QPushButton;
class QZ_ActivityDatePicking;
class QZ_ActivityDayPage;
class QZ_ActivityRequests;
class QZ_ActivityTargetEditing;

// The steps of the selected watch's wearer, one day at a time over the 31 days ending today: the
// progress against the day's target (percentage and ring), distance and calories from the
// wearer's height and weight, and a star for each day of the week whose target was reached. The
// arrows move between days; live latest-data pushes raise today's count; on
// today's page the guardian sets a new target.
class QZ_ActivityViewController : public QZ_BaseEditViewController {
    Q_OBJECT
public:
    static constexpr qint64 kPageTransitionMsecs = 800;
    static constexpr int kSpanDays = 31;

    explicit QZ_ActivityViewController(QWidget *parent = nullptr);
    ~QZ_ActivityViewController() override;

    // ---- State ----
    QString mShowTimeStr() const { return mShowTimeStr_; }
    QString mLastRequestTime() const { return mLastRequestTime_; }
    QVariantList mActivityArr() const { return mActivityArr_.records(); }

    // ---- Parts ----
    QZ_ActivityDayPage *dayPage() const { return mDayPage; }
    QPushButton *calendarButton() const { return mCalendarBtn; }
    QZ_ActivityRequests *requests() const { return mRequests; }
    QZ_ActivityTargetEditing *targetEditing() const { return mTargetEditing; }
    QZ_ActivityDatePicking *datePicking() const { return mDatePicking; }

    // ---- Controls ----
    void leftBtnAction();
    void rightBtnAction();
    void editBtnAction();
    // The navigation button: "日历" opens the date panel, "确定" applies the picked day.
    void calendarButtonTapped();
    void selectDateAction();
    void showOneDateAction();

    // ---- Page ----
    void getOneMonthDataFromNow();
    void showActivity();

protected:
    void viewDidLoad() override;
    void viewWillDisappear() override;

private:
    QString today() const;
    bool isToday(const QString &dayText) const;
    void buildPage();
    QWidget *buildHeader();
    void followRequests();
    void daysArrived(const QVariantList &days, bool todayOnly);
    void replaceTodyTarget(qint64 target);
    // The page slides out towards the side the day moved from.
    void playPageSlide(bool towardsRight);
    void moveShownDay(int days);

    QZ_ActivityDays mActivityArr_;
    QString mShowTimeStr_;
    QString mLastRequestTime_;

    QZ_ActivityRequests *mRequests;
    QZ_ActivityTargetEditing *mTargetEditing;
    QZ_ActivityDayPage *mDayPage = nullptr;
    QPushButton *mCalendarBtn = nullptr;
    QZ_ActivityDatePicking *mDatePicking = nullptr;
};
