/*
 * Hosts a page view from a factory and puts a waiting view and a tool bar around it. The page view
 * reports to this object as its delegate: a load's start brings up the waiting view and the tool
 * bar if they are wanted, and its end or failure takes the waiting view away. Tool bar clicks come
 * back through the second delegate role and go on to the page view. layoutPage() places all the
 * parts and runs again whenever one is added or the size changes.
 */
#include "BTWebView.h"

#include "BTNewLoadingView.h"
#include "BTPopupDialog.h"
#include "QZ_ApplicationState.h"
#include "QZ_DeploymentConfig.h"
#include "QZ_Localizable.h"
#include "QZ_Notifier.h"
#include "QZ_TlsSetup.h"
#include "QZ_UrlOpener.h"
#include "QZ_WebViewFactory.h"

#include <QDebug>

BTWebView::BTWebView(const QRect &frame, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BTWebView"));
    setGeometry(frame);
    setAttribute(Qt::WA_TranslucentBackground);
    // The factory may return nothing. The widget then stays without a page, which is why the calls
    // on mWebView are guarded.
    mWebView = QZ_WebViewFactory::create();
    if (mWebView) {
        mWebView->setDelegate(this);
        QWidget *page = mWebView->widget();
        page->setParent(this);
        page->show();
    }
    layoutPage();
    // A phone resigns active on a call or the home button, and enters the foreground again after.
    connect(QZ_ApplicationState::shared(), &QZ_ApplicationState::backgroundChanged, this, [this](bool background) {
        // Going to the background may drop the waiting view; coming back brings the back and
        // forward buttons up to date.
        if (background)
            willResignActive();
        else
            refreshWebToolbarStatus();
    });
}

BTWebView::~BTWebView()
{
    // The page view is a member and lives on past this body, so it must no longer call a delegate
    // that is being destroyed.
    if (mWebView)
        mWebView->setDelegate(nullptr);
}

void BTWebView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutPage();
}

void BTWebView::layoutPage()
{
    // The tool bar takes its height off the bottom. Before it exists the page fills the whole
    // view.
    const int pageHeight = mWebToolBarView ? height() - kToolBarHeight : height();
    if (mWebView)
        mWebView->widget()->setGeometry(0, 0, width(), pageHeight);
    if (mWebToolBarView)
        mWebToolBarView->setGeometry(0, pageHeight, width(), kToolBarHeight);
    // Over the page view, not over the tool bar.
    if (mLoadingView)
        mLoadingView->setGeometry(0, 0, width(), pageHeight);
}

void BTWebView::loadWebRequest(const QUrl &url)
{
    if (mWebView)
        mWebView->load(url);
}

void BTWebView::reload()
{
    if (mWebView)
        mWebView->reload();
}

void BTWebView::showWaiting()
{
    // One waiting view at a time: a further load start keeps the one already shown.
    if (mLoadingView)
        return;
    auto *waiting = new BTNewLoadingView(this);
    waiting->setObjectName(QStringLiteral("BTWebWaiting"));
    waiting->setAttribute(Qt::WA_TranslucentBackground);
    waiting->setStyleSheet(QStringLiteral("#BTWebWaiting { background: transparent; }"));
    mLoadingView = waiting;
    // Gives the new view its size before it is shown.
    layoutPage();
    waiting->show();
    waiting->raise();
}

void BTWebView::hideWaiting()
{
    if (!mLoadingView)
        return;
    QWidget *view = mLoadingView.data();
    // Cleared before the deferred deletion, so a load that starts right away gets a new waiting
    // view and not the one about to go.
    mLoadingView.clear();
    view->hide();
    view->deleteLater();
}

void BTWebView::showWebToolbar()
{
    if (mWebToolBarView)
        return;
    mWebToolBarView = new BTWebToolBar(this);
    mWebToolBarView->setEventDelegate(this);
    // Makes room for the bar by shortening the page and the waiting view.
    layoutPage();
    mWebToolBarView->show();
}

void BTWebView::syncWebToolbarStatus()
{
    if (!mWebToolBarView || !mWebView)
        return;
    mWebToolBarView->setGoBackEnable(mWebView->canGoBack());
    mWebToolBarView->setGoForwardEnable(mWebView->canGoForward());
}

void BTWebView::refreshWebToolbarStatus()
{
    if (mNeedToShowToolBar)
        syncWebToolbarStatus();
}

void BTWebView::willResignActive()
{
    // During a load the waiting view stays, because the load's end or failure will remove it.
    if (!mLoading)
        hideWaiting();
}

void BTWebView::webToolbarGoBack()
{
    // Asks the page view again, as the button's state dates from the last sync and may be out of
    // date.
    if (mWebView && mWebView->canGoBack())
        mWebView->goBack();
}

