/*
 * Keeps an ordered list of screens beside a stacked widget and refreshes the bar whenever the top
 * changes. The list decides which screen is on top; the stacked widget only shows it, and its
 * currentChanged signal leads to topChanged, which updates the bar and tells listeners. The list
 * is therefore changed before the stacked widget is told to switch. Screens and a dismissed
 * controller are released with deleteLater, so slots still running on them can finish.
 */
#include "QZ_NavigationController.h"

#include "QZ_BaseViewController.h"
#include "QZ_CommonViewMethod.h"
#include "QZ_KeyWindow.h"
#include "QZ_NavigationBar.h"
#include "QZ_SystemConfig.h"
#include "QZ_ViewStyle.h"

#include <QLabel>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

QZ_NavigationController::QZ_NavigationController(QZ_BaseViewController *rootViewController, QWidget *parent)
    : QWidget(parent), mBar(new QZ_NavigationBar(this)), mStack(new QStackedWidget(this))
{
    setObjectName(QStringLiteral("QZ_NavigationController"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(mBar);
    layout->addWidget(mStack, 1);
    // Connected before the root is pushed, so that the first screen reaches the bar the same way
    // as later ones.
    connect(mStack, &QStackedWidget::currentChanged, this, [this] { topChanged(); });
    viewDidLoad();
    if (rootViewController)
        pushViewController(rootViewController);
}

QZ_NavigationController::~QZ_NavigationController() = default;

QFont QZ_NavigationController::navigationTitleFont()
{
    // The prefix includes the hyphen: "cs-CZ" gives 14, a bare "cs" gives 16.
    if (!QZ_SystemConfig::shareSystemConfig()->isOverseaType())
        return QZ_ViewStyle::boldSystemFont(18);
    return QZ_ViewStyle::systemFont(QZ_CommonViewMethod::getPreferredLanguage().startsWith(QLatin1String("cs-")) ? 14 : 16);
}

void QZ_NavigationController::viewDidLoad()
{
    mBar->setTitleFont(navigationTitleFont());
    mBar->setTitleColor(QZ_ViewStyle::naviTextColor());
    mBar->setBackgroundImage(QZ_ViewStyle::image(QStringLiteral("qznavi_bg.png")));
}

void QZ_NavigationController::pushViewController(QZ_BaseViewController *viewController)
{
    if (!viewController || mScreens.contains(viewController))
        return;
    // Listed first, since both calls on the stack below can emit currentChanged, and topChanged
    // reads the list. An empty stack makes its first widget current inside addWidget, so for a
    // root screen the bar is filled before loadViewIfNeeded runs.
    mScreens.append(viewController);
    mStack->addWidget(viewController);
    viewController->loadViewIfNeeded();
    mStack->setCurrentWidget(viewController);
}

void QZ_NavigationController::popViewController()
{
    if (mScreens.size() <= 1)
        return;
    // Taken off the list before the switch, so topChanged finds the screen below and the bar
    // returns its items to the popped one while that still exists.
    QPointer<QZ_BaseViewController> top = mScreens.takeLast();
    mStack->setCurrentWidget(mScreens.last());
    if (top) {
        // Removing a page from the stack neither hides nor deletes it, hence the two steps that
        // follow.
        mStack->removeWidget(top);
        top->hide();
        top->deleteLater();
    }
}

// Replaces the whole list. Screens found in both lists stay alive and keep their place in the
// stacked widget; the others are released. The order of the new list, not the page index, decides
// the top. Entries must not be null.
void QZ_NavigationController::setViewControllers(const QList<QZ_BaseViewController *> &viewControllers)
{
    for (const QPointer<QZ_BaseViewController> &old : std::as_const(mScreens)) {
        if (old && !viewControllers.contains(old.data())) {
            mStack->removeWidget(old);
            old->hide();
            old->deleteLater();
        }
    }
    mScreens.clear();
    for (QZ_BaseViewController *screen : viewControllers) {
        mScreens.append(screen);
        if (mStack->indexOf(screen) < 0)
            mStack->addWidget(screen);
        screen->loadViewIfNeeded();
    }
    if (!mScreens.isEmpty())
        mStack->setCurrentWidget(mScreens.last());
    // Called directly because the stack emits nothing when the same page stays current. When the
    // page did change, topViewControllerChanged is emitted more than once, so its listeners have
    // to bear repeats.
    topChanged();
}

QList<QZ_BaseViewController *> QZ_NavigationController::viewControllers() const
{
    QList<QZ_BaseViewController *> out;
    for (const QPointer<QZ_BaseViewController> &screen : mScreens)
        if (screen)
            out.append(screen);
    return out;
}

QZ_BaseViewController *QZ_NavigationController::topViewController() const
{
    const QList<QZ_BaseViewController *> screens = viewControllers();
    return screens.isEmpty() ? nullptr : screens.last();
}

void QZ_NavigationController::topChanged()
{
    // The bar shows its items first; the picture is then raised above them again.
    mBar->showItemsOf(topViewController());
    if (mTitleImageView_)
        mTitleImageView_->raise();
    emit topViewControllerChanged(topViewController());
}

void QZ_NavigationController::setNavigationBarHidden(bool hidden)
{
    mBar->setHidden(hidden);
    // Applies the new geometry now instead of when the posted layout request is handled.
    layout()->activate();
}

bool QZ_NavigationController::isNavigationBarHidden() const
{
    return mBar->isHidden();
}

void QZ_NavigationController::presentIn(QWidget *host)
{
    mPresented = true;
    // Opaque, it covers its host whole: nothing beneath is painted while it is shown.
    setAutoFillBackground(true);
    // A presented flow covers the whole window, tab bar included, whichever screen presents it.
    if (host) {
        QWidget *window = host->window();
        setParent(window);
        setGeometry(window->rect());
    } else {
        setParent(nullptr);
        resize(QZ_KeyWindow::kDefaultWidth, QZ_KeyWindow::kDefaultHeight);
    }
    show();
    raise();
}

void QZ_NavigationController::goBack()
{
    if (viewControllers().size() > 1)
        popViewController();
    else
        dismissViewController();
}

void QZ_NavigationController::dismissViewController()
{
    if (!mPresented)
        return;
    // Cleared first, so a second call, for instance from a slot of dismissed(), does nothing.
    // Hiding a visible controller also resets isShowing() before listeners hear of the dismissal.
    mPresented = false;
    hide();
    emit dismissed();
    deleteLater();
}

void QZ_NavigationController::setNaviShowImageTitle(const QString &imageName)
{
    if (QZ_BaseViewController *top = topViewController())
        top->setTitle(QString());
    if (!mTitleImageView_) {
        mTitleImageView_ = new QLabel(mBar);
        mTitleImageView_->setObjectName(QStringLiteral("mTitleImageView"));
        mTitleImageView_->setAlignment(Qt::AlignCenter);
        mTitleImageView_->setPixmap(
            QZ_ViewStyle::image(imageName.isEmpty() ? QStringLiteral("qz_logo.png") : imageName));
        // Leaves 80 free on each side for bar items: a screen 375 wide gives a picture area of
        // 215.
        mTitleImageView_->setGeometry(80, 0, qMax(0, QZ_KeyWindow::screenSize().width() - 160), 44);
    }
    mTitleImageView_->setParent(mBar);
    mTitleImageView_->show();
    mTitleImageView_->raise();
}

// Only hides the picture and keeps the label for the next use. The title emptied when the picture
// was shown is not put back; it has to be set on the screen again.
void QZ_NavigationController::changeNaviShowNormalTitle()
{
    if (mTitleImageView_)
        mTitleImageView_->hide();
}

void QZ_NavigationController::viewDidAppear()
{
    mShowFlag = true;
}

void QZ_NavigationController::viewDidDisappear()
{
    mShowFlag = false;
}

void QZ_NavigationController::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous events come from the window system, such as minimising and restoring, and leave
    // the flag alone; only showing and hiding by the program count.
    if (!event->spontaneous())
        viewDidAppear();
}

void QZ_NavigationController::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (!event->spontaneous())
        viewDidDisappear();
}
