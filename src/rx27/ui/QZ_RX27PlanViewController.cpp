/*
 * Shows the plans of the last good reply and leads from them to the editor or to a deletion.
 * mPlanArr_ is the single source for the rows: queryPlanRequestFinished replaces it and reloads
 * the table, whose callbacks read it by row index. Neither editing nor deleting changes it
 * locally; the list is queried again when the screen reappears or after a successful delete. The
 * device must be set before the screen appears, since its imei is needed for each request.
 */
#include "QZ_RX27PlanViewController.h"

#include "QZLib.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_RX27ContactTableViewCell.h"
#include "QZ_RX27PlanAddViewController.h"
#include "QZ_RX27Device.h"
#include "QZ_RX27UiLog.h"

#include <QDebug>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

QZ_RX27PlanViewController::QZ_RX27PlanViewController(QWidget *parent) : QZ_BaseHttpViewController(parent)
{
    setObjectName(QStringLiteral("QZ_RX27PlanViewController"));
}

QList<QZ_RX27Plan> QZ_RX27PlanViewController::sortedByTime(const QList<QZ_RX27Plan> &plans)
{
    // Times that are not "HH:mm" become empty here, which marks them for the end of the list.
    const auto timeOf = [](const QZ_RX27Plan &plan) {
        return QZ_RX27PlanAddViewController::isTimeText(plan.executionTime) ? plan.executionTime : QString();
    };
    QList<QZ_RX27Plan> sorted = plans;
    std::stable_sort(sorted.begin(), sorted.end(), [&timeOf](const QZ_RX27Plan &a, const QZ_RX27Plan &b) {
        const QString first = timeOf(a);
        const QString second = timeOf(b);
        // A plan with a time precedes one without, and two without count as equal, so the stable
        // sort keeps their order. For example "21:00", "7:30", "08:15" becomes "08:15", "21:00",
        // "7:30".
        if (first.isEmpty() || second.isEmpty())
            return !first.isEmpty() && second.isEmpty();
        return first < second;
    });
    return sorted;
}

QString QZ_RX27PlanViewController::nameOf(const QZ_RX27Plan &plan)
{
    return plan.title.isEmpty() ? QZ_Localizable::text("任务") : plan.title;
}

void QZ_RX27PlanViewController::viewDidLoad()
{
    QZ_BaseHttpViewController::viewDidLoad();
    setTitle(QZ_Localizable::text("计划任务"));
    setStyleSheet(QStringLiteral("QZ_RX27PlanViewController { background: white; }"));
    setAttribute(Qt::WA_StyledBackground);
    mAddBtn_ = createNaviRightBtnWithSelector(QZ_Localizable::text("添加"), [this] { addPlanAction(); });
    mPlanTableView_ = new QZ_RecycledRowList(this);
    mPlanTableView_->setDataSource(rowSource());
    mPlanTableView_->setObjectName(QStringLiteral("mPlanTableView"));
}

void QZ_RX27PlanViewController::viewWillAppear()
{
    QZ_BaseHttpViewController::viewWillAppear();
    // This also covers the return from the editor, so a saved plan shows up without the editor
    // reporting back. The old rows stay until a good reply arrives.
    httpCallQueryPlan();
}

void QZ_RX27PlanViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseHttpViewController::resizeEvent(event);
    // A resize can come before viewDidLoad has made the table.
    if (!mPlanTableView_)
        return;
    mPlanTableView_->setGeometry(rect());
}

QZ_RX27ContactTableViewCell *QZ_RX27PlanViewController::cellForRow(int row) const
{
    return mPlanTableView_ ? qobject_cast<QZ_RX27ContactTableViewCell *>(mPlanTableView_->cellForRow(row)) : nullptr;
}

void QZ_RX27PlanViewController::httpCallQueryPlan()
{
    const QString imei = QZ_RX27Device::fromRecord(mHandleDevice_).imei;
    if (imei.isEmpty()) {
        qCWarning(lcRx27Ui).noquote() << "QZ_RX27PlanViewController: no query, the device has no imei";
        return;
    }
    auto *request = new QZ_RX27Call<QZ_RX27QueryPlans>({imei}, QZ_RX27Request::Feedback::Screen, this);
    connect(request, &QZ_HttpJob::finished, this, &QZ_RX27PlanViewController::queryPlanRequestFinished);
    startRequest(request);
}

void QZ_RX27PlanViewController::queryPlanRequestFinished(QZ_HttpJob *job)
{
    endRequest(job);
    // A failed query leaves the earlier plans on screen.
    if (!job->status().good())
        return;
    // A reply without "data" leaves none.
    mPlanArr_ = sortedByTime(QZ_RX27Call<QZ_RX27QueryPlans>::of(job)->result().data);
    // Must follow the new mPlanArr_, because the reload counts and fills the rows from it.
    mPlanTableView_->reloadData();
}

