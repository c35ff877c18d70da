#pragma once

#include "QZ_BaseHttpViewController.h"
#include "QZ_RX27PlanOps.h"

#include <QVariantMap>
#include <optional>

class GVXMedicationRemindActionSheetView;
class QLabel;
class QLineEdit;
class QPushButton;
class QZ_HttpJob;
class QZ_PickerPanel;

// One plan of a second-family device, new (no plan given) or changed: its title, its time of day
// from the sliding time panel and the weekdays it repeats on from the weekday sheet, kept as a
// Monday-first mask. Nothing reaches the service before "保存"; the screen closes when it agrees.
class QZ_RX27PlanAddViewController : public QZ_BaseHttpViewController {
    Q_OBJECT
public:
    static constexpr int kMaxLen = 20;
    static constexpr int kPickerHeight = 216;
    static constexpr int kWeekSheetHeight = 344;
    static constexpr int kRowHeight = 50;

    explicit QZ_RX27PlanAddViewController(QWidget *parent = nullptr);

    void setMRX27Dic(const QVariantMap &device) { mRX27Dic_ = device; }
    QVariantMap mRX27Dic() const { return mRX27Dic_; }
    // The plan to change, as its record (an empty one for a new plan) or as read from the list.
    void setMPlanDic(const QVariantMap &plan);
    void setMPlan(const QZ_RX27Plan &plan) { mPlan_ = plan; }

    // The mask being edited; null when a changed plan came without one and none was picked.
    QString mRepeatTimeStr() const { return mRepeatTimeStr_; }
    // The time that goes out as "executionTime"; null while a changed plan has none.
    QString executionTime() const { return mExecutionTime; }
    QLineEdit *mNameField() const { return mNameField_; }
    QPushButton *mTimeBtn() const { return mTimeBtn_; }
    QPushButton *mRepeatBtn() const { return mRepeatBtn_; }
    QLabel *mRepeatLabel() const { return mRepeatLabel_; }
    QPushButton *mSaveBtn() const { return mSaveBtn_; }
    QZ_PickerPanel *mDatePickerBackView() const { return mDatePickerBackView_; }
    GVXMedicationRemindActionSheetView *mSelectRepeatView() const { return mSelectRepeatView_; }

    // "HH:mm" on a 24-hour clock, both parts two digits.
    static bool isTimeText(const QString &text);
    static QString timeText(const QTime &time);

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPushButton *makeRow(const QString &name, const QString &caption);
    void showTime(const QString &time);
    void showRepeatText();
    void selectTimeAction();
    void datePickerValueChanged();
    void closeDatePickerAction();
    void selectRepeatAction();
    void medicationRemindActionSheetAddButtonDelegateAction(const QStringList &days);
    void saveAction();
    void httpCallSavePlan(bool add);
    void addPlanRequestFinished(QZ_HttpJob *job);

    QVariantMap mRX27Dic_;
    std::optional<QZ_RX27Plan> mPlan_;
    QString mRepeatTimeStr_;
    QString mExecutionTime;
    QPushButton *mNameRow = nullptr;
    QLineEdit *mNameField_ = nullptr;
    QPushButton *mTimeRow = nullptr;
    QPushButton *mTimeBtn_ = nullptr;
    QPushButton *mRepeatBtn_ = nullptr;
    QLabel *mRepeatLabel_ = nullptr;
    QPushButton *mSaveBtn_ = nullptr;
    QZ_PickerPanel *mDatePickerBackView_ = nullptr;
    GVXMedicationRemindActionSheetView *mSelectRepeatView_ = nullptr;
};
