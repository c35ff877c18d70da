/*
 * Holds the application's main tabs as a stack of navigation controllers with a drawn tab bar over
 * its lower edge. The screens come from factories that must be registered before the constructor
 * runs, since it builds the tabs at once; a tab's position in the stack is the index shared with
 * the bar. When the window appears, and unless the configuration is the oversea type, it asks the
 * news service for its latest date. A date newer than the stored one puts a red dot on the news
 * tab and waits in mNeedSaveDate_ until that tab is selected, when it is written to the
 * preferences.
 */
#include "QZ_CustomTabbarViewController.h"

#include "QZ_BaseViewController.h"
#include "QZ_CustomTabbar.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_Preferences.h"
#include "QZ_SystemConfig.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkReply>
#include <QShowEvent>
#include <QStackedWidget>

namespace {
constexpr int kNewsRequestTimeoutMsecs = 60000;
const QString kNewsLastDateKey = QStringLiteral("qz_newsLastDate");

// A function-local static is built at the first call, so a factory can be registered even while
// other static objects are still being initialised.
QMap<int, QZ_CustomTabbarViewController::ScreenFactory> &factories()
{
    static QMap<int, QZ_CustomTabbarViewController::ScreenFactory> map;
    return map;
}

// Never returns nullptr: a tab without a factory, or one whose factory returns nullptr, gets a
// plain QZ_BaseViewController, so callers can set a title without a check.
QZ_BaseViewController *tabScreen(QZ_CustomTabbarViewController::Tab tab)
{
    const auto factory = factories().value(tab);
    QZ_BaseViewController *screen = factory ? factory() : nullptr;
    return screen ? screen : new QZ_BaseViewController;
}

bool isOversea()
{
    return QZ_SystemConfig::shareSystemConfig()->isOverseaType();
}
} // namespace

// A second factory for the same tab replaces the first. Tabs that are already built keep their
// screens.
void QZ_CustomTabbarViewController::setTabScreenFactory(Tab tab, ScreenFactory factory)
{
    factories().insert(tab, std::move(factory));
}

// An empty result is allowed for: httpCall_GetNewsLastDate then reports the check as done without
// sending anything.
QString QZ_CustomTabbarViewController::newsServiceBaseUrl()
{
    QZ_DeploymentConfig &deployment = QZ_DeploymentConfig::shared();
    return deployment.url(QStringLiteral("N1"), deployment.httpScheme(), 0, QStringLiteral("/news/api/"));
}

QZ_CustomTabbarViewController::QZ_CustomTabbarViewController(QWidget *parent)
    : QWidget(parent), mTabs(new QStackedWidget(this)), mNetwork(new QNetworkAccessManager(this))
{
    setObjectName(QStringLiteral("QZ_CustomTabbarViewController"));
    // The widget is not shown yet, so Qt holds the resize event back until it is; by then
    // createCustomTabBar has set the bar that resizeEvent uses.
    resize(QZ_KeyWindow::kDefaultWidth, QZ_KeyWindow::kDefaultHeight);
    initViewControllers();
    createCustomTabBar();
}

QZ_CustomTabbarViewController::~QZ_CustomTabbarViewController()
{
    cancelNewsRequest();
}

// The order of the roots decides the tab indexes: home, news, discovery, mine give 0 to 3, while
// the oversea type has home at 0 and mine at 1. The news screen must stay at the index NewsTab,
// which the selection handler and the red dot both use.
void QZ_CustomTabbarViewController::initViewControllers()
{
    QList<QZ_BaseViewController *> roots{tabScreen(HomeTab)};
    if (!isOversea()) {
        QZ_BaseViewController *news = tabScreen(NewsTab);
        news->setTitle(QZ_Localizable::text("资讯"));
        QZ_BaseViewController *discovery = tabScreen(DiscoveryTab);
        discovery->setTitle(QZ_Localizable::text("发现"));
        roots << news << discovery;
    }
    roots << tabScreen(MineTab);
    for (QZ_BaseViewController *root : roots)
        mTabs->addWidget(new QZ_NavigationController(root));
}

void QZ_CustomTabbarViewController::createCustomTabBar()
{
    mTabBarView_ = new QZ_CustomTabbar(QRect(0, 0, qMax(1, width()), QZ_CustomTabbar::kItemHeight), this);
    connect(mTabBarView_, &QZ_CustomTabbar::QZ_CustomTabbar_SelectItem, this,
            [this](qint64 index) { QZ_CustomTabbar_SelectItem(index); });
    mTabBarView_->setMSelectIndex(0);
    setTabBarSelectIndex(0);
}

// The pages end where the platform bar begins, and the drawn bar overlaps them. With the 49 and 11
// points named below and a height of 667, the pages are 618 high and the bar starts at 607.
void QZ_CustomTabbarViewController::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    mTabs->setGeometry(0, 0, width(), height() - kPlatformBarHeight);
    // The drawn bar covers the platform's 49-point bar and rises 11 points above it.
    const QRect barFrame(0, height() - kPlatformBarHeight - kDrawnBarRise, width(), QZ_CustomTabbar::kItemHeight);
    if (mTabBarView_->width() != barFrame.width()) {
        // Item widths follow the bar's width: rebuild it for the new width, keeping its state.
        const qint64 selected = mTabBarView_->mSelectIndex();
        const bool dot = mTabBarView_->isRedDotShown();
        const int dotItem = mTabBarView_->mRedDotItem();
        mTabBarView_->deleteLater();
        mTabBarView_ = new QZ_CustomTabbar(QRect(QPoint(), barFrame.size()), this);
        mTabBarView_->setMSelectIndex(selected);
        if (dot)
            mTabBarView_->showRedDotInItem(dotItem);
        // Connected after the state is restored, so nothing the new bar emits while being set up
        // can reach the selection handler and save the news date.
        connect(mTabBarView_, &QZ_CustomTabbar::QZ_CustomTabbar_SelectItem, this,
                [this](qint64 index) { QZ_CustomTabbar_SelectItem(index); });
        // A child added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        mTabBarView_->show();
    }
    mTabBarView_->setGeometry(barFrame);
    mTabBarView_->raise();
}