QZ_RecycledRowList::DataSource QZ_RX27PlanViewController::rowSource()
{
    QZ_RecycledRowList::DataSource source;
    // The callbacks read mPlanArr_ when they are called, so a new list needs a reload but no new
    // data source.
    source.rowCount = [this] { return int(mPlanArr_.size()); };
    source.rowHeight = [](int) { return kRowHeight; };
    // The rows place their buttons for the width they are made with.
    source.kindOf = [this](int) { return width(); };
    // The kind handed over is the width from kindOf: at a width of 375 the cell is built 375 by
    // 50.
    source.makeCell = [this](int kind, QWidget *parent) { return makeCell(kind, parent); };
    source.fillCell = [this](QWidget *cell, int row) { fillCell(static_cast<QZ_RX27ContactTableViewCell *>(cell), row); };
    return source;
}

QZ_RX27ContactTableViewCell *QZ_RX27PlanViewController::makeCell(int width, QWidget *parent)
{
    auto *cell = new QZ_RX27ContactTableViewCell(QSize(width, kRowHeight), parent);
    cell->mDeleteBtn()->show();
    // The row is looked up at the moment of the click, because a reused cell may stand for another
    // row than the one it was first made for.
    connect(cell->mDeleteBtn(), &QPushButton::clicked, this, [this, cell] { deleteAction(mPlanTableView_->rowOfCell(cell)); });
    connect(cell, &QZ_RX27ContactTableViewCell::tapped, this, [this, cell] { didSelectRow(mPlanTableView_->rowOfCell(cell)); });
    return cell;
}

void QZ_RX27PlanViewController::fillCell(QZ_RX27ContactTableViewCell *cell, int row) const
{
    const QString name = nameOf(mPlanArr_.at(row));
    // Runs again whenever a cell is reused, so whatever differs between plans has to be set here.
    cell->showName(name, name, mPlanArr_.at(row).id);
}

void QZ_RX27PlanViewController::didSelectRow(int row)
{
    // Guards against a row number that no longer fits the list, or a negative one.
    if (row < 0 || row >= mPlanArr_.size())
        return;
    // The editor gets its own copy of the plan, and gets it before the push, because its
    // viewDidLoad reads it.
    auto *editor = new QZ_RX27PlanAddViewController;
    editor->setMRX27Dic(mHandleDevice_);
    editor->setMPlan(mPlanArr_.at(row));
    pushScreen(editor);
}

void QZ_RX27PlanViewController::addPlanAction()
{
    // No plan is set, which is how the editor knows to add one.
    auto *editor = new QZ_RX27PlanAddViewController;
    editor->setMRX27Dic(mHandleDevice_);
    pushScreen(editor);
}

void QZ_RX27PlanViewController::deleteAction(int row)
{
    if (row < 0 || row >= mPlanArr_.size())
        return;
    // The confirmation names the plan by its id: the list may be asked for again before "确定".
    const QZ_RX27Id id = mPlanArr_.at(row).id;
    // The answer may come after this screen is gone; the guarded pointer is then null and the
    // answer is ignored.
    QPointer<QZ_RX27PlanViewController> self(this);
    QZ_Notifier::instance().showAlert(QString(), QZ_Localizable::text("确定删除该计划任务吗?"),
                                      {QZ_Localizable::text("取消"), QZ_Localizable::text("确定")}, [self, id](int button) {
                                          // Buttons are numbered in the order given above: 0
                                          // cancels, 1 confirms.
                                          if (self && button == 1)
                                              self->httpCallDeletePlan(id);
                                      });
}

void QZ_RX27PlanViewController::httpCallDeletePlan(const QZ_RX27Id &id)
{
    const QString imei = QZ_RX27Device::fromRecord(mHandleDevice_).imei;
    // Both values are needed to name the plan to the service. If both are missing, the log
    // mentions only the imei.
    if (imei.isEmpty() || !id.isPresent()) {
        qCWarning(lcRx27Ui).noquote() << "QZ_RX27PlanViewController: no delete, missing" << (imei.isEmpty() ? "the device's imei" : "the plan's id");
        return;
    }
    auto *request = new QZ_RX27Call<QZ_RX27DeletePlan>({imei, QZLib::shareQZ()->getLoginUidStr(), id},
                                                       QZ_RX27Request::Feedback::Screen, this);
    connect(request, &QZ_HttpJob::finished, this, &QZ_RX27PlanViewController::deletePlanFinished);
    startRequest(request);
}

void QZ_RX27PlanViewController::deletePlanFinished(QZ_HttpJob *job)
{
    endRequest(job);
    // After a failed delete the row stays and no new query is made.
    if (!job->status().good())
        return;
    // The row disappears only when this query succeeds, not at the moment the toast is shown.
    httpCallQueryPlan();
    QZ_Notifier::instance().showToast(QZ_Localizable::text("删除成功"));
}
