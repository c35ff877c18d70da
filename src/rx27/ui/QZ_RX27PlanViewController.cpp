#include "QZ_RX27PlanViewController.h"

#include "QZLib.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_RX27ContactTableViewCell.h"
#include "QZ_RX27PlanAddViewController.h"
#include "QZ_RX27Request.h"
#include "QZ_RX27RowList.h"

#include <QDebug>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

namespace {
const QString kImei = QStringLiteral("imei");
const QString kId = QStringLiteral("id");

bool carries(const QVariant &value)
{
    return value.isValid() && !value.isNull() && !(value.typeId() == QMetaType::QString && value.toString().isEmpty());
}
} // namespace

QZ_RX27PlanViewController::QZ_RX27PlanViewController(QWidget *parent) : QZ_BaseHttpViewController(parent)
{
    setObjectName(QStringLiteral("QZ_RX27PlanViewController"));
}

QVariantList QZ_RX27PlanViewController::sortedByTime(const QVariantList &plans)
{
    const auto timeOf = [](const QVariant &plan) {
        const QVariant time = plan.toMap().value(QStringLiteral("executionTime"));
        const QString text = time.typeId() == QMetaType::QString ? time.toString() : QString();
        return QZ_RX27PlanAddViewController::isTimeText(text) ? text : QString();
    };
    QVariantList sorted = plans;
    std::stable_sort(sorted.begin(), sorted.end(), [&timeOf](const QVariant &a, const QVariant &b) {
        const QString first = timeOf(a);
        const QString second = timeOf(b);
        if (first.isEmpty() || second.isEmpty())
            return !first.isEmpty() && second.isEmpty();
        return first < second;
    });
    return sorted;
}

QString QZ_RX27PlanViewController::nameOf(const QVariantMap &plan)
{
    const QVariant title = plan.value(QStringLiteral("title"));
    if (title.typeId() == QMetaType::QString && !title.toString().isEmpty())
        return title.toString();
    return QZ_Localizable::text("任务");
}

void QZ_RX27PlanViewController::viewDidLoad()
{
    QZ_BaseHttpViewController::viewDidLoad();
    setTitle(QZ_Localizable::text("计划任务"));
    setStyleSheet(QStringLiteral("QZ_RX27PlanViewController { background: white; }"));
    setAttribute(Qt::WA_StyledBackground);
    mAddBtn_ = createNaviRightBtnWithSelector(QZ_Localizable::text("添加"), [this] { addPlanAction(); });
    mPlanTableView_ = new QZ_RX27RowList(this);
    mPlanTableView_->setObjectName(QStringLiteral("mPlanTableView"));
}

void QZ_RX27PlanViewController::viewWillAppear()
{
    QZ_BaseHttpViewController::viewWillAppear();
    httpCallQueryPlan();
}

void QZ_RX27PlanViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseHttpViewController::resizeEvent(event);
    if (!mPlanTableView_)
        return;
    const bool widthChanged = mPlanTableView_->width() != width();
    mPlanTableView_->setGeometry(rect());
    // The rows place their buttons for the width they are made with.
    if (widthChanged)
        reloadRows();
}

QZ_RX27ContactTableViewCell *QZ_RX27PlanViewController::cellForRow(int row) const
{
    return mPlanTableView_ ? qobject_cast<QZ_RX27ContactTableViewCell *>(mPlanTableView_->rows().value(row)) : nullptr;
}

void QZ_RX27PlanViewController::httpCallQueryPlan()
{
    const QVariant imei = mHandleDevice_.value(kImei);
    if (!carries(imei)) {
        qInfo().noquote() << "QZ_RX27PlanViewController: no query, the device has no imei";
        return;
    }
    auto *request = new QZ_RX27Request(QZ_RX27Operation::QueryPlans, {{kImei, imei}}, QZ_RX27Request::Feedback::Screen, this);
    connect(request, &QZ_HttpJob::finished, this, &QZ_RX27PlanViewController::queryPlanRequestFinished);
    startRequest(request);
}

void QZ_RX27PlanViewController::queryPlanRequestFinished(QZ_HttpJob *job)
{
    endRequest(job);
    if (!job->status().good())
        return;
    // Only records are plans; a reply without "data" leaves none.
    QVariantList plans;
    for (const QVariant &plan : static_cast<QZ_RX27Request *>(job)->data().toList()) {
        if (plan.typeId() == QMetaType::QVariantMap)
            plans << plan;
    }
    mPlanArr_ = sortedByTime(plans);
    reloadRows();
}

void QZ_RX27PlanViewController::reloadRows()
{
    QList<QWidget *> rows;
    for (int i = 0; i < mPlanArr_.size(); ++i) {
        const QVariantMap plan = mPlanArr_.at(i).toMap();
        const QString name = nameOf(plan);
        auto *row = new QZ_RX27ContactTableViewCell(QSize(width(), kRowHeight));
        row->showName(name, name, plan.value(kId));
        row->mDeleteBtn()->show();
        connect(row->mDeleteBtn(), &QPushButton::clicked, this, [this, i] { deleteAction(i); });
        connect(row, &QZ_RX27ContactTableViewCell::tapped, this, [this, i] { didSelectRow(i); });
        rows << row;
    }
    mPlanTableView_->setRows(rows);
}

void QZ_RX27PlanViewController::didSelectRow(int row)
{
    if (row < 0 || row >= mPlanArr_.size())
        return;
    auto *editor = new QZ_RX27PlanAddViewController;
    editor->setMRX27Dic(mHandleDevice_);
    editor->setMPlanDic(mPlanArr_.at(row).toMap());
    pushScreen(editor);
}

void QZ_RX27PlanViewController::addPlanAction()
{
    auto *editor = new QZ_RX27PlanAddViewController;
    editor->setMRX27Dic(mHandleDevice_);
    pushScreen(editor);
}

void QZ_RX27PlanViewController::deleteAction(int row)
{
    if (row < 0 || row >= mPlanArr_.size())
        return;
    // The confirmation names the plan by its id: the list may be asked for again before "确定".
    const QVariant id = mPlanArr_.at(row).toMap().value(kId);
    QPointer<QZ_RX27PlanViewController> self(this);
    QZ_Notifier::instance().showAlert(QString(), QZ_Localizable::text("确定删除该计划任务吗?"),
                                      {QZ_Localizable::text("取消"), QZ_Localizable::text("确定")}, [self, id](int button) {
                                          if (self && button == 1)
                                              self->httpCallDeletePlan(id);
                                      });
}

void QZ_RX27PlanViewController::httpCallDeletePlan(const QVariant &id)
{
    const QVariant imei = mHandleDevice_.value(kImei);
    if (!carries(imei) || !carries(id)) {
        qInfo().noquote() << "QZ_RX27PlanViewController: no delete, missing" << (carries(imei) ? "the plan's id" : "the device's imei");
        return;
    }
    const QVariantMap info{{kImei, imei}, {QStringLiteral("memberId"), QZLib::shareQZ()->getLoginUidStr()}, {kId, id}};
    auto *request = new QZ_RX27Request(QZ_RX27Operation::DeletePlan, info, QZ_RX27Request::Feedback::Screen, this);
    connect(request, &QZ_HttpJob::finished, this, &QZ_RX27PlanViewController::deletePlanFinished);
    startRequest(request);
}

void QZ_RX27PlanViewController::deletePlanFinished(QZ_HttpJob *job)
{
    endRequest(job);
    if (!job->status().good())
        return;
    httpCallQueryPlan();
    QZ_Notifier::instance().showToast(QZ_Localizable::text("删除成功"));
}
