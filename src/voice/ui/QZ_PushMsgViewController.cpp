#include "QZ_PushMsgViewController.h"

#include "QZ_FMDBEngine.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_PushMsgTableViewCell.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SocketTLD.h"
#include "QZ_SwipeDeleteRow.h"
#include "QZ_ViewStyle.h"

#include <QPushButton>
#include <QScrollArea>
#include <algorithm>

namespace {

qint64 timeOf(const QVariant &record)
{
    return record.toMap().value(QStringLiteral("operationTime")).toString().toLongLong();
}

// Newest first, by the time as a number (a shorter text is not a later time).
void sortNewestFirst(QVariantList &records)
{
    std::stable_sort(records.begin(), records.end(),
                     [](const QVariant &a, const QVariant &b) { return timeOf(a) > timeOf(b); });
}
} // namespace

QZ_PushMsgViewController::QZ_PushMsgViewController(QWidget *parent) : QZ_BaseViewController(parent) {}

void QZ_PushMsgViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    // The list holds every watch's notices.
    hearReply(QZ_SocketTLD::kNoticePushWord, [this](const QZ_ReplyEvent &reply) { noticePushed(reply); });
    setTitle(QZ_Localizable::text("我的消息"));
    createNaviBackBtn();
    mReadAll = createNaviRightBtnWithSelector(QZ_Localizable::text("全部已读"), [this] { markReadAction(); });
    mTable = new QScrollArea(this);
    mTable->setFrameShape(QFrame::NoFrame);
    mTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mRows = new QWidget;
    mTable->setWidget(mRows);
    mTable->setGeometry(rect());
    mMore = new QPushButton(QZ_Localizable::text("更多"), mRows);
    mMore->setFont(QZ_ViewStyle::systemFont(16));
    mMore->setFlat(true);
    connect(mMore, &QPushButton::clicked, this, [this] { tableViewDidSelectRow(int(mMsgArr_.size())); });
    initViewData();
    reloadTable();
}

void QZ_PushMsgViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseViewController::resizeEvent(event);
    if (!mTable)
        return;
    mTable->setGeometry(rect());
    layoutRows();
}

void QZ_PushMsgViewController::initViewData()
{
    const QVariantList page = QZ_FMDBEngine::shareQZFMDBEngine()->readPushMsgWithRowNum(mStartIndex, mPageNum);
    mMsgArr_.append(page);
    sortNewestFirst(mMsgArr_);
    mIsReadAll = page.size() < mPageNum;
    mStartIndex = int(mMsgArr_.size());
    mPageNum = kPageSize;
}

int QZ_PushMsgViewController::numberOfRows() const
{
    return int(mMsgArr_.size()) + (mIsReadAll ? 0 : 1);
}

QZ_PushMsgTableViewCell *QZ_PushMsgViewController::cellAt(int row) const
{
    return row >= 0 && row < mCells.size() ? mCells.at(row) : nullptr;
}

void QZ_PushMsgViewController::reloadTable()
{
    while (mCells.size() > mMsgArr_.size())
        delete mCells.takeLast();
    while (mCells.size() < mMsgArr_.size()) {
        auto *cell = new QZ_PushMsgTableViewCell(mRows);
        connect(cell, &QZ_PushMsgTableViewCell::tapped, this, [this, cell] { tableViewDidSelectRow(int(mCells.indexOf(cell))); });
        connect(cell->swipe(), &QZ_SwipeDeleteRow::deleteRequested, this,
                [this, cell] { commitDeleteRow(int(mCells.indexOf(cell))); });
        mCells.append(cell);
    }
    for (qsizetype row = 0; row < mCells.size(); ++row)
        mCells.at(row)->setMessage(mMsgArr_.at(row).toMap());
    mMore->setVisible(!mIsReadAll);
    layoutRows();
}

void QZ_PushMsgViewController::layoutRows()
{
    // The table's own width: its viewport follows only once the screen is shown.
    const int width = mTable->width();
    const int height = QZ_PushMsgTableViewCell::kRowHeight;
    for (qsizetype row = 0; row < mCells.size(); ++row) {
        mCells.at(row)->setGeometry(0, int(row) * height, width, height);
        mCells.at(row)->show();
    }
    mMore->setGeometry(0, int(mCells.size()) * height, width, height);
    mRows->resize(width, numberOfRows() * height);
}

void QZ_PushMsgViewController::tableViewDidSelectRow(int row)
{
    if (row == mMsgArr_.size() && !mIsReadAll) {
        initViewData();
        reloadTable();
        return;
    }
    if (row < 0 || row >= mMsgArr_.size())
        return;
    QVariantMap record = mMsgArr_.at(row).toMap();
    if (QZ_FMDBEngine::shareQZFMDBEngine()->markOneMsgRead(record.value(QStringLiteral("msgIndex")).toInt())) {
        record.insert(QStringLiteral("isReaded"), true);
        mMsgArr_[row] = record;
        reloadTable();
    }
    if (record.value(QStringLiteral("longitude")).toDouble() != 0 || record.value(QStringLiteral("latitude")).toDouble() != 0)
        openPosition(record);
}

void QZ_PushMsgViewController::openPosition(const QVariantMap &record)
{
    const QVariantMap args{{QStringLiteral("state"), kViewPositionState},
                           {QStringLiteral("locationCoordinate"),
                            QVariantMap{{QStringLiteral("lat"), record.value(QStringLiteral("latitude")).toDouble()},
                                        {QStringLiteral("lon"), record.value(QStringLiteral("longitude")).toDouble()}}},
                           {QStringLiteral("mExternalStr"), record.value(QStringLiteral("content")).toString()}};
    pushScreen(QZ_ScreenFactoryTable::shared().createNamedScreen(QStringLiteral("QZ_ArrivalMarkLocationViewController"), args));
}

void QZ_PushMsgViewController::markReadAction()
{
    QZ_FMDBEngine *db = QZ_FMDBEngine::shareQZFMDBEngine();
    if (!db->markAllPushMsgReaded())
        return;
    mMsgArr_ = db->readPushMsgWithRowNum(0, int(mMsgArr_.size()));
    sortNewestFirst(mMsgArr_);
    reloadTable();
}

void QZ_PushMsgViewController::commitDeleteRow(int row)
{
    if (row < 0 || row >= mMsgArr_.size())
        return;
    if (!QZ_FMDBEngine::shareQZFMDBEngine()->deleteOnePushMsg(mMsgArr_.at(row).toMap().value(QStringLiteral("msgIndex")).toInt()))
        return;
    mMsgArr_.removeAt(row);
    mStartIndex = int(mMsgArr_.size());
    reloadTable();
}

void QZ_PushMsgViewController::noticePushed(const QZ_ReplyEvent &reply)
{
    if (!reply.userInfo.contains(QStringLiteral("para")))
        return;
    mStartIndex = 0;
    mPageNum = int(mMsgArr_.size()) + 1;
    mMsgArr_.clear();
    initViewData();
    reloadTable();
}
