#pragma once

#include "QZ_BaseViewController.h"

#include <QPointer>
#include <QTime>
#include <QVariantMap>

class QPushButton;
class GVXMedicationRemindActionSheetView;
class QZ_PickerPanel;

// What the period and schedule editors share: the selected watch they work on, the one busy
// indicator of a pending request, the "温馨提示" alert, the success toast followed by the way back,
// and the time-picker panel slid up from the bottom edge.
class QZ_SettingEditorScreen : public QZ_BaseViewController {
    Q_OBJECT
public:
    static constexpr qint64 kNetHudTimeoutMsecs = 60 * 1000;
    static constexpr int kPickerHeight = 216;

    explicit QZ_SettingEditorScreen(QWidget *parent = nullptr);
    ~QZ_SettingEditorScreen() override;

    bool isBusy() const { return mNetHud != 0; }
    QPushButton *saveButton() const { return mSaveButton; }
    // The time-picker panel while it is made (it stays until the screen closes it).
    QZ_PickerPanel *timePanel() const;
    // The weekday sheet once it was made.
    GVXMedicationRemindActionSheetView *mSelectRepeatView() const;

protected:
    QVariantMap selectedDevice() const;
    QString selectedImei() const;

    void showNetHud();
    void hideNetHud();
    void showAlert(const QString &message);
    // The server's success text, else "设置成功", then back after the delay.
    void confirmSavedThenLeave(const QVariantMap &para, qint64 delayMsecs);
    void createSaveButton(std::function<void()> action);
    // The full-width add button under a list ("qzset_addbtn.png").
    QPushButton *createAddButton(std::function<void()> action);

    // Opens the time panel showing `start` (sliding up; its slideUpFinished follows) and returns
    // it; picked runs on every turn of the picker by the user. Returns the open panel unchanged
    // while it is open.
    // A dimmed panel fills the screen's view over a white picker and closes on a tap above it;
    // the plain one is the picker alone, light beige, with its close button.
    QZ_PickerPanel *openTimePanel(const QTime &start, std::function<void()> picked, bool dimmed = false);
    // Slides the panel down and drops it once it is below the visible area.
    void closeTimePanel();
    bool isTimePanelOpen() const;

    // Slides up the weekday sheet (made on first use just below the screen) with the days of the
    // Monday-first mask ticked (all seven for a mask without a day); "添加" hands chosen the new mask.
    void showWeekdaySheet(const QString &mask, std::function<void(const QString &mask)> chosen);
    void hideWeekdaySheet();

    void handleSocketDisconnect(const QZ_LinkDropped &dropped) override;

private:
    int mNetHud = 0;
    QPushButton *mSaveButton = nullptr;
    QPointer<QZ_PickerPanel> mTimePanel;
    bool mClosingPanel = false;
    QPointer<GVXMedicationRemindActionSheetView> mSelectRepeatView_;
    std::function<void(const QString &mask)> mWeekChosen;
};
