#pragma once

#include "QZ_BaseViewController.h"
#include "QZ_NetHud.h"

#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QVariantList>
#include <QVariantMap>

class QLabel;
class QScrollArea;
class QZ_RelationManageCell;

// Size: one screen because the administrator panel, the member list and the two edit actions all show and
// change the watch's one member list; each action is a confirmation, a request and its reply.
// The members of the selected watch as its administrator sees them: the administrator panel with
// the watch, the other members numbered from 2, and in edit mode the columns that hand the role
// over (WEARER_CHANGE_ADMIN) or remove a member (WEARER_ADMIN_DELETE), each after a confirmation.
class QZ_RelationManageViewController : public QZ_BaseViewController {
    Q_OBJECT
public:
    static constexpr qint64 kBackDelayMsecs = 500;
    static constexpr int kTransferAlertTag = 1102;
    static constexpr int kUnbindAlertTag = 1101;

    explicit QZ_RelationManageViewController(QWidget *parent = nullptr);

    QVariantList mMemberArr() const { return mMemberArr_; }
    QVariantMap mAdminDic() const { return mAdminDic_; }
    bool mIsEditing() const { return mIsEditing_; }
    int mHandleIndex() const { return mHandleIndex_; }
    bool isBusy() const { return mNetHud.isShown(); }
    QZ_RelationManageCell *cellForRow(int row) const { return mCells.value(row); }
    QScrollArea *mRelationTableview() const { return mRelationTableview_; }
    QWidget *mTopView() const { return mTopView_; }
    QLabel *mManagePotraitImgview() const { return mManagePotraitImgview_; }
    QLabel *mManageNameLabel() const { return mManageNameLabel_; }
    QLabel *mManagePhoneLabel() const { return mManagePhoneLabel_; }
    QLabel *mWatchImgview() const { return mWatchImgview_; }
    QLabel *mWatchNameLabel() const { return mWatchNameLabel_; }
    // The picture name of a relation picture number in the watch's picture set.
    static QString relationPictureName(const QVariantMap &device, int number);

    void socketCall_GetTrackerBinds();
    void socketCall_ChangeAdmin(const QVariant &wearerId);
    void socketCall_DeleteMemeberWithMemberId(const QVariant &wearerId, const QVariant &memberId);

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void handleSocketDisconnect(const QZ_LinkDropped &dropped) override;

private:
    QString imei() const;
    void initSubViews();
    void hearReplies();
    void fillElementsWithData();
    void reloadTable();
    void fillCell(QZ_RelationManageCell *cell, int row);
    void editAction();
    void doneAction();
    void setEditing(bool editing);
    void selectRow(int row);
    void cellDisplayWithSelected(bool selected, int row);
    void transferAction(int row);
    void unbundAction(int row);
    void alertViewClickedButtonAtIndex(int tag, int buttonIndex);
    QVariantMap handledMember() const;
    void showBusy();

    QVariantMap mDevice;
    QVariantList mMemberArr_;
    QVariantMap mAdminDic_;
    bool mIsEditing_ = false;
    int mHandleIndex_ = -1;
    QZ_NetHud mNetHud;
    QWidget *mTopView_ = nullptr;
    QLabel *mManageIndexLabel = nullptr;
    QLabel *mManagePotraitImgview_ = nullptr;
    QLabel *mManageNameLabel_ = nullptr;
    QLabel *mManagePhoneLabel_ = nullptr;
    QLabel *mManageTitleLabel = nullptr;
    QLabel *mWatchImgview_ = nullptr;
    QLabel *mWatchNameLabel_ = nullptr;
    QWidget *mBottomView = nullptr;
    QLabel *mTableTitleLabel = nullptr;
    QPointer<QPushButton> mEditBtn;
    QScrollArea *mRelationTableview_ = nullptr;
    QWidget *mRows = nullptr;
    QList<QZ_RelationManageCell *> mCells;
};
