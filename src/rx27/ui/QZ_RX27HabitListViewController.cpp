/*
 * Lists the habit categories of one device and opens the one tapped. The row list holds no data of
 * its own: its callbacks read mHabitsListArr_, so a reply first replaces that array and then calls
 * reloadData. mHandleDic_ supplies the IMEI for the query and the delete guard, and goes on to the
 * category page.
 */
#include "QZ_RX27HabitListViewController.h"

#include "QZ_PeerText.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_RX27DeletedDeviceGuard.h"
#include "QZ_RX27HabitSubListViewController.h"
#include "QZ_RX27HabitTableViewCell.h"
#include "QZ_RX27Device.h"
#include "QZ_RecycledRowList.h"
#include <QList>

QZ_RX27HabitListViewController::QZ_RX27HabitListViewController(QWidget *parent) : QZ_BaseHttpViewController(parent)
{
    setObjectName(QStringLiteral("QZ_RX27HabitListViewController"));
}

void QZ_RX27HabitListViewController::viewDidLoad()
{
    QZ_BaseHttpViewController::viewDidLoad();
    setTitle(QZ_Localizable::text("好习惯"));
    setStyleSheet(QStringLiteral("QZ_RX27HabitListViewController { background: white; }"));
    setAttribute(Qt::WA_StyledBackground);
    mHabitsTableview_ = new QZ_RecycledRowList(this);
    mHabitsTableview_->setObjectName(QStringLiteral("mHabitsTableview"));
    QZ_RecycledRowList::DataSource source;
    source.rowCount = [this] { return int(mHabitsListArr_.size()); };
    source.rowHeight = [](int) { return QZ_RX27HabitTableViewCell::kHeight; };
    source.kindOf = [](int) { return 0; };
    source.makeCell = [this](int, QWidget *parent) {
        auto *cell = new QZ_RX27HabitTableViewCell(QString(), parent);
        // The cell is captured and not a row number: the list reuses its cells, so the row is
        // looked up at the tap.
        connect(cell, &QZ_RX27HabitTableViewCell::tapped, this, [this, cell] { openCategory(mHabitsTableview_->rowOfCell(cell)); });
        return cell;
    };
    source.fillCell = [this](QWidget *cell, int row) {
        static_cast<QZ_RX27HabitTableViewCell *>(cell)->mTitleLabel()->setText(QZ_PeerText::forRow(mHabitsListArr_.at(row).title));
    };
    mHabitsTableview_->setDataSource(source);
    QZ_RX27DeletedDeviceGuard::install(this, [this] { return QZ_RX27Device::fromRecord(mHandleDic_).imei; });
}

void QZ_RX27HabitListViewController::viewWillAppear()
{
    QZ_BaseHttpViewController::viewWillAppear();
    // Asked at each appearance, so coming back from a category page fetches the list again.
    httpCallQueryHabitsList();
}

void QZ_RX27HabitListViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseHttpViewController::resizeEvent(event);
    // A resize may come before viewDidLoad has made the list.
    if (mHabitsTableview_)
        mHabitsTableview_->setGeometry(rect());
}

void QZ_RX27HabitListViewController::httpCallQueryHabitsList()
{
    const QString imei = QZ_RX27Device::fromRecord(mHandleDic_).imei;
    if (imei.isEmpty())
        return;
    auto *request = new QZ_RX27Call<QZ_RX27QueryHabits>({imei}, QZ_RX27Request::Feedback::Screen, this);
    connect(request, &QZ_HttpJob::finished, this, &QZ_RX27HabitListViewController::queryHabitsRequestFinished);
    startRequest(request);
}

void QZ_RX27HabitListViewController::queryHabitsRequestFinished(QZ_HttpJob *job)
{
    endRequest(job);
    // After a failed query the rows of the last good reply stay.
    if (!job->status().good())
        return;
    mHabitsListArr_ = QZ_RX27Call<QZ_RX27QueryHabits>::of(job)->result().data;
    mHabitsTableview_->reloadData();
}

void QZ_RX27HabitListViewController::openCategory(int row)
{
    // Valid rows run from 0 to size - 1: with five categories, -1 and 5 are both ignored.
    if (row < 0 || row >= mHabitsListArr_.size())
        return;
    auto *habits = new QZ_RX27HabitSubListViewController;
    // Both values are set before the push, so the page has them when it is shown.
    habits->setMHabitSubDic(mHabitsListArr_.at(row));
    habits->setMDeviceInfo(mHandleDic_);
    pushScreen(habits);
}
