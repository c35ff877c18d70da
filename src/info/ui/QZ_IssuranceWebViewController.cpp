/*
 * Builds a coloured backing widget with a web view on it and loads one page there. viewDidLoad
 * reads the address, so setWebUrl has to come before it, and it starts the load last, once the
 * delegate is in place. The load callbacks then raise and drop the busy indicator, and leaving the
 * screen stops the load.
 */
#include "QZ_IssuranceWebViewController.h"

#include "QZ_AppColors.h"
#include "QZ_Notifier.h"
#include "QZ_TlsSetup.h"
#include "QZ_WebLog.h"
#include "QZ_WebViewFactory.h"

#include <QDebug>
#include <QUrl>

QZ_IssuranceWebViewController::QZ_IssuranceWebViewController(QWidget *parent) : QZ_BaseViewController(parent)
{
    setObjectName(QStringLiteral("QZ_IssuranceWebViewController"));
}

QZ_IssuranceWebViewController::~QZ_IssuranceWebViewController()
{
    // The members are destroyed after this body, mNetHud before mWebView, so a callback during the
    // web view's teardown would reach a destroyed indicator.
    if (mWebView)
        mWebView->setDelegate(nullptr);
}

void QZ_IssuranceWebViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    mBackView = new QWidget(this);
    mBackView->setObjectName(QStringLiteral("backView"));
    mBackView->setAutoFillBackground(true);
    QPalette palette = mBackView->palette();
    palette.setColor(QPalette::Window, QZ_AppColors::kInsuranceGround);
    mBackView->setPalette(palette);
    mBackView->setGeometry(rect());
    mBackView->show();

    mWebView = QZ_WebViewFactory::create();
    // With no web view the screen stays a plain coloured page; the other methods test mWebView for
    // this case.
    if (!mWebView)
        return;
    mWebView->setDelegate(this);
    QWidget *page = mWebView->widget();
    page->setParent(mBackView);
    page->setGeometry(mBackView->rect());
    page->show();
    // The insurer's address as it came, but only a web address: no file or script scheme.
    const QUrl url(mWebUrl);
    // QUrl lowercases the scheme, so "HTTPS" passes; an empty address, or one without a scheme
    // such as "terms.html", is refused.
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) {
        qWarning() << "insurance page not loaded, not a web address:" << mWebUrl;
        return;
    }
    mWebView->load(url);
}

void QZ_IssuranceWebViewController::viewWillDisappear()
{
    if (mWebView)
        mWebView->stop();
    QZ_BaseViewController::viewWillDisappear();
}

void QZ_IssuranceWebViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseViewController::resizeEvent(event);
    // Both pointers are null until viewDidLoad has run, and a resize can come earlier.
    if (mBackView)
        mBackView->setGeometry(rect());
    if (mWebView)
        mWebView->widget()->setGeometry(mBackView->rect());
}

void QZ_IssuranceWebViewController::webViewDidStartLoad()
{
    mNetHud.show(this);
}

void QZ_IssuranceWebViewController::webViewDidFinishLoad()
{
    mNetHud.drop();
}

void QZ_IssuranceWebViewController::webViewDidFailLoad(const QString &error)
{
    qCDebug(lcWeb) << "insurance page load failed:" << error;
    mNetHud.drop();
}

void QZ_IssuranceWebViewController::webViewRunJavaScriptAlert(const QString &host, const QString &message)
{
    QZ_Notifier::showPageAlert(host, message);
}

bool QZ_IssuranceWebViewController::webViewShouldAcceptCertificate(const QList<QByteArray> &chainDer, const QString &host)
{
    return QZ_TlsSetup::isChainTrusted(chainDer, host);
}
