#pragma once

#include "QZ_BaseViewController.h"
#include "QZ_NetHud.h"

#include <QList>
#include <QVariantMap>

class QPushButton;

// How the selected watch locates itself: precise, normal or power-saving (the work-mode record's
// "mode" 0-2). Opened with the settings hub's work-mode record, or without one, when it asks the
// watch's record first; "保存" sends the record back with the chosen mode, in the weekly form
// (S_WORK_MODE_HV) to watches that have it, else in the plain form (S_WORK_MODE).
class QZ_SetLocTypeViewController : public QZ_BaseViewController {
    Q_OBJECT
public:
    explicit QZ_SetLocTypeViewController(QWidget *parent = nullptr);

    void setMWorkmodeDic(const QVariantMap &record) { mWorkmodeDic_ = record; }
    QVariantMap mWorkmodeDic() const { return mWorkmodeDic_; }
    qint32 mLocType() const { return mLocType_; }
    const QList<QPushButton *> &mBtnArr() const { return mBtnArr_; }
    QPushButton *saveButton() const { return mSaveButton; }
    bool isBusy() const { return mNetHud.isShown(); }

    void setTypeAction(QPushButton *sender);
    void saveLocTypeAction();

    // The row texts: title, description, description for a watch without WiFi location.
    struct Row {
        const char *title;
        const char *description;
        const char *descriptionWithoutWifi;
    };
    static const QList<Row> &rows();

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void handleSocketDisconnect(const QZ_LinkDropped &dropped) override;

private:
    void hearWatchReplies();
    void initViewElement();
    void selectModeOfRecord();
    void updateSaveButton();
    bool isWeekly() const;
    void socketCall_setLocationType();
    void socketCall_NewSetWorkMode();
    void socketCall_NewQueryWorkMode();
    void saveSent();
    QVariantMap device() const;
    QString imei() const;

    QVariantMap mWorkmodeDic_;
    qint32 mLocType_ = 0;
    QList<QPushButton *> mBtnArr_;
    QPushButton *mSaveButton = nullptr;
    QZ_NetHud mNetHud;
    bool mSaving = false; // a save is on its way and its reply not heard yet
};
