/*
 * Pages a device's messages into one growing list. Loading builds the table and the hint bar and
 * then asks for the first page; a drag that ends far enough past the end asks for the next. An
 * accepted answer is merged into mMsgArray_, from which the rows are filled, and moves
 * mStartIndex_ on. The running request serves as the lock that keeps a second pull from asking for
 * the same page.
 */
#include "QZ_RX27MsgViewController.h"

#include "QZLib.h"
#include "QZ_AppColors.h"
#include "QZ_Localizable.h"
#include "QZ_RX27DeletedDeviceGuard.h"
#include "QZ_RX27MsgTableViewCell.h"
#include "QZ_RX27PullUpList.h"
#include "QZ_RX27Device.h"
#include "QZ_RX27MessageOps.h"
#include "QZ_ViewStyle.h"

#include <QLabel>

QZ_RX27MsgViewController::QZ_RX27MsgViewController(QWidget *parent) : QZ_BaseHttpViewController(parent)
{
    setObjectName(QStringLiteral("QZ_RX27MsgViewController"));
}

void QZ_RX27MsgViewController::viewDidLoad()
{
    QZ_BaseHttpViewController::viewDidLoad();
    setTitle(QZ_Localizable::text("消息列表"));
    setStyleSheet(QStringLiteral("QZ_RX27MsgViewController { background: white; }"));
    setAttribute(Qt::WA_StyledBackground);
    mMsgTableview_ = new QZ_RX27PullUpList(this);
    mMsgTableview_->setObjectName(QStringLiteral("mMsgTableview"));
    QZ_RecycledRowList::DataSource source;
    source.rowCount = [this] { return mMsgArray_.size(); };
    source.rowHeight = [](int) { return QZ_RX27MsgTableViewCell::kHeight; };
    source.kindOf = [](int) { return 0; };
    source.makeCell = [](int, QWidget *parent) -> QWidget * { return new QZ_RX27MsgTableViewCell(parent); };
    source.fillCell = [this](QWidget *cell, int row) {
        // The cast holds because makeCell above makes a single kind of cell; a second kind would
        // need a check here.
        static_cast<QZ_RX27MsgTableViewCell *>(cell)->showMessage(mMsgArray_.at(row));
    };
    mMsgTableview_->setDataSource(std::move(source));
    connect(mMsgTableview_, &QZ_RX27PullUpList::didEndDragging, this, &QZ_RX27MsgViewController::scrollViewDidEndDragging);
    mHintLabel = new QLabel(QZ_Localizable::text("上拉刷新"), this);
    mHintLabel->setObjectName(QStringLiteral("hintLabel"));
    mHintLabel->setAlignment(Qt::AlignCenter);
    mHintLabel->setFont(QZ_ViewStyle::systemFont(12));
    // A bar of its own under the list, so it never reads as a line of the row above it.
    mHintLabel->setStyleSheet(QStringLiteral("QLabel { color: gray; background: %1; border-top: 1px solid %2; }")
        .arg(QZ_AppColors::kBarGround.name(), QZ_AppColors::kBarLine.name()));
    // Must come after the table is made, as the request switches the table's loading state.
    httpCallGetMsg();
    QZ_RX27DeletedDeviceGuard::install(this, [this] { return QZ_RX27Device::fromRecord(mHandleDeviceInfo_).imei; });
}

void QZ_RX27MsgViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseHttpViewController::resizeEvent(event);
    if (!mMsgTableview_)
        return;
    mMsgTableview_->setGeometry(0, 0, width(), qMax(0, height() - kHintHeight));
    mHintLabel->setGeometry(0, mMsgTableview_->height(), width(), kHintHeight);
}

bool QZ_RX27MsgViewController::isRequestRunning() const
{
    return mHttpHandler() && mHttpHandler()->isRunning();
}

void QZ_RX27MsgViewController::httpCallGetMsg()
{
    const QString imei = QZ_RX27Device::fromRecord(mHandleDeviceInfo_).imei;
    if (imei.isEmpty())
        return;
    // The first request carries the positions 0 and 20, and the one after an accepted page carries
    // 20 and 40.
    auto *request = new QZ_RX27Call<QZ_RX27QueryMessages>(
        {imei, QZLib::shareQZ()->getLoginUidStr(), mStartIndex_, mStartIndex_ + mPageNum_}, QZ_RX27Request::Feedback::Screen, this);
    connect(request, &QZ_HttpJob::finished, this, &QZ_RX27MsgViewController::getMsgRequestFinished);
    startRequest(request);
    // Set from the handler's state rather than to a plain true, so the table shows loading only if
    // the request is really running.
    mMsgTableview_->setLoadingMore(isRequestRunning());
}

void QZ_RX27MsgViewController::getMsgRequestFinished(QZ_HttpJob *job)
{
    endRequest(job);
    mMsgTableview_->setLoadingMore(false);
    // By now the loading state has ended for a failure too, while the messages already shown stay.
    if (!job->status().good())
        return;
    mMsgArray_.merge(QZ_RX27Call<QZ_RX27QueryMessages>::of(job)->result().list);
    mMsgTableview_->reloadData();
    mStartIndex_ += mPageNum_;
}

void QZ_RX27MsgViewController::scrollViewDidEndDragging(int contentOffsetY)
{
    // With a list 600 high and contents 1900 high the offset must exceed 1350, since 1350 + 600
    // equals 1900 + 50; exactly 1350 asks for nothing.
    if (contentOffsetY + mMsgTableview_->height() > mMsgTableview_->contentHeight() + kPullPoints && !isRequestRunning())
        httpCallGetMsg();
}
