#pragma once

#include "QZ_ArrivalMarkReminderSettingViewController.h"
#include "QZ_BaseViewController.h"

#include <QVariantMap>

#include <optional>

class QZ_SettingSwitch;
struct QZ_ArrivalMarkUpdated;
class QLabel;
class QListWidget;

// Size: one screen because the hint, the three steps, the log and the switch all show the one watch's
// configuration and today's log; the switch's send is its only request.
// The older home-school reminder of the selected watch: the hint while it has none, else today's
// progress (arrived at school, left school, arrived home) with the set times, today's log and the
// reminder's switch. "设置" opens the settings screen for the same watch.
class QZ_ArrivalMarkReminderViewController : public QZ_BaseViewController, public HomeSchoolReminderSettingDelegate {
    Q_OBJECT
public:
    static constexpr int kStepCount = 3;

    explicit QZ_ArrivalMarkReminderViewController(QWidget *parent = nullptr);

    void homeSchoolReminderSettingFinished(const QVariantMap &config) override;

    // Read by tests and the demo.
    std::optional<QVariantMap> homeSchoolReminderConfigDic() const { return mConfig; }
    int trackerStatus() const { return mStatus; }

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;

private:
    void buildView();
    QWidget *buildSteps();
    void handleLogdataAction();
    void updateTrakerStatus(int status);
    void updateStatusView();
    void reloadLog();
    void controlSwitchAction(bool on);
    void askForContinuousLocation();
    void sendSwitch(bool on);
    void updateArrivalNotificationAction(const QZ_ArrivalMarkUpdated &update);
    void settingBtnAction();
    QString currentImei() const;

    QLabel *mReminderLabel = nullptr;
    QWidget *mTrakerStatusView = nullptr;
    QLabel *mTimeLabel = nullptr;
    QZ_SettingSwitch *mControlSwitch = nullptr;
    QLabel *mStepTimeLabels[kStepCount] = {};
    QWidget *mCircles[kStepCount] = {};
    QWidget *mLines[kStepCount - 1] = {};
    QListWidget *mReminderTableView = nullptr;

    QVariantList mLoginfoArray;
    std::optional<QVariantMap> mConfig;
    int mStatus = 0;
};
