#pragma once

#include "QZ_BaseViewController.h"
#include "QZ_NetHud.h"

#include <QPointer>
#include <QVariantList>
#include <QVariantMap>

class QPushButton;
class QScrollArea;
class QVBoxLayout;
class QZ_ArrivalMarkTableViewCell;

// Size: one screen because the list, the switches, the deletion and the editor all work on the one list of
// places and the set of switched-on places the arrival judge reads.
// "常用位置": the selected watch's saved places (location marks of type 0), each with the switch
// that arms its arrival alarm. The switched-on places are kept in the preferences, where the arrival
// judge reads them; switching one on also needs the watch's continuous location. A swipe deletes a
// place, a tap opens it in the editor, "添加" opens the editor for a new one. The places are asked
// for each time the screen comes on screen.
class QZ_ArrivalMarkViewController : public QZ_BaseViewController {
    Q_OBJECT
public:
    explicit QZ_ArrivalMarkViewController(QWidget *parent = nullptr);

    QVariantList mArriveMarkArr() const { return mMarks; }
    QVariantList mArriveOpenArr() const { return mOpen; }
    QZ_ArrivalMarkTableViewCell *cellForRow(int row) const { return mCells.value(row); }
    QWidget *mShowNoArrivaView() const { return mEmptyView; }
    QPushButton *addButton() const { return mAddBtn; }

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewDidDisappear() override;
    void handleSocketDisconnect(const QZ_LinkDropped &dropped) override;

private:
    void initArrivalTableview();
    void showNoArrivalList(bool show);
    void reloadTable();
    void refillFromCache();
    void saveOpenSet();
    bool isOpen(const QVariantMap &mark) const;
    void removeFromOpenSet(const QVariantMap &mark);
    void hearReplies();

    void scoket_QueryArrival();
    void cellSwitchAction(int row, bool on);
    void switchOn(const QVariantMap &mark);
    int rowOf(const QVariantMap &mark) const;
    void markSwitched(int row, bool on);
    void switchAnswered(bool succeeded);
    // False when nothing went out (a place the server never numbered, or no link).
    bool socketCall_UpdateLocMark(const QVariantMap &mark, bool on);
    void deleteRow(int row);
    void socket_D_LOC_MARK(const QVariantMap &mark);
    void openEditor(const QVariantMap &mark);

    QVariantMap mWatchInfoDic;
    QString mStandarKey;
    QVariantList mMarks;
    QVariantList mOpen;
    // A place as it was before each switch still unanswered, oldest first.
    struct PendingSwitch {
        QVariantMap mark;
        bool wasOpen = false;
    };
    QList<PendingSwitch> mPendingSwitches;
    QZ_NetHud mNetHud;
    QPushButton *mAddBtn = nullptr;
    QScrollArea *mTable = nullptr;
    QVBoxLayout *mRows = nullptr;
    QList<QZ_ArrivalMarkTableViewCell *> mCells;
    QWidget *mEmptyView = nullptr;
};
