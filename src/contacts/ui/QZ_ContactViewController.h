#pragma once

#include "QZ_AddContact_Delegate.h"
#include "QZ_BaseViewController.h"
#include "QZ_InputBuddyNameView.h"
#include "QZ_NetHud.h"

#include <QPointer>
#include <QVariantList>
#include <QVariantMap>
#include <optional>

class QZ_AddBtnTableViewCell;
class QZ_ContactTableViewCell;

class QZ_RecycledRowList;

// Size: one screen because contacts, friends and the add row are one table, and every edit or removal of a
// row ends in a request whose reply reloads that table.
// A watch's phone book (MG_ALL_CTTS / MS_CTTS): up to 600 contacts, then the watch's friends
// numbered after them, then the add row while there is room. A contact is added or edited in the
// contact editor and the whole list is sent at once; the shown list changes when the server has
// taken it. Friends are renamed (U_FRI) and removed (D_FRI) one at a time.
class QZ_ContactViewController : public QZ_BaseViewController, public QZ_AddContact_Delegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 63;
    static constexpr int kAddRowHeight = 45;

    explicit QZ_ContactViewController(QWidget *parent = nullptr);

    // The watch whose phone book shows; without one, the current watch.
    void setMHandleDevice(const QVariantMap &device) { mHandleDevice_ = device; }
    QVariantMap mHandleDevice() const { return mHandleDevice_; }

    QVariantList mTotalContactArr() const { return mTotalContactArr_; }
    QVariantList mBluebuddyArr() const { return mBluebuddyArr_; }
    QString mImageServer() const { return mImageServer_; }
    QZ_RecycledRowList *mContactTableView() const { return mContactTableView_; }
    int rowCount() const;
    bool hasAddRow() const;
    // The shown cell of a contact or friend row; nullptr when it is out of sight.
    QZ_ContactTableViewCell *cellForRow(int row) const;
    // The add row's cell when it is in sight.
    QZ_AddBtnTableViewCell *addRow() const;
    QZ_InputBuddyNameView *mInputPopview() const { return mInputPopview_; }
    bool isBusy() const { return mNetHud.isShown(); }

    // Fills the lists from the cache (a record that is not a map leaves them) and redraws.
    void loadDataFromGlobal();
    void QZ_AddContact_Info(const QVariantMap &contact) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void handleSocketDisconnect(const QZ_LinkDropped &dropped) override;

private:
    QString imei() const;
    void initTableView();
    void fillCell(QWidget *cell, int row) const;
    void fillContact(QZ_ContactTableViewCell *cell, int row) const;
    void fillFriend(QZ_ContactTableViewCell *cell, int row) const;
    void reloadTable();
    void selectRow(int row);
    void openEditor(const QVariantMap &contact);
    void addAction();
    void deleteAction(int row);
    void deleteConfirmed(const QVariantMap &entry, bool isFriend);
    void QZ_InputBuddyNameView_Close(bool confirmed, const QString &text);
    void socketCall_getCombineContactList();
    void socketCall_saveContactList();
    void socketCall_DeleteBlueBuddy(const QVariantMap &buddy);
    void socketCall_UpdateBlueBuddy(const QVariantMap &buddy, const QString &name);
    void renewNetHud();
    void hearReplies();
    void savedFriends();

    QVariantMap mHandleDevice_;
    QVariantList mTotalContactArr_;
    QVariantList mBluebuddyArr_;
    QString mImageServer_;
    std::optional<QVariantList> mSavingFnsArr;
    QVariantMap mHandlingBuddy;  // the friend whose rename or removal is out, by id and imei
    QVariantMap mSavingBuddyDic; // the renamed friend while the rename is out
    QZ_NetHud mNetHud;
    QPointer<QZ_InputBuddyNameView> mInputPopview_;
    QZ_RecycledRowList *mContactTableView_ = nullptr;
};
