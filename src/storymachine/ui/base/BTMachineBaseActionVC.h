#pragma once

#include "BTBaseAction.h"
#include "BTBaseActionDelegate.h"
#include "BTLoadMoreFooterView.h"
#include "BTMachineBaseTableViewController.h"
#include "BTNewErrorView.h"
#include "BTNewLoadingView.h"

#include <QPointer>

#include <optional>

class BTEmptyView;

// The base of the module's lists fed by one story-service action. Coming into view with no rows
// (or always, when forced) it shows the loading view and starts the action; a result fills the
// list, a failure without rows shows the error view whose tap retries. While the list holds fewer
// items than the server reports a load-more footer lies below it, and every page is asked for by a
// fresh action built from the rows held. Leaving the screen drops the request in flight.
class BTMachineBaseActionVC : public BTMachineBaseTableViewController {
    Q_OBJECT
public:
    static constexpr int kEmptyViewTag = 987654;

    explicit BTMachineBaseActionVC(QWidget *parent = nullptr);
    ~BTMachineBaseActionVC() override;

    // The action of the next (or running) request, made by the screen when there is none.
    virtual BTBaseAction *baseAction();
    // The action held, without making one.
    BTBaseAction *currentBaseAction() const { return mBaseAction; }
    // Takes the action (the screen owns it) and answers it as its delegate.
    void setBaseAction(BTBaseAction *action);

    bool forceRequestWhenAppear() const { return mForceRequestWhenAppear; }
    void setForceRequestWhenAppear(bool force) { mForceRequestWhenAppear = force; }
    bool needPullAndrefresh() const { return mNeedPullAndrefresh; }
    void setNeedPullAndrefresh(bool offer) { mNeedPullAndrefresh = offer; }
    bool isGetAll() const { return mIsGetAll; }
    quint64 netCount() const { return mNetCount; }
    QWidget *tableViewHeaderView() const { return mTableViewHeaderView; }
    void setTableViewHeaderView(QWidget *view) { mTableViewHeaderView = view; }
    QWidget *tableViewFooterView() const { return mTableViewFooterView; }
    void setTableViewFooterView(QWidget *view) { mTableViewFooterView = view; }

    BTNewLoadingView *waitingView() const { return mWaitingView; }
    BTNewErrorView *errorView() const { return mErrorView; }
    BTLoadMoreFooterView *loadMoreFooterView() const { return mLoadMoreFooterView; }

    // The action's answers.
    void onActionWithData(BTBaseAction *action, const BTActionData &data);
    void onActionWithError(BTBaseAction *action, const BTServiceError &error);

    void showWaiting();
    void removeWaiting();
    // The error view, only while no rows are shown.
    void showError(const std::optional<BTServiceError> &error);
    // The error view whatever the rows.
    void showItemError(const std::optional<BTServiceError> &error);
    void removeError();
    bool isErrorShowing() const;
    void retryAction();
    void cancelAction();
    // Asks for the next page with a fresh action.
    void reloadTableViewDataSource();
    void doneLoadingTableViewData();
    // An empty view tagged 987654 below a 40-point band, its block raised a little.
    BTEmptyView *showErrorView(const QString &text, bool canTap);
    void removeEmptyView();

protected:
    // Hooks: the rows of a result, the server's total, the items the rows hold, the list's header
    // and footer, and the steps after the base's handling.
    virtual QVariantList tableViewArrayWithObj(const BTActionData &obj) { Q_UNUSED(obj) return {}; }
    virtual quint64 tableViewCountWithObj(const BTActionData &obj) { Q_UNUSED(obj) return 0; }
    virtual quint64 tableViewItemCountWithObj(const BTActionData &obj);
    virtual QWidget *headerViewWithObj(const BTActionData &obj) { Q_UNUSED(obj) return nullptr; }
    virtual QWidget *footerViewWithObj(const BTActionData &obj) { Q_UNUSED(obj) return nullptr; }
    virtual void actionDidSuccess(BTBaseAction *action, const BTActionData &obj) { Q_UNUSED(action) Q_UNUSED(obj) }
    virtual void actionDidFail(BTBaseAction *action, const BTServiceError &error) { Q_UNUSED(action) Q_UNUSED(error) }
    virtual void updateProgress() {}
    virtual void hasGetAllInfo() {}

    // The delegate the screen's actions answer.
    BTBaseActionDelegate *actionDelegate() const { return mActionDelegate; }

    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void scrollViewDidScroll() override;
    void scrollViewDidEndDragging(bool willDecelerate) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void startBaseAction();
    void placeOverlay(QWidget *view);
    void removeLoadMoreFooter();

    BTBaseActionDelegate *mActionDelegate = nullptr;
    QPointer<BTBaseAction> mBaseAction;
    quint64 mNetCount = 0;
    QPointer<BTNewErrorView> mErrorView;
    QPointer<BTNewLoadingView> mWaitingView;
    QPointer<BTLoadMoreFooterView> mLoadMoreFooterView;
    QPointer<QWidget> mTableViewHeaderView;
    QPointer<QWidget> mTableViewFooterView;
    bool mIsGetAll = false;
    bool mForceRequestWhenAppear = false;
    bool mNeedPullAndrefresh = true;
};
