#pragma once

#include "QZ_BaseViewController.h"
#include "QZ_EditNewFnsDelegate.h"
#include "QZ_NetHud.h"

#include <QList>
#include <QVariantList>
#include <QVariantMap>

class QScrollArea;
class QZ_AddBtnTableViewCell;
class QZ_NewFnsTableViewCell;

// The extended family numbers of one watch (Q_FN_EX / S_FN_EX): the cached list at once, the
// server's a second later, local adds, edits and removals, and the whole list sent by "保存".
// A reply or push reloads the list only while it holds no unsaved edit, so nothing the guardian
// typed is replaced silently.
class QZ_NewFamilyNumViewController : public QZ_BaseViewController, public QZ_EditNewFnsDelegate {
    Q_OBJECT
public:
    static constexpr qint64 kQueryDelayMsecs = 1000;
    static constexpr qint64 kCloseDelayMsecs = 300;
    static constexpr int kAddRowHeight = 45;
    static constexpr int kClearTagBase = 5555;

    explicit QZ_NewFamilyNumViewController(QWidget *parent = nullptr);

    // The watch whose numbers are edited; without one, the current watch.
    void setMHandleDevice(const QVariantMap &device) { mHandleDevice_ = device; }
    QVariantMap mHandleDevice() const { return mHandleDevice_; }

    QVariantList mTotalFnsArr() const { return mTotalFnsArr_; }
    QZ_NewFnsTableViewCell *cellForRow(int row) const { return mCells.value(row); }
    QZ_AddBtnTableViewCell *addRow() const { return mAddRow; }
    QScrollArea *mNewFnsTableView() const { return mNewFnsTableView_; }
    bool isBusy() const { return mNetHud.isShown(); }

    void naviBackBtnAction() override;
    void QZ_EditNewFns_FinishWithIndex(const QVariantMap &entry, int index) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void handleSocketDisconnect(const QZ_LinkDropped &dropped) override;

private:
    QString imei() const;
    void initTableView();
    void reloadTable();
    void fillCell(QZ_NewFnsTableViewCell *cell, int row) const;
    void loadFromCache();
    bool hasUnsavedEdits() const;
    void openEditor(int updateIndex);
    void addAction();
    void deleteAction(int tag);
    void saveAction();
    void readyToBack();
    void socketCall_getFamilyPhone();
    void socketCall_setFamilyPhone(const QVariantList &fns);
    void hearReplies();

    QVariantMap mHandleDevice_;
    QVariantList mTotalFnsArr_;
    QVariantList mLoadedFnsArr; // as last loaded: edits are what differs from it
    QVariantList mSentFnsArr;   // the list of the save waiting for its reply
    bool mSavePending = false;
    QZ_NetHud mNetHud;
    QScrollArea *mNewFnsTableView_ = nullptr;
    QWidget *mRows = nullptr;
    QList<QZ_NewFnsTableViewCell *> mCells;
    QZ_AddBtnTableViewCell *mAddRow = nullptr;
};
