#include "QZ_RX27HabitSubListViewController.h"

#include "QZ_AddBtnTableViewCell.h"
#include "QZ_JsonNumber.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_RX27AddCustomHabitViewController.h"
#include "QZ_RX27HabitSubTableViewCell.h"
#include "QZ_RX27Request.h"
#include "QZ_RX27RowList.h"

#include <QPushButton>
#include <QResizeEvent>
#include <QList>

namespace {
const QString kImei = QStringLiteral("imei");
const QString kId = QStringLiteral("id");
const QString kHabitName = QStringLiteral("habitName");

// A value a record must carry to be sent: present, not null, not an empty text.
bool carries(const QVariantMap &record, const QString &key)
{
    const QVariant value = record.value(key);
    return value.isValid() && !value.isNull() && !(value.typeId() == QMetaType::QString && value.toString().isEmpty());
}
} // namespace

QZ_RX27HabitSubListViewController::QZ_RX27HabitSubListViewController(QWidget *parent) : QZ_BaseHttpViewController(parent)
{
    setObjectName(QStringLiteral("QZ_RX27HabitSubListViewController"));
}

void QZ_RX27HabitSubListViewController::viewDidLoad()
{
    QZ_BaseHttpViewController::viewDidLoad();
    setTitle(mHabitSubDic_.value(QStringLiteral("title")).toString());
    setStyleSheet(QStringLiteral("QZ_RX27HabitSubListViewController { background: white; }"));
    setAttribute(Qt::WA_StyledBackground);
    mIsAdmin_ = mDeviceInfo_.value(QStringLiteral("isAdmin")).toBool();
    // Only records are habits; a "detailList" that is no list holds none.
    for (const QVariant &habit : mHabitSubDic_.value(QStringLiteral("detailList")).toList()) {
        if (habit.typeId() == QMetaType::QVariantMap)
            mHabitsListArr_ << habit;
    }
    mHabitsTableview_ = new QZ_RX27RowList(this);
    mHabitsTableview_->setObjectName(QStringLiteral("mHabitsTableview"));
    reloadRows();
}

void QZ_RX27HabitSubListViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseHttpViewController::resizeEvent(event);
    if (!mHabitsTableview_)
        return;
    mHabitsTableview_->setGeometry(rect());
    // The add row places its button for the width it is made with.
    if (isEditable() && event->oldSize().width() != width())
        reloadRows();
}

bool QZ_RX27HabitSubListViewController::isEditable() const
{
    const std::optional<qint64> type = QZ_JsonNumber::integerOf(mHabitSubDic_.value(QStringLiteral("type")));
    return mIsAdmin_ && type && *type > 0;
}

void QZ_RX27HabitSubListViewController::reloadRows()
{
    const bool editable = isEditable();
    QList<QWidget *> rows;
    for (int i = 0; i < mHabitsListArr_.size(); ++i) {
        const QString name = mHabitsListArr_.at(i).toMap().value(kHabitName).toString();
        auto *row = new QZ_RX27HabitSubTableViewCell(i + 1, name, editable);
        connect(row, &QZ_RX27HabitSubTableViewCell::tapped, this, [this, i] { habitTapped(i); });
        connect(row->mDeleteBtn(), &QPushButton::clicked, this, [this, i] { deleteAction(i); });
        rows << row;
    }
    if (editable) {
        auto *add = new QZ_AddBtnTableViewCell(QSize(width(), kAddRowHeight));
        connect(add->mAddBtn(), &QPushButton::clicked, this, &QZ_RX27HabitSubListViewController::addAction);
        rows << add;
    }
    mHabitsTableview_->setRows(rows);
}

void QZ_RX27HabitSubListViewController::addNewCustomHabit(const QVariantMap &habit)
{
    mHabitsListArr_ << habit;
    reloadRows();
}

bool QZ_RX27HabitSubListViewController::isDeleteInFlight() const
{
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
    add->setMParentId(mHabitSubDic_.value(kId));
    add->setMParentVC(this);
    add->setMHandleDic(mDeviceInfo_);
    pushScreen(add);
}

void QZ_RX27HabitSubListViewController::deleteAction(int row)
{
    if (row < 0 || row >= mHabitsListArr_.size() || isDeleteInFlight())
        return;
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
    const QVariantMap habit = mHabitsListArr_.at(row).toMap();
    if (!carries(habit, kHabitName) || !carries(habit, kId) || !carries(mHabitSubDic_, kImei))
        return;
    const QVariantMap info{{kHabitName, habit.value(kHabitName)},
                           {kImei, mHabitSubDic_.value(kImei)},
                           {QStringLiteral("habitId"), habit.value(kId)}};
    auto *request = new QZ_RX27Request(QZ_RX27Operation::PushHabit, info, QZ_RX27Request::Feedback::Screen, this);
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
    mDeleteIndex_ = -1;
    if (row < 0 || row >= mHabitsListArr_.size())
        return;
    const QVariantMap habit = mHabitsListArr_.at(row).toMap();
    if (!carries(habit, kId) || !carries(mDeviceInfo_, QStringLiteral("relationshipId")) || !carries(mDeviceInfo_, kImei))
        return;
    const QVariantMap info{{kId, habit.value(kId)},
                           {QStringLiteral("memberId"), mDeviceInfo_.value(QStringLiteral("relationshipId"))},
                           {kImei, mDeviceInfo_.value(kImei)}};
    auto *request = new QZ_RX27Request(QZ_RX27Operation::DeleteHabit, info, QZ_RX27Request::Feedback::Screen, this);
    connect(request, &QZ_HttpJob::finished, this, &QZ_RX27HabitSubListViewController::deleteOneHabitsRequestFinished);
    mDeleteIndex_ = row;
    startRequest(request);
}

void QZ_RX27HabitSubListViewController::deleteOneHabitsRequestFinished(QZ_HttpJob *job)
{
    endRequest(job);
    if (job->status().good() && mDeleteIndex_ >= 0 && mDeleteIndex_ < mHabitsListArr_.size()) {
        QVariantList kept = mHabitsListArr_;
        kept.removeAt(mDeleteIndex_);
        mHabitsListArr_ = kept;
    }
    mDeleteIndex_ = -1;
    reloadRows();
}
