/*
 * Runs a paged list on one request at a time, switching between loading view, error view, rows and
 * load-more footer. Appearing, a retry or the footer leads to startBaseAction; the answer comes
 * back through the shared delegate to onActionWithData or onActionWithError. Both drop the action
 * with cancelAction, and a null mBaseAction is what marks the screen as idle: the footer's
 * isLoading reads it, and the next request then gets a fresh action from baseAction().
 */
#include "BTMachineBaseActionVC.h"

#include "BTEmptyView.h"
#include "BTLoadMoreFooterView.h"
#include "BTNewErrorView.h"
#include "BTNewLoadingView.h"
#include "BTWindowHelper.h"
#include "KPScreen.h"

#include <QResizeEvent>

BTMachineBaseActionVC::BTMachineBaseActionVC(QWidget *parent)
    : BTMachineBaseTableViewController(parent), mActionDelegate(new BTBaseActionDelegate(this))
{
    mActionDelegate->onActionWithData = [this](BTBaseAction *action, const BTActionData &data) {
        onActionWithData(action, data);
    };
    mActionDelegate->onActionWithError = [this](BTBaseAction *action, const BTServiceError &error) {
        onActionWithError(action, error);
    };
}

BTMachineBaseActionVC::~BTMachineBaseActionVC()
{
    if (mBaseAction) {
        mBaseAction->cancelAndClearDelegate();
        delete mBaseAction;
    }
}

// Calling this makes an action when none is held, and from then on the footer takes the screen as
// loading. To look without that effect, use currentBaseAction().
BTBaseAction *BTMachineBaseActionVC::baseAction()
{
    if (!mBaseAction)
        setBaseAction(new BTBaseAction);
    return mBaseAction;
}

void BTMachineBaseActionVC::setBaseAction(BTBaseAction *action)
{
    // Setting the held action again must stop here, or it would be cancelled and deleted while
    // still in use.
    if (mBaseAction == action)
        return;
    if (mBaseAction) {
        mBaseAction->cancelAndClearDelegate();
        mBaseAction->deleteLater();
    }
    mBaseAction = action;
    if (action) {
        action->setParent(this);
        action->setActionDelegate(mActionDelegate);
    }
}

void BTMachineBaseActionVC::viewDidLoad()
{
    BTMachineBaseTableViewController::viewDidLoad();
    mIsGetAll = false;
}

void BTMachineBaseActionVC::viewWillAppear()
{
    BTMachineBaseTableViewController::viewWillAppear();
    removeError();
    // Rows already held are kept without a new request, unless one is forced.
    if (!itemArray().isEmpty() && !mForceRequestWhenAppear)
        return;
    showWaiting();
    startBaseAction();
}

void BTMachineBaseActionVC::viewWillDisappear()
{
    BTMachineBaseTableViewController::viewWillDisappear();
    cancelAction();
}

void BTMachineBaseActionVC::startBaseAction()
{
    if (BTBaseAction *action = baseAction())
        action->start();
}

// Counts one item per row. A screen whose rows hold several items must override it, as the result
// is compared with the server's total.
quint64 BTMachineBaseActionVC::tableViewItemCountWithObj(const BTActionData &obj)
{
    Q_UNUSED(obj)
    return quint64(itemArray().size());
}

void BTMachineBaseActionVC::onActionWithData(BTBaseAction *action, const BTActionData &data)
{
    Q_UNUSED(action)
    const QVariantList rows = tableViewArrayWithObj(data);
    const quint64 total = tableViewCountWithObj(data);
    mTableViewHeaderView = headerViewWithObj(data);
    mTableViewFooterView = footerViewWithObj(data);
    mNetCount = total;
    removeWaiting();
    removeError();
    // Drops the answered action before the footer is updated, so isLoading reads false and the
    // next page gets a new action. The action is deleted later, so the pointer still serves
    // actionDidSuccess below.
    cancelAction();
    // The header heads the rows, which are the whole list so far (the actions answer the
    // accumulated list); setting them reloads the table.
    setTableHeaderView(mTableViewHeaderView);
    setItemArray(rows);
    doneLoadingTableViewData();

    // With 20 items held of 45 the footer stays; at 45 of 45 it goes, and its room with it.
    if (mNeedPullAndrefresh && tableViewItemCountWithObj(data) < mNetCount && tableView()) {
        // The room comes before placing the footer, whose position is worked out from the content
        // height.
        setFooterRoom(BTLoadMoreFooterView::kLabelHeight);
        if (!mLoadMoreFooterView) {
            auto *footer = new BTLoadMoreFooterView(tableView()->viewport());
            footer->isLoading = [this] { return !mBaseAction.isNull(); };
            footer->didTriggerLoadMore = [this] { reloadTableViewDataSource(); };
            footer->show();
            mLoadMoreFooterView = footer;
        }
        // Runs for a kept footer too, since the new rows have moved the list's end.
        mLoadMoreFooterView->placeBelowContent(tableView());
    } else {
        removeLoadMoreFooter();
    }
    actionDidSuccess(action, data);

    if (mIsGetAll) {
        updateProgress();
        if (quint64(itemArray().size()) < mNetCount)
            reloadTableViewDataSource();
        else
            hasGetAllInfo();
    }
}

void BTMachineBaseActionVC::onActionWithError(BTBaseAction *action, const BTServiceError &error)
{
    removeWaiting();
    // The failed action is let go first, so a retry starts with a fresh one.
    cancelAction();
    showError(error);
    actionDidFail(action, error);
}

