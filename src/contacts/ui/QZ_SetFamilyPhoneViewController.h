#pragma once

#include "QZ_BaseEditViewController.h"
#include "QZ_NetHud.h"

#include <QList>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

class QScrollArea;
class QZ_FamilyPhoneViewCell;

// The old family numbers of one watch: eight slots (Q_FN / S_FN), typed or cleared here and sent
// together by "保存". A reply or push for this watch reloads the slots only while they hold no
// unsaved edit.
class QZ_SetFamilyPhoneViewController : public QZ_BaseEditViewController {
    Q_OBJECT
public:
    static constexpr qint64 kCloseDelayMsecs = 300;
    static constexpr int kDefaultKeyboardHeight = 216;
    static constexpr int kFieldTagBase = 3000;
    static constexpr int kDeleteTagBase = 6000;

    explicit QZ_SetFamilyPhoneViewController(QWidget *parent = nullptr);

    // The watch; without one, the current watch.
    void setMHandleDevice(const QVariantMap &device) { mHandleDevice_ = device; }
    QVariantMap mHandleDevice() const { return mHandleDevice_; }

    QStringList mNewInputArray() const { return mNewInputArray_; }
    QZ_FamilyPhoneViewCell *cellForRow(int row) const { return mCells.value(row); }
    QScrollArea *mFamilyTableview() const { return mFamilyTableview_; }
    bool isBusy() const { return mNetHud.isShown(); }
    bool hasChangePhoneNum() const;

    void naviBackBtnAction() override;
    void setFamilyPhoneAction();
    void textFieldDidEndEditing(QLineEdit *field) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear() override;
    void viewWillDisappear() override;
    void resizeEvent(QResizeEvent *event) override;
    void handleKeyboardShow() override;
    void handleKeyboardHide() override;
    void handleSocketDisconnect(const QZ_LinkDropped &dropped) override;

private:
    QString imei() const;
    void fillFieldWithPhones(const QVariantList &list);
    void reloadTable();
    void modifyViewsFrame();
    void clearInputAction(int tag);
    void socketCall_getFamilyPhone();
    void socketCall_setFamilyPhone(const QStringList &numbers);
    void readyToBack();
    void hearReplies();

    QVariantMap mHandleDevice_;
    QVariantList mOldPhoneArray;
    QStringList mNewInputArray_;
    QStringList mSentNumbers; // the save waiting for its reply
    bool mSavePending = false;
    int mKeyboardHeight = kDefaultKeyboardHeight;
    bool mKeyboardUp = false;
    QZ_NetHud mNetHud;
    QScrollArea *mFamilyTableview_ = nullptr;
    QWidget *mRows = nullptr;
    QList<QZ_FamilyPhoneViewCell *> mCells;
};
