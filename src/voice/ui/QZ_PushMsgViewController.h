#pragma once

#include "QZ_BaseViewController.h"

#include <QPointer>
#include <QVariantList>

class QPushButton;
class QZ_PushMsgTableViewCell;
class QZ_RecycledRowList;

// "我的消息": the watches' notices to the signed-in guardian, newest first, 30 a page with a "更多"
// row while more may be stored; a tap marks one read (and opens its position, when it has one),
// "全部已读" marks all, a swipe deletes one; a notice pushed while the list is open takes its place
// among the rows (on top for the newest) as one row more. The rows are reused cells: only those in
// sight have one.
class QZ_PushMsgViewController : public QZ_BaseViewController {
    Q_OBJECT
public:
    static constexpr int kPageSize = 30;
    static constexpr int kViewPositionState = 1007;

    explicit QZ_PushMsgViewController(QWidget *parent = nullptr);

    const QVariantList &mMsgArr() const { return mMsgArr_; }
    bool isReadAll() const { return mIsReadAll; }
    // Message rows, then the "更多" row while not all are read.
    int numberOfRows() const;
    QZ_RecycledRowList *table() const { return mTable; }
    // The cells of rows in sight; nullptr for a row out of sight.
    QZ_PushMsgTableViewCell *cellAt(int row) const;
    QPushButton *moreRow() const;
    QPushButton *readAllButton() const { return mReadAll; }

    void initViewData();
    void markReadAction();
    void tableViewDidSelectRow(int row);
    void commitDeleteRow(int row);

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    enum RowKind { NoticeRow, MoreRow };

    void noticePushed(const QZ_ReplyEvent &reply);
    void insertNotice(const QVariantMap &record);
    QWidget *makeCell(int kind, QWidget *parent);
    void openPosition(const QVariantMap &record);

    QVariantList mMsgArr_;
    // The notice read last from the store, in the store's order: the next page starts after it.
    QVariantMap mLastRead;
    int mNewestStored = 0; // the last msgIndex stored as the rows know it
    bool mIsReadAll = false;
    QZ_RecycledRowList *mTable = nullptr;
    QPointer<QPushButton> mMore; // the "更多" row's cell, once made
    QPushButton *mReadAll = nullptr;
};