void BTMachineBaseActionVC::removeLoadMoreFooter()
{
    setFooterRoom(0);
    if (mLoadMoreFooterView) {
        mLoadMoreFooterView->hide();
        mLoadMoreFooterView->deleteLater();
    }
    mLoadMoreFooterView = nullptr;
}

void BTMachineBaseActionVC::placeOverlay(QWidget *view)
{
    // The overlay covers the whole screen and is raised above the table; resizeEvent keeps it that
    // size.
    view->setGeometry(rect());
    view->show();
    view->raise();
}

void BTMachineBaseActionVC::showWaiting()
{
    removeWaiting();
    mWaitingView = new BTNewLoadingView(this);
    placeOverlay(mWaitingView);
}

void BTMachineBaseActionVC::removeWaiting()
{
    if (mWaitingView) {
        // Hidden at once, as deleteLater waits for the event loop; clearing the pointer lets
        // showWaiting make a new view meanwhile.
        mWaitingView->hide();
        mWaitingView->deleteLater();
    }
    mWaitingView = nullptr;
}

void BTMachineBaseActionVC::showError(const std::optional<BTServiceError> &error)
{
    // An old error goes even when rows keep a new one from showing.
    removeError();
    if (!itemArray().isEmpty())
        return;
    showItemError(error);
}

void BTMachineBaseActionVC::showItemError(const std::optional<BTServiceError> &error)
{
    removeError();
    mErrorView = new BTNewErrorView(error, [this] { retryAction(); }, this);
    placeOverlay(mErrorView);
}

void BTMachineBaseActionVC::removeError()
{
    // The error view may be the one whose tap is calling: it goes once that has returned.
    if (mErrorView) {
        mErrorView->hide();
        mErrorView->deleteLater();
    }
    mErrorView = nullptr;
}

bool BTMachineBaseActionVC::isErrorShowing() const
{
    return mErrorView && mErrorView->parentWidget() == this;
}

// Unlike viewWillAppear, this asks again whether or not rows are held.
void BTMachineBaseActionVC::retryAction()
{
    removeError();
    showWaiting();
    startBaseAction();
}

void BTMachineBaseActionVC::cancelAction()
{
    if (mBaseAction) {
        BTBaseAction *action = mBaseAction;
        // Cleared before the cancel, so anything the cancel sets off finds no request held and
        // can't cancel it twice.
        mBaseAction = nullptr;
        action->cancelAndClearDelegate();
        // It may be the one whose answer is calling: it goes once that has returned.
        action->deleteLater();
    }
    // Runs without an action as well, so a cancel takes the loading view down in either case.
    removeWaiting();
}

void BTMachineBaseActionVC::reloadTableViewDataSource()
{
    // No loading view here: the rows stay in sight and the footer's text tells of the load.
    startBaseAction();
}

void BTMachineBaseActionVC::doneLoadingTableViewData()
{
    if (mLoadMoreFooterView && tableView())
        mLoadMoreFooterView->loadMoreScrollViewDataSourceDidFinishedLoading(tableView());
}

BTEmptyView *BTMachineBaseActionVC::showErrorView(const QString &text, bool canTap)
{
    // Removes the one before, so repeated calls don't stack empty views.
    removeEmptyView();
    auto *empty = new BTEmptyView(text, canTap, this);
    BTWindowHelper::setTag(empty, kEmptyViewTag);
    const int top = int(KPScreen::transToKPSizeLandscape(40));
    empty->setGeometry(0, top, width(), height() - top);
    empty->setImageName(QStringLiteral("vedevevejianying_brown.png"));
    empty->setChangeTextColor(QColor(146, 119, 85));
    empty->update();
    empty->setPosOffSetY(-KPScreen::transToKPSizeLandscape(30));
    empty->show();
    empty->raise();
    return empty;
}

void BTMachineBaseActionVC::removeEmptyView()
{
    // Found by tag among the direct children, so a subclass must not give kEmptyViewTag to another
    // child it wants to keep.
    for (QWidget *child : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (BTWindowHelper::tagOf(child) == kEmptyViewTag) {
            child->hide();
            child->deleteLater();
        }
}

void BTMachineBaseActionVC::scrollViewDidScroll()
{
    BTMachineBaseTableViewController::scrollViewDidScroll();
    if (mLoadMoreFooterView && tableView())
        mLoadMoreFooterView->loadMoreScrollViewDidScroll(tableView());
}

void BTMachineBaseActionVC::scrollViewDidEndDragging(bool willDecelerate)
{
    BTMachineBaseTableViewController::scrollViewDidEndDragging(willDecelerate);
    // The base has handled the let-go by now; the footer judges by the pull distance alone, so
    // willDecelerate isn't passed on.
    if (mLoadMoreFooterView && tableView())
        mLoadMoreFooterView->loadMoreScrollViewDidEndDragging(tableView());
}

void BTMachineBaseActionVC::resizeEvent(QResizeEvent *event)
{
    BTMachineBaseTableViewController::resizeEvent(event);
    // The overlays are placed by hand, so they don't follow the screen's size by themselves; those
    // not on show are null and skipped.
    for (QWidget *overlay : {static_cast<QWidget *>(mWaitingView), static_cast<QWidget *>(mErrorView)})
        if (overlay)
            overlay->setGeometry(rect());
}
