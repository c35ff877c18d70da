#pragma once

#include "QZ_BaseViewController.h"
#include "QZ_InputBuddyNameView.h"
#include "QZ_NetHud.h"

#include <QImage>
#include <QPointer>
#include <QVariantList>
#include <QVariantMap>

class QLabel;
class QZ_BlueBuddyTableViewCell;

class QZ_RecycledRowList;

// The current watch's friends (Q_FRI): a tap renames one in the name pop-up (U_FRI), a swipe
// removes one (D_FRI); a new friendship (P_FRI) asks for the lists again.
class QZ_BlueBuddyViewController : public QZ_BaseViewController {
    Q_OBJECT
public:
    explicit QZ_BlueBuddyViewController(QWidget *parent = nullptr);

    QVariantList mBuddyArr() const { return mBuddyArr_; }
    QZ_RecycledRowList *mBuddyTableview() const { return mBuddyTableview_; }
    QLabel *mNoFriendsLabel() const { return mNoFriendsLabel_; }
    QZ_BlueBuddyTableViewCell *cellForRow(int row) const;
    QZ_InputBuddyNameView *mInputPopview() const { return mInputPopview_; }
    bool isBusy() const { return mNetHud.isShown(); }

    // The text in white on a black 32-point square, also written as "qz_blueBuddy.jpg" into the
    // documents folder.
    QImage imageFromText(const QString &text) const;

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void handleSocketDisconnect(const QZ_LinkDropped &dropped) override;

private:
    QString imei() const;
    void fillCell(QZ_BlueBuddyTableViewCell *cell, int row) const;
    void reloadTable();
    void selectRow(int row);
    void removeRow(int row);
    void QZ_InputBuddyNameView_Close(bool confirmed, const QString &text);
    void socketCall_QueryBlueBuddy();
    void socketCall_UpdateBlueBuddy(const QVariantMap &buddy, const QString &name);
    void socketCall_DeleteBlueBuddy(const QVariantMap &buddy);
    void hearReplies();

    QVariantList mBuddyArr_;
    QVariantMap mSelected;  // the friend being renamed or removed, by id and imei
    QVariantMap mUpdateDic; // the renamed friend while its rename is out
    QZ_NetHud mNetHud;
    QPointer<QZ_InputBuddyNameView> mInputPopview_;
    QZ_RecycledRowList *mBuddyTableview_ = nullptr;
    QLabel *mNoFriendsLabel_ = nullptr;
};
