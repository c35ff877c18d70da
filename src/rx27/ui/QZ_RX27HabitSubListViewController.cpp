/*
 * Draws one category's habits from a copy taken when the screen loads, so the category and the
 * device must be set before that. An added or deleted habit changes the copy and then reloads the
 * list. A tap on a row sends its habit at once, while a delete goes through an alert first.
 * mDeleteIndex_ ties the delete request to its row from just before it starts until its answer is
 * in, and with the running request it holds back further sends.
 */
#include "QZ_RX27HabitSubListViewController.h"

#include "QZ_AddBtnTableViewCell.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_RX27AddCustomHabitViewController.h"
#include "QZ_RX27HabitSubTableViewCell.h"
#include "QZ_RX27Device.h"
#include "QZ_RecycledRowList.h"

#include <QPushButton>
#include <QResizeEvent>
#include <QList>

QZ_RX27HabitSubListViewController::QZ_RX27HabitSubListViewController(QWidget *parent) : QZ_BaseHttpViewController(parent)
{
    setObjectName(QStringLiteral("QZ_RX27HabitSubListViewController"));
}

void QZ_RX27HabitSubListViewController::viewDidLoad()
{
    QZ_BaseHttpViewController::viewDidLoad();
    setTitle(mHabitSubDic_.title);
    setStyleSheet(QStringLiteral("QZ_RX27HabitSubListViewController { background: white; }"));
    setAttribute(Qt::WA_StyledBackground);
    // The administrator right and the habits are read before the table is set up, because its data
    // source counts and fills rows from both.
    mIsAdmin_ = QZ_RX27Device::fromRecord(mDeviceInfo_).isAdmin;
    mHabitsListArr_ = mHabitSubDic_.detailList;
    initTableView();
}

void QZ_RX27HabitSubListViewController::initTableView()
{
    mHabitsTableview_ = new QZ_RecycledRowList(this);
    mHabitsTableview_->setObjectName(QStringLiteral("mHabitsTableview"));
    QZ_RecycledRowList::DataSource source;
    // An editable list has one row more than it has habits: with 3 habits the count is 4, rows 0
    // to 2 show the numbers 1 to 3, and row 3 is the add row.
    source.rowCount = [this] { return int(mHabitsListArr_.size()) + (isEditable() ? 1 : 0); };
    source.rowHeight = [this](int row) { return isAddRow(row) ? kAddRowHeight : QZ_RX27HabitSubTableViewCell::kHeight; };
    source.kindOf = [this](int row) { return isAddRow(row) ? kAddKind : kHabitKind; };
    source.makeCell = [this](int kind, QWidget *parent) -> QWidget * {
        if (kind == kAddKind) {
            auto *add = new QZ_AddBtnTableViewCell(QSize(parent->width(), kAddRowHeight), parent);
            connect(add->mAddBtn(), &QPushButton::clicked, this, &QZ_RX27HabitSubListViewController::addAction);
            return add;
        }
        auto *cell = new QZ_RX27HabitSubTableViewCell(parent);
        // The row is looked up when the tap comes, not when the cell is made, since a reused cell
        // may by then show another habit.
        connect(cell, &QZ_RX27HabitSubTableViewCell::tapped, this, [this, cell] { habitTapped(mHabitsTableview_->rowOfCell(cell)); });
        connect(cell->mDeleteBtn(), &QPushButton::clicked, this, [this, cell] { deleteAction(mHabitsTableview_->rowOfCell(cell)); });
        return cell;
    };
    source.fillCell = [this](QWidget *cell, int row) {
        if (auto *habit = qobject_cast<QZ_RX27HabitSubTableViewCell *>(cell)) {
            habit->showHabit(row + 1, mHabitsListArr_.at(row).habitName, isEditable());
        } else if (auto *add = qobject_cast<QZ_AddBtnTableViewCell *>(cell)) {
            // The add button is placed for the width it is made with, which a reused row may no
            // longer have: placed again as the add row makes it, 5 points in from each side.
            add->mAddBtn()->setGeometry(5, 0, mHabitsTableview_->width() - 10, kAddRowHeight);
        }
    };
    mHabitsTableview_->setDataSource(std::move(source));
}

bool QZ_RX27HabitSubListViewController::isAddRow(int row) const
{
    return isEditable() && row == mHabitsListArr_.size();
}

void QZ_RX27HabitSubListViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseHttpViewController::resizeEvent(event);
    if (!mHabitsTableview_)
        return;
    mHabitsTableview_->setGeometry(rect());
    // The add row places its button for the width it is made with.
    if (isEditable() && event->oldSize().width() != width())
        mHabitsTableview_->reloadData();
}

bool QZ_RX27HabitSubListViewController::isEditable() const
{
    // A category without a type counts as type 0 and so stays read-only, even for an
    // administrator.
    return mIsAdmin_ && mHabitSubDic_.type.value_or(0) > 0;
}

