#pragma once

#include "QZ_ArrivalMarkLocationDelegate.h"
#include "QZ_BaseViewController.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

class GVXMedicationRemindActionSheetView;
class QLabel;
class QPushButton;
class QZ_PickerPanel;

// Told of the configuration the settings screen saved.
class HomeSchoolReminderSettingDelegate {
public:
    virtual ~HomeSchoolReminderSettingDelegate() = default;
    virtual void homeSchoolReminderSettingFinished(const QVariantMap &config) = 0;
};

// Size: one screen because its rows (home, school, the three times, the days) fill the one configuration the
// save checks in order and sends as two marks; each row is a picker and a few lines.
// The older home-school reminder's settings for the selected watch: home and school (through the
// place picker), the times of arriving at school, leaving it and arriving home, and the school
// days. "保存" checks them in order and sends home and school as two location marks: created
// while the server does not know both yet, updated otherwise.
class QZ_ArrivalMarkReminderSettingViewController : public QZ_BaseViewController, public QZ_ArrivalMarkLocationDelegate {
    Q_OBJECT
    Q_INTERFACES(QZ_ArrivalMarkLocationDelegate)
public:
    static constexpr int kPickerHeight = 216;
    static constexpr int kWeekSheetHeight = 344;
    static constexpr qint64 kSlideMsecs = 300;

    explicit QZ_ArrivalMarkReminderSettingViewController(QWidget *parent = nullptr);

    // The delegate is not owned; it must be a QObject, and is forgotten when it goes.
    void setReminderSettingDelegate(HomeSchoolReminderSettingDelegate *delegate);
    void setOldConfigDic(const QVariantMap &config);

    void arrivalMarkLocationBackWithFormatAddressLatitudeLongitudeView(const QString &address, double latitude,
                                                                     double longitude, QWidget *view) override;

    // Read by tests and the demo.
    QVariantMap configDic() const { return mConfigDic; }
    QStringList selectedDayArray() const { return mSelectedDayArray; }
    QZ_PickerPanel *shownTimePicker() const;
    GVXMedicationRemindActionSheetView *weekSheet() const { return mCustomActionSheetView; }
    QPushButton *rowButton(int tag) const;

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void mousePressEvent(QMouseEvent *event) override;
    void handleSocketDisconnect(const QZ_LinkDropped &dropped) override;

private:
    struct Row {
        QPushButton *button = nullptr;
        QLabel *content = nullptr;
        QLabel *placeholder = nullptr;
    };

    void buildRows();
    void fillView();
    void showInRow(int tag, const QString &text);
    void reverseGeocode(int tag);
    void appendFrequencyText();
    void allButtonAction(int tag);
    void openPlacePicker(int tag);
    void openTimePicker(int tag);
    void allTimePickerChanged(int tag);
    void cancelDatePicker(int tag);
    void cancelAllDatePickers();
    void medicationRemindActionSheetAddButtonDelegateAction(const QStringList &days);
    void saveBtnAction();
    void socketCallUpdateJXTXAskLocSwh();
    void socketCallUpdateJXTX();
    QVariantList marksToSend(bool update) const;
    void created(bool accepted);
    void updated(bool accepted);
    void tellSaved();
    void hideBusy();
    Row &rowOf(int tag);

    QVariantMap mConfigDic;
    QStringList mSelectedDayArray;
    QHash<int, Row> mRows;
    QHash<int, QPointer<QZ_PickerPanel>> mTimePickers;
    GVXMedicationRemindActionSheetView *mCustomActionSheetView = nullptr;
    // The reverse-geocoded addresses rows show for places stored without one, by row tag.
    QHash<int, QString> mFoundAddresses;
    bool mAskLocSwh = false;
    int mBusyId = 0;
    HomeSchoolReminderSettingDelegate *mReminderSettingDelegate = nullptr;
    QPointer<QObject> mDelegateObject;
};
