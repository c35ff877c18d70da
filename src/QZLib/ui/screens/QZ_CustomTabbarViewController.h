#pragma once

#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>

class QStackedWidget;
class QZ_BaseViewController;
class QZ_CustomTabbar;
class QZ_NavigationController;
class QZ_NewsDateCheck;

// The window's root after start-up: one navigation controller per tab under the drawn tab bar.
// The news tab's item carries a red dot while the news service reports an article newer than the
// last one the user has opened ("qz_newsLastDate").
class QZ_CustomTabbarViewController : public QWidget {
    Q_OBJECT
public:
    enum Tab { HomeTab = 0, NewsTab, DiscoveryTab, MineTab };
    using ScreenFactory = std::function<QZ_BaseViewController *()>;
    static constexpr int kPlatformBarHeight = 49;
    static constexpr int kDrawnBarRise = 11;

    // The root screens of the tabs, installed at start-up; a tab without one shows an empty
    // screen.
    static void setTabScreenFactory(Tab tab, ScreenFactory factory);

    explicit QZ_CustomTabbarViewController(QWidget *parent = nullptr);
    ~QZ_CustomTabbarViewController() override;

    QZ_CustomTabbar *mTabBarView() const { return mTabBarView_; }
    // Every tab's navigation controller, building those not yet shown.
    QList<QZ_NavigationController *> viewControllers();
    int selectedIndex() const;
    // Selects the tab only; the drawn bar keeps its selection.
    void setTabBarSelectIndex(qint64 index);
    QVariant mNeedSaveDate() const { return mNeedSaveDate_; }

    void naviBackBtnAction();
    void httpCall_GetNewsLastDate();

signals:
    // The news-date check ended (answered, failed or not sent).
    void newsLastDateChecked();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void initViewControllers();
    // The selected tab's screen, the news check and the root handover, once the tab bar is on screen.
    void didAppear();
    // The tab's navigation controller, built with its root screen on first need.
    QZ_NavigationController *navigationAt(int index);
    void createCustomTabBar();
    void QZ_CustomTabbar_SelectItem(qint64 index);
    void getNewsLastDate_requestFinished(const QVariant &lastDate);
    void cancelNewsRequest();
    // The tab bar hides while the selected tab shows a pushed screen that asks for it.
    bool isBottomBarHidden() const;
    void layoutTabs();

    QStackedWidget *mTabs;
    QList<Tab> mTabOrder;
    bool mHasAppeared = false;
    QZ_CustomTabbar *mTabBarView_ = nullptr;
    QPointer<QZ_NewsDateCheck> httpRequest;
    QVariant mNeedSaveDate_;
};
