/*
 * Keeps a stack of tab pages and a drawn bar in step, and fills each page only when it is needed.
 * The stack starts with plain placeholders, and navigationAt swaps one for a navigation controller
 * around the screen its factory makes. A click on the bar arrives through
 * QZ_CustomTabbar_SelectItem and switches the page; layoutTabs then sets the page height and the
 * bar's visibility from the current tab's screens. Each appearance also starts a news check,
 * except for the oversea type, whose answer may put a red dot on the bar.
 */
#include "QZ_CustomTabbarViewController.h"

#include "QZ_AppRootHandover.h"

#include "QZ_BaseViewController.h"
#include "QZ_CustomTabbar.h"
#include "QZ_FirstFrame.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_NewsDateCheck.h"
#include "QZ_Preferences.h"
#include "QZ_SystemConfig.h"

#include <QMap>
#include <QPointer>
#include <QSignalBlocker>
#include <QShowEvent>
#include <QStackedWidget>

#include <algorithm>

namespace {
const QString kNewsLastDateKey = QStringLiteral("qz_newsLastDate");

QMap<int, QZ_CustomTabbarViewController::ScreenFactory> &factories()
{
    // Built on first use, so a factory can be registered before any controller exists.
    static QMap<int, QZ_CustomTabbarViewController::ScreenFactory> map;
    return map;
}

QZ_BaseViewController *tabScreen(QZ_CustomTabbarViewController::Tab tab)
{
    const auto factory = factories().value(tab);
    QZ_BaseViewController *screen = factory ? factory() : nullptr;
    return screen ? screen : new QZ_BaseViewController;
}
} // namespace

void QZ_CustomTabbarViewController::setTabScreenFactory(Tab tab, ScreenFactory factory)
{
    // Replaces an earlier factory for the tab; a tab already built keeps the screen it has.
    factories().insert(tab, std::move(factory));
}

QZ_CustomTabbarViewController::QZ_CustomTabbarViewController(QWidget *parent)
    : QWidget(parent), mTabs(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("QZ_CustomTabbarViewController"));
    // A widget not yet shown gets its resize event only when it is shown, so resizeEvent first
    // runs after createCustomTabBar has set mTabBarView_, which it uses without a check.
    resize(QZ_KeyWindow::kDefaultWidth, QZ_KeyWindow::kDefaultHeight);
    initViewControllers();
    createCustomTabBar();
}

QZ_CustomTabbarViewController::~QZ_CustomTabbarViewController()
{
    cancelNewsRequest();
}

void QZ_CustomTabbarViewController::initViewControllers()
{
    // Each tab's screen is built when it is first shown, selected or asked for (the first one
    // after the window's first frame), so the window and a flow presented over it at launch
    // appear sooner.
    mTabOrder = {HomeTab};
    if (!QZ_SystemConfig::shareSystemConfig()->isOverseaType())
        mTabOrder << NewsTab << DiscoveryTab;
    mTabOrder << MineTab;
    for (int i = 0; i < mTabOrder.size(); ++i)
        mTabs->addWidget(new QWidget);
    // Connected after the pages are added, because the first page added becomes current and would
    // already send this signal.
    connect(mTabs, &QStackedWidget::currentChanged, this, [this] { layoutTabs(); });
}