void BTWebView::webToolbarGoForward()
{
    if (mWebView && mWebView->canGoForward())
        mWebView->goForward();
}

void BTWebView::webToolbarRefresh()
{
    reload();
}

void BTWebView::webToolbarMore()
{
    auto *sheet = new BTActionSheetView({QZ_Localizable::text("通过Safari打开"), QZ_Localizable::text("取消")});
    sheet->setBtDelegate(this);
    sheet->btShow();
}

void BTWebView::btActionSheetClickedButtonAtIndex(BTActionSheetView *sheet, qint64 index)
{
    // Index 0 is the first entry handed to the sheet, the one that opens the browser; any other
    // index does nothing.
    Q_UNUSED(sheet)
    if (index != 0)
        return;
    // The module's own page, the toy's shop, in the system's browser.
    const QUrl page(QZ_DeploymentConfig::shared().partnerPage(QStringLiteral("storyShop")));
    // Only web addresses go to the system, so a missing or oddly configured page opens nothing.
    if (page.isValid() && (page.scheme() == QLatin1String("https") || page.scheme() == QLatin1String("http")))
        QZ_UrlOpener::openURL(page);
}

void BTWebView::alertViewClickedButtonAtIndex(int index)
{
    Q_UNUSED(index)
    mIsShowingAlert = false;
}

void BTWebView::webViewDidStartLoad()
{
    mLoading = true;
    if (mIsNeedToShowWaiting)
        showWaiting();
    if (mNeedToShowToolBar)
        showWebToolbar();
}

void BTWebView::webViewDidFinishLoad()
{
    mLoading = false;
    hideWaiting();
    if (mNeedToShowToolBar)
        syncWebToolbarStatus();
    if (mWebViewDelegate)
        mWebViewDelegate->webDidFinishLoad(mWebView.get());
    // Marks that a page has been loaded, which webViewShouldStartLoad() needs to tell the first
    // page from those that follow.
    mIsForward = true;
    if (mWebView)
        mWebView->evaluateJavaScript(QStringLiteral("iosRerozoduFinish()"), {});
}

void BTWebView::webViewDidFailLoad(const QString &error)
{
    // A failure without a code is passed on as Unknown, which failureMessage() has no text for, so
    // it ends the waiting without a dialog.
    webViewDidFailLoadWithCode(QZ_WebLoadError::Unknown, error);
}

// An empty result means that no dialog is shown. Two codes share the text about the missing
// connection.
QString BTWebView::failureMessage(int code)
{
    switch (code) {
    case QZ_WebLoadError::CannotShowUrl:
        return QZ_Localizable::text("打不开该网页,因为它无法连接到服务器。");
    case QZ_WebLoadError::NotConnectedToInternet:
    case QZ_WebLoadError::CannotConnectToHost:
        return QZ_Localizable::text("打不开该网页,因为它尚未接入互联网。");
    default:
        return {};
    }
}

void BTWebView::webViewDidFailLoadWithCode(int code, const QString &error)
{
    Q_UNUSED(error)
    mLoading = false;
    hideWaiting();
    const QString message = failureMessage(code);
    // The flag keeps a second failure from stacking another dialog on an open one; the button's
    // action clears it.
    if (message.isEmpty() || mIsShowingAlert)
        return;
    auto *dialog = new BTPopupDialog(QZ_Localizable::text("无法打开网页"), message);
    dialog->setObjectName(QStringLiteral("BTWebFailureDialog"));
    // The dialog is not a child of this view and may outlast it, hence the guarded pointer.
    dialog->addButton(QZ_Localizable::text("确定"), [view = QPointer<BTWebView>(this)] {
        if (view)
            view->alertViewClickedButtonAtIndex(0);
    });
    mIsShowingAlert = true;
    dialog->showDialog();
}

bool BTWebView::webViewShouldStartLoad(const QUrl &url, bool linkTap)
{
    Q_UNUSED(linkTap)
    if (url.toString() == QLatin1String("about:blank"))
        return false;
    // In this mode a page loads in place until one has finished. Each later address goes to the
    // system's opener, and false stops it from loading here too.
    if (mIsMoneyWeb && mIsForward) {
        QZ_UrlOpener::openURL(url);
        return false;
    }
    return true;
}

void BTWebView::webViewRunJavaScriptAlert(const QString &host, const QString &message)
{
    QZ_Notifier::showPageAlert(host, message);
}

bool BTWebView::webViewShouldAcceptCertificate(const QList<QByteArray> &chainDer, const QString &host)
{
    // The verdict is left to QZ_TlsSetup, with no exceptions added here.
    return QZ_TlsSetup::isChainTrusted(chainDer, host);
}