QList<QZ_NavigationController *> QZ_CustomTabbarViewController::viewControllers() const
{
    QList<QZ_NavigationController *> out;
    // The cast needs no check because initViewControllers puts nothing but navigation controllers
    // in the stack.
    for (int i = 0; i < mTabs->count(); ++i)
        out.append(static_cast<QZ_NavigationController *>(mTabs->widget(i)));
    return out;
}

int QZ_CustomTabbarViewController::selectedIndex() const
{
    return mTabs->currentIndex();
}

// Switches the page alone and leaves the bar's own selection as it is. An index outside the stack
// is ignored.
void QZ_CustomTabbarViewController::setTabBarSelectIndex(qint64 index)
{
    if (index >= 0 && index < mTabs->count())
        mTabs->setCurrentIndex(int(index));
}

void QZ_CustomTabbarViewController::QZ_CustomTabbar_SelectItem(qint64 index)
{
    mTabBarView_->raise();
    setTabBarSelectIndex(index);
    // The pending date counts as seen once the news tab is selected. It is invalid until a check
    // has found a newer date, so an ordinary selection writes nothing.
    if (index == NewsTab && mNeedSaveDate_.isValid())
        QZ_Preferences::standard().setValue(kNewsLastDateKey, mNeedSaveDate_);
}

void QZ_CustomTabbarViewController::naviBackBtnAction()
{
    auto *navi = qobject_cast<QZ_NavigationController *>(mTabs->currentWidget());
    if (!navi)
        return;
    // Above the root screen, back pops one screen; at the root there is nothing to pop, so the
    // controller itself is dismissed.
    if (navi->viewControllers().size() > 1)
        navi->popViewController();
    else
        navi->dismissViewController();
}

void QZ_CustomTabbarViewController::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored, and do not start another check.
    if (!event->spontaneous() && !isOversea())
        httpCall_GetNewsLastDate();
}

void QZ_CustomTabbarViewController::cancelNewsRequest()
{
    if (!httpRequest)
        return;
    // Must come before abort(), which emits finished at once: the handler would clear httpRequest,
    // leaving the next line a null pointer, and would report a cancelled check as done.
    httpRequest->disconnect(this);
    httpRequest->abort();
    httpRequest->deleteLater();
    httpRequest = nullptr;
}

void QZ_CustomTabbarViewController::httpCall_GetNewsLastDate()
{
    const QNetworkInformation *network = QNetworkInformation::instance();
    // Without a network information backend the instance is null and the request is tried anyway;
    // so is one whose reachability is unknown.
    if (network && network->reachability() == QNetworkInformation::Reachability::Disconnected) {
        emit newsLastDateChecked();
        return;
    }
    cancelNewsRequest();
    const QString base = newsServiceBaseUrl();
    if (base.isEmpty()) {
        emit newsLastDateChecked();
        return;
    }
    QNetworkRequest request(QUrl(QStringLiteral("%1%2").arg(base, QStringLiteral("lastArticleDate"))));
    request.setTransferTimeout(kNewsRequestTimeoutMsecs);
    QNetworkReply *reply = mNetwork->get(request);
    httpRequest = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        // Forgets the reply, which is now due for deletion, so that a later cancelNewsRequest does
        // not touch it.
        if (httpRequest == reply)
            httpRequest = nullptr;
        // A failed request changes nothing; the next appearance checks again.
        if (reply->error() == QNetworkReply::NoError)
            getNewsLastDate_requestFinished(reply->readAll());
        emit newsLastDateChecked();
    });
}

void QZ_CustomTabbarViewController::getNewsLastDate_requestFinished(const QByteArray &body)
{
    const QJsonDocument document = QJsonDocument::fromJson(body);
    // Expects {"data": {"lastDate": ...}}. Malformed JSON or a missing level turns into an empty
    // object, so the value ends up undefined and the method returns without a change.
    const QJsonValue value = document.object().value(QStringLiteral("data")).toObject().value(QStringLiteral("lastDate"));
    if (value.isUndefined() || value.isNull())
        return;
    // A number is kept as a 64-bit integer so that the stored text reads back as the same number.
    const QVariant lastDate = value.isDouble() ? QVariant(qint64(value.toDouble())) : value.toVariant();
    const QZ_Preferences &preferences = QZ_Preferences::standard();
    // With nothing stored, whatever date arrives is new. With 1000 stored, 1200 brings the dot and
    // 1000 does not. The preference is left alone here, so the dot comes back at the next start if
    // the tab was not opened.
    if (!preferences.contains(kNewsLastDateKey)
        || preferences.value(kNewsLastDateKey).toLongLong() < lastDate.toLongLong()) {
        mNeedSaveDate_ = lastDate;
        mTabBarView_->showRedDotInItem(NewsTab);
    }
}
