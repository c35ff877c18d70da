/*
 * Hosts one web view that fills the tab and acts as its delegate. A subclass calls
 * loadWhenReachable with its address; the view then reports start, finish or failure, which shows
 * or drops the busy indicator, and asks before it follows a link. A tapped link goes through
 * openLink, where the subclass supplies title and show type. The web view may be absent, so the
 * methods that use it test the pointer.
 */
#include "QZ_InfoTabWebScreen.h"

#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_Notifier.h"
#include "QZ_Reachability.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_TlsSetup.h"
#include "QZ_WebLog.h"
#include "QZ_WebViewFactory.h"

#include <QDebug>
#include <QWidget>

QZ_InfoTabWebScreen::QZ_InfoTabWebScreen(QWidget *parent) : QZ_BaseViewController(parent) {}

QZ_InfoTabWebScreen::~QZ_InfoTabWebScreen()
{
    // Members are destroyed after this body, mLoadIndicator before mShowWebView_. Without this
    // line a late callback from the view could reach an indicator that is already gone.
    if (mShowWebView_)
        mShowWebView_->setDelegate(nullptr);
}

void QZ_InfoTabWebScreen::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    setNaviItemLeftNull();
    mShowWebView_ = QZ_WebViewFactory::create();
    // Without a web view the tab stays blank, and loadWhenReachable returns false even when the
    // network is reachable.
    if (!mShowWebView_)
        return;
    mShowWebView_->setDelegate(this);
    QWidget *page = mShowWebView_->widget();
    page->setParent(this);
    page->setGeometry(rect());
    page->show();
}

void QZ_InfoTabWebScreen::viewDidDisappear()
{
    QZ_BaseViewController::viewDidDisappear();
    if (mShowWebView_)
        mShowWebView_->stop();
}

void QZ_InfoTabWebScreen::resizeEvent(QResizeEvent *event)
{
    QZ_BaseViewController::resizeEvent(event);
    if (mShowWebView_)
        mShowWebView_->widget()->setGeometry(rect());
}

void QZ_InfoTabWebScreen::showNetworkAlert()
{
    QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), QZ_Localizable::text("网络连接不可用,请检查设置"),
                                      {QZ_Localizable::text("确定")});
}

bool QZ_InfoTabWebScreen::loadWhenReachable(const QString &address)
{
    if (!QZ_Reachability::shared()->isReachable()) {
        showNetworkAlert();
        return false;
    }
    if (!mShowWebView_)
        return false;
    mShowWebView_->load(QUrl(address));
    return true;
}

void QZ_InfoTabWebScreen::webViewDidStartLoad()
{
    mLoadIndicator.show(this);
}

void QZ_InfoTabWebScreen::webViewDidFinishLoad()
{
    mLoadIndicator.drop();
}

void QZ_InfoTabWebScreen::webViewDidFailLoad(const QString &error)
{
    qCDebug(lcWeb) << "tab page load failed:" << error;
    mLoadIndicator.drop();
}

bool QZ_InfoTabWebScreen::webViewShouldStartLoad(const QUrl &url, bool linkTap)
{
    // Loads not started by a tap go on in place. For a tap, false keeps the tab's page where it is
    // while openLink pushes the new screen.
    if (!linkTap)
        return true;
    openLink(url);
    return false;
}

void QZ_InfoTabWebScreen::openLink(const QUrl &url)
{
    const QString scheme = url.scheme();
    // QUrl stores the scheme in lower case, so "HTTPS" passes too; a "tel" link or one without a
    // scheme is logged and dropped.
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        qWarning() << "tab page link not opened, scheme not allowed:" << scheme;
        return;
    }
    pushScreen(QZ_ScreenFactoryTable::shared().createWebPage(
                   QZ_WebPage{url.toString(QUrl::FullyEncoded), linkTitle(url), linkShowType(), {}, {}}));
}

void QZ_InfoTabWebScreen::webViewRunJavaScriptAlert(const QString &host, const QString &message)
{
    QZ_Notifier::showPageAlert(host, message);
}

bool QZ_InfoTabWebScreen::webViewShouldAcceptCertificate(const QList<QByteArray> &chainDer, const QString &host)
{
    return QZ_TlsSetup::isChainTrusted(chainDer, host);
}
