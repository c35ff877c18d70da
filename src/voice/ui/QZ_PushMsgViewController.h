#pragma once

#include "QZ_BaseViewController.h"

#include <QList>
#include <QVariantList>

class QPushButton;
class QScrollArea;
class QZ_PushMsgTableViewCell;

// "我的消息": the watches' notices to the signed-in guardian, newest first, 30 a page with a "更多"
// row while more may be stored; a tap marks one read (and opens its position, when it has one),
// "全部已读" marks all, a swipe deletes one; a notice pushed while the list is open shows on top.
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
    QZ_PushMsgTableViewCell *cellAt(int row) const;
    QPushButton *moreRow() const { return mMore; }
    QPushButton *readAllButton() const { return mReadAll; }

    void initViewData();
    void markReadAction();
    void tableViewDidSelectRow(int row);
    void commitDeleteRow(int row);

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void noticePushed(const QZ_ReplyEvent &reply);
    void reloadTable();
    void layoutRows();
    void openPosition(const QVariantMap &record);

    QVariantList mMsgArr_;
    int mStartIndex = 0;
    int mPageNum = kPageSize;
    bool mIsReadAll = false;
    QScrollArea *mTable = nullptr;
    QWidget *mRows = nullptr;
    QList<QZ_PushMsgTableViewCell *> mCells;
    QPushButton *mMore = nullptr;
    QPushButton *mReadAll = nullptr;
};