void QZ_RX27HabitSubListViewController::addNewCustomHabit(const QZ_RX27Habit &habit)
{
    // Appending leaves the earlier rows where they are, so a row kept in mDeleteIndex_ still
    // points at its habit while a delete is running.
    mHabitsListArr_ << habit;
    mHabitsTableview_->reloadData();
}

bool QZ_RX27HabitSubListViewController::isDeleteInFlight() const
{
    // Both parts are needed: the running request may be a push, which leaves mDeleteIndex_ at -1,
    // and the index alone does not show that a request is still running.
    return mDeleteIndex_ >= 0 && mHttpHandler() && mHttpHandler()->isRunning();
}

void QZ_RX27HabitSubListViewController::habitTapped(int row)
{
    if (!isDeleteInFlight())
        httpCallPushOneHabits(row);
}

void QZ_RX27HabitSubListViewController::addAction()
{
    auto *add = new QZ_RX27AddCustomHabitViewController;
    add->setMParentId(mHabitSubDic_.id);
    add->setMParentVC(this);
    add->setMHandleDic(mDeviceInfo_);
    pushScreen(add);
}

void QZ_RX27HabitSubListViewController::deleteAction(int row)
{
    if (row < 0 || row >= mHabitsListArr_.size() || isDeleteInFlight())
        return;
    // The alert is answered later, so its callback holds the screen weakly and checks the row
    // against the list as it is then. Button 1, the second of the two, is the one that deletes.
    QPointer<QZ_RX27HabitSubListViewController> self(this);
    QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), QZ_Localizable::text("确认删除该习惯吗?"),
                                      {QZ_Localizable::text("取消"), QZ_Localizable::text("确认")}, [self, row](int button) {
                                          if (self && button == 1 && row < self->mHabitsListArr_.size())
                                              self->httpCallDeleteOneHabit(row);
                                      });
}

void QZ_RX27HabitSubListViewController::httpCallPushOneHabits(int row)
{
    if (row < 0 || row >= mHabitsListArr_.size())
        return;
    const QZ_RX27Habit &habit = mHabitsListArr_.at(row);
    const QString imei = QZ_RX27Device::fromRecord(mDeviceInfo_).imei;
    // Without a name, a habit id or a device imei nothing is sent, and this method shows no
    // message.
    if (habit.habitName.isEmpty() || !habit.id.isPresent() || imei.isEmpty())
        return;
    auto *request = new QZ_RX27Call<QZ_RX27PushHabit>({habit.habitName, imei, habit.id}, QZ_RX27Request::Feedback::Screen, this);
    connect(request, &QZ_HttpJob::finished, this, &QZ_RX27HabitSubListViewController::pushOneHabitsRequestFinished);
    startRequest(request);
}

void QZ_RX27HabitSubListViewController::pushOneHabitsRequestFinished(QZ_HttpJob *job)
{
    endRequest(job);
    if (job->status().good())
        QZ_Notifier::instance().showToast(QZ_Localizable::text("请求成功,请等待..."));
}

void QZ_RX27HabitSubListViewController::httpCallDeleteOneHabit(int row)
{
    if (isDeleteInFlight())
        return;
    // Cleared first, so that an early return below leaves no row marked for deletion.
    mDeleteIndex_ = -1;
    if (row < 0 || row >= mHabitsListArr_.size())
        return;
    const QZ_RX27Habit &habit = mHabitsListArr_.at(row);
    const QZ_RX27Device device = QZ_RX27Device::fromRecord(mDeviceInfo_);
    if (!habit.id.isPresent() || !device.relationshipId.isPresent() || device.imei.isEmpty())
        return;
    auto *request = new QZ_RX27Call<QZ_RX27DeleteHabit>({habit.id, device.relationshipId, device.imei},
                                                        QZ_RX27Request::Feedback::Screen, this);
    connect(request, &QZ_HttpJob::finished, this, &QZ_RX27HabitSubListViewController::deleteOneHabitsRequestFinished);
    // Marked only once the request is ready to start; the finish handler takes the row to remove
    // from here.
    mDeleteIndex_ = row;
    startRequest(request);
}

void QZ_RX27HabitSubListViewController::deleteOneHabitsRequestFinished(QZ_HttpJob *job)
{
    endRequest(job);
    // The habit leaves the list only after the service has accepted the delete. A refusal or
    // failure keeps the row, and the index is reset either way so that taps are sent again.
    if (job->status().good() && mDeleteIndex_ >= 0 && mDeleteIndex_ < mHabitsListArr_.size()) {
        QList<QZ_RX27Habit> kept = mHabitsListArr_;
        kept.removeAt(mDeleteIndex_);
        mHabitsListArr_ = kept;
    }
    mDeleteIndex_ = -1;
    mHabitsTableview_->reloadData();
}