QZ_NavigationController *QZ_CustomTabbarViewController::navigationAt(int index)
{
    // The page's type tells whether the tab is built: placeholders are plain widgets and fail this
    // cast.
    if (auto *built = qobject_cast<QZ_NavigationController *>(mTabs->widget(index)))
        return built;
    const Tab tab = mTabOrder.at(index);
    QZ_BaseViewController *root = tabScreen(tab);
    if (tab == NewsTab)
        root->setTitle(QZ_Localizable::text("资讯"));
    else if (tab == DiscoveryTab)
        root->setTitle(QZ_Localizable::text("发现"));
    auto *navigation = new QZ_NavigationController(root);
    connect(navigation, &QZ_NavigationController::topViewControllerChanged, this, [this] { layoutTabs(); });
    QWidget *placeholder = mTabs->widget(index);
    // The stack keeps its current index while the placeholder makes room.
    const QSignalBlocker quiet(mTabs);
    // Inserting at or before the current page moves the current index up by one. Building tab 0
    // while it is shown makes it 1, so the saved 0 has to be set again to land on the new
    // controller.
    const int current = mTabs->currentIndex();
    mTabs->insertWidget(index, navigation);
    mTabs->removeWidget(placeholder);
    mTabs->setCurrentIndex(current);
    delete placeholder;
    return navigation;
}

bool QZ_CustomTabbarViewController::isBottomBarHidden() const
{
    auto *navigation = qobject_cast<QZ_NavigationController *>(mTabs->currentWidget());
    if (!navigation)
        return false;
    const QList<QZ_BaseViewController *> stack = navigation->viewControllers();
    // The root is skipped because hidesBottomBarWhenPushed is true by default and would hide the
    // bar on each tab; min keeps the start within an empty stack. One hiding screen anywhere above
    // the root is enough, even if the top one does not ask for it.
    return std::any_of(stack.begin() + std::min<qsizetype>(1, stack.size()), stack.end(),
                       [](QZ_BaseViewController *screen) { return screen->hidesBottomBarWhenPushed(); });
}

void QZ_CustomTabbarViewController::layoutTabs()
{
    const bool hidden = isBottomBarHidden();
    // With a height of 667 and the bar showing, the page is 618 high while the bar starts at 607,
    // so the bar overlaps its last 11 points.
    mTabs->setGeometry(0, 0, width(), hidden ? height() : height() - kPlatformBarHeight);
    if (mTabBarView_)
        mTabBarView_->setVisible(!hidden);
}

void QZ_CustomTabbarViewController::createCustomTabBar()
{
    mTabBarView_ = new QZ_CustomTabbar(QRect(0, 0, qMax(1, width()), QZ_CustomTabbar::kItemHeight), this);
    // Selected before the signal is connected; otherwise this call would reach navigationAt and
    // build the first tab's screen during construction.
    mTabBarView_->setMSelectIndex(0);
    connect(mTabBarView_, &QZ_CustomTabbar::QZ_CustomTabbar_SelectItem, this,
            [this](qint64 index) { QZ_CustomTabbar_SelectItem(index); });
}

void QZ_CustomTabbarViewController::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The drawn bar covers the platform's 49-point bar and rises 11 points above it.
    const QRect barFrame(0, height() - kPlatformBarHeight - kDrawnBarRise, width(), QZ_CustomTabbar::kItemHeight);
    if (mTabBarView_->width() != barFrame.width()) {
        // Item widths follow the bar's width: rebuild it for the new width, keeping its state.
        const qint64 selected = mTabBarView_->mSelectIndex();
        const bool dot = mTabBarView_->isRedDotShown();
        const int dotItem = mTabBarView_->mRedDotItem();
        mTabBarView_->deleteLater();
        mTabBarView_ = new QZ_CustomTabbar(QRect(QPoint(), barFrame.size()), this);
        // Again before connecting, since the page is already right and only the bar is new. The
        // dot follows, because selecting an item hides a dot that sits on it.
        mTabBarView_->setMSelectIndex(selected);
        if (dot)
            mTabBarView_->showRedDotInItem(dotItem);
        connect(mTabBarView_, &QZ_CustomTabbar::QZ_CustomTabbar_SelectItem, this,
                [this](qint64 index) { QZ_CustomTabbar_SelectItem(index); });
        // A child made after its parent was shown stays hidden until asked. layoutTabs below hides
        // it again if the current screen wants no bar.
        mTabBarView_->show();
    }
    mTabBarView_->setGeometry(barFrame);
    mTabBarView_->raise();
    layoutTabs();
}

