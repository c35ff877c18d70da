#include "QZ_PushMsgViewController.h"

#include "QZ_FMDBEngine.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_PushMsgTableViewCell.h"
#include "QZ_RecycledRowList.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SocketKeys.h"
#include "QZ_SocketTLD.h"
#include "QZ_SwipeDeleteRow.h"
#include "QZ_ViewStyle.h"

#include <QPushButton>
#include <QScrollBar>
#include <algorithm>

namespace {

qint64 noticeTimeOf(const QVariant &record)
{
    return record.toMap().value(QStringLiteral("operationTime")).toString().toLongLong();
}

int noticeIndexOf(const QVariant &record)
{
    return record.toMap().value(QStringLiteral("msgIndex")).toInt();
}

// Newest first, by the time as a number (a shorter text is not a later time).
void sortNewestFirst(QVariantList &records)
{
    std::stable_sort(records.begin(), records.end(),
                     [](const QVariant &a, const QVariant &b) { return noticeTimeOf(a) > noticeTimeOf(b); });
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
    mTable = new QZ_RecycledRowList(this);
    mTable->setObjectName(QStringLiteral("mTableView"));
    mTable->setGeometry(rect());
    QZ_RecycledRowList::DataSource source;
    source.rowCount = [this] { return numberOfRows(); };
    source.rowHeight = [](int) { return QZ_PushMsgTableViewCell::kRowHeight; };
    source.kindOf = [this](int row) { return row < mMsgArr_.size() ? NoticeRow : MoreRow; };
    source.makeCell = [this](int kind, QWidget *parent) { return makeCell(kind, parent); };
    source.fillCell = [this](QWidget *cell, int row) {
        if (row < mMsgArr_.size())
            static_cast<QZ_PushMsgTableViewCell *>(cell)->setMessage(mMsgArr_.at(row).toMap());
    };
    mTable->setDataSource(std::move(source));
    initViewData();
    mTable->reloadData();
}

QWidget *QZ_PushMsgViewController::makeCell(int kind, QWidget *parent)
{
    if (kind == MoreRow) {
        mMore = new QPushButton(QZ_Localizable::text("更多"), parent);
        mMore->setFont(QZ_ViewStyle::systemFont(16));
        mMore->setFlat(true);
        connect(mMore, &QPushButton::clicked, this, [this] { tableViewDidSelectRow(int(mMsgArr_.size())); });
        return mMore;
    }
    auto *cell = new QZ_PushMsgTableViewCell(parent);
    connect(cell, &QZ_PushMsgTableViewCell::tapped, this, [this, cell] { tableViewDidSelectRow(mTable->rowOfCell(cell)); });
    connect(cell->swipe(), &QZ_SwipeDeleteRow::deleteRequested, this, [this, cell] { commitDeleteRow(mTable->rowOfCell(cell)); });
    return cell;
}

void QZ_PushMsgViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseViewController::resizeEvent(event);
    if (mTable)
        mTable->setGeometry(rect());
}

void QZ_PushMsgViewController::initViewData()
{
    QZ_FMDBEngine *db = QZ_FMDBEngine::shareQZFMDBEngine();
    const QVariantList page =
        mLastRead.isEmpty() ? db->readPushMsgWithRowNum(0, kPageSize) : db->readPushMsgAfter(mLastRead, kPageSize);
    mMsgArr_.append(page);
    sortNewestFirst(mMsgArr_);
    mIsReadAll = page.size() < kPageSize;
    if (!page.isEmpty())
        mLastRead = page.last().toMap();
    for (const QVariant &record : page)
        mNewestStored = std::max(mNewestStored, noticeIndexOf(record));
}

int QZ_PushMsgViewController::numberOfRows() const
{
    return int(mMsgArr_.size()) + (mIsReadAll ? 0 : 1);
}

QZ_PushMsgTableViewCell *QZ_PushMsgViewController::cellAt(int row) const
{
    return row >= 0 && row < mMsgArr_.size() ? qobject_cast<QZ_PushMsgTableViewCell *>(mTable->cellForRow(row)) : nullptr;
}

QPushButton *QZ_PushMsgViewController::moreRow() const
{
    return mIsReadAll ? nullptr : qobject_cast<QPushButton *>(mTable->cellForRow(int(mMsgArr_.size())));
}

void QZ_PushMsgViewController::tableViewDidSelectRow(int row)
{
    if (row == mMsgArr_.size() && !mIsReadAll) {
        initViewData();
        mTable->reloadData();
        return;
    }
    if (row < 0 || row >= mMsgArr_.size())
        return;
    QVariantMap record = mMsgArr_.at(row).toMap();
    if (QZ_FMDBEngine::shareQZFMDBEngine()->markOneMsgRead(record.value(QStringLiteral("msgIndex")).toInt())) {
        record.insert(QStringLiteral("isReaded"), true);
        mMsgArr_[row] = record;
        mTable->rowChanged(row);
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
                           {QStringLiteral("mExternalStr"), record.value(QZ_SocketKeys::kContent).toString()}};
    pushScreen(QZ_ScreenFactoryTable::shared().createNamedScreen(QStringLiteral("QZ_ArrivalMarkLocationViewController"), args));
}

void QZ_PushMsgViewController::markReadAction()
{
    QZ_FMDBEngine *db = QZ_FMDBEngine::shareQZFMDBEngine();
    if (!db->markAllPushMsgReaded())
        return;
    mMsgArr_ = db->readPushMsgWithRowNum(0, int(mMsgArr_.size()));
    if (!mMsgArr_.isEmpty())
        mLastRead = mMsgArr_.last().toMap();
    sortNewestFirst(mMsgArr_);
    mTable->reloadData();
}

void QZ_PushMsgViewController::commitDeleteRow(int row)
{
    if (row < 0 || row >= mMsgArr_.size())
        return;
    if (!QZ_FMDBEngine::shareQZFMDBEngine()->deleteOnePushMsg(mMsgArr_.at(row).toMap().value(QStringLiteral("msgIndex")).toInt()))
        return;
    mMsgArr_.removeAt(row);
    mTable->rowsRemoved(row, 1);
}

// The notices stored since the rows were read: the applier stores each before it posts it.
void QZ_PushMsgViewController::noticePushed(const QZ_ReplyEvent &reply)
{
    if (!reply.userInfo.contains(QZ_SocketKeys::kPara))
        return;
    for (const QVariant &record : QZ_FMDBEngine::shareQZFMDBEngine()->readPushMsgStoredAfter(mNewestStored)) {
        mNewestStored = std::max(mNewestStored, noticeIndexOf(record));
        insertNotice(record.toMap());
    }
}

// One row more at the notice's place by time; one older than the notice read last while more are
// stored comes with its page (a later stored one of the same time comes before it, so shows now).
void QZ_PushMsgViewController::insertNotice(const QVariantMap &record)
{
    const qint64 time = noticeTimeOf(record);
    if (!mIsReadAll && time < noticeTimeOf(mLastRead))
        return;
    const auto place = std::find_if(mMsgArr_.cbegin(), mMsgArr_.cend(), [time](const QVariant &shown) { return noticeTimeOf(shown) <= time; });
    const int row = int(place - mMsgArr_.cbegin());
    mMsgArr_.insert(row, record);
    // At the top the newest shows; elsewhere the rows in sight stay where they are.
    const bool atTop = mTable->verticalScrollBar()->value() == 0;
    mTable->rowsInserted(row, 1);
    if (atTop)
        mTable->verticalScrollBar()->setValue(0);
}