QList<QZ_NavigationController *> QZ_CustomTabbarViewController::viewControllers()
{
    QList<QZ_NavigationController *> out;
    for (int i = 0; i < mTabs->count(); ++i)
        out.append(navigationAt(i));
    return out;
}

int QZ_CustomTabbarViewController::selectedIndex() const
{
    return mTabs->currentIndex();
}

void QZ_CustomTabbarViewController::setTabBarSelectIndex(qint64 index)
{
    if (index < 0 || index >= mTabs->count())
        return;
    // Built before the switch, so that layoutTabs, run by currentChanged, finds the real
    // controller and not the placeholder.
    navigationAt(int(index));
    mTabs->setCurrentIndex(int(index));
}

void QZ_CustomTabbarViewController::QZ_CustomTabbar_SelectItem(qint64 index)
{
    mTabBarView_->raise();
    setTabBarSelectIndex(index);
    if (index == NewsTab && mNeedSaveDate_.isValid())
        QZ_Preferences::standard().setValue(kNewsLastDateKey, mNeedSaveDate_);
}

void QZ_CustomTabbarViewController::naviBackBtnAction()
{
    if (auto *navi = qobject_cast<QZ_NavigationController *>(mTabs->currentWidget()))
        navi->goBack();
}

void QZ_CustomTabbarViewController::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, such as restoring a minimised window, and do
    // not count as an appearance; hideEvent makes the same distinction.
    if (event->spontaneous())
        return;
    if (mHasAppeared) {
        didAppear();
        return;
    }
    mHasAppeared = true;
    // The callback is tied to the window, which may outlive this widget, hence the guarded
    // pointer. It also does nothing if the widget has been hidden again by then.
    QZ_FirstFrame::afterFirstPaint(window(), [self = QPointer(this)] {
        if (self && self->isVisible())
            self->didAppear();
    });
}

void QZ_CustomTabbarViewController::didAppear()
{
    QZ_NavigationController *selected = navigationAt(mTabs->currentIndex());
    if (!QZ_SystemConfig::shareSystemConfig()->isOverseaType())
        httpCall_GetNewsLastDate();
    if (QZ_AppRootHandover *handover = QZ_AppRootHandover::installed())
        handover->tabbarWillAppear(selected);
}

void QZ_CustomTabbarViewController::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    if (QZ_AppRootHandover *handover = QZ_AppRootHandover::installed())
        handover->tabbarWillDisappear();
}

void QZ_CustomTabbarViewController::cancelNewsRequest()
{
    delete httpRequest.data();
}

void QZ_CustomTabbarViewController::httpCall_GetNewsLastDate()
{
    // At most one check is pending: an older one is deleted, so its late answer cannot arrive. The
    // guarded pointer makes this harmless when none is left.
    cancelNewsRequest();
    auto *check = new QZ_NewsDateCheck(this);
    httpRequest = check;
    connect(check, &QZ_HttpJob::finished, this, [this, check] {
        check->deleteLater();
        // A failed check changes nothing; the next appearance checks again.
        if (check->status().good() && check->lastDate().isValid())
            getNewsLastDate_requestFinished(check->lastDate());
        emit newsLastDateChecked();
    });
    check->start();
}

void QZ_CustomTabbarViewController::getNewsLastDate_requestFinished(const QVariant &lastDate)
{
    const QZ_Preferences &preferences = QZ_Preferences::standard();
    // With 100 stored and 120 reported, the dot appears and 120 is held in mNeedSaveDate_. Opening
    // the news tab stores it, and a later report of 120 is no longer greater, so no dot returns.
    // With nothing stored, any valid date counts as new.
    if (!preferences.contains(kNewsLastDateKey)
        || preferences.value(kNewsLastDateKey).toLongLong() < lastDate.toLongLong()) {
        mNeedSaveDate_ = lastDate;
        mTabBarView_->showRedDotInItem(NewsTab);
    }
}
