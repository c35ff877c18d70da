/*
 * Stands in for a browser view with a history list, an index into it and a delegate that hears the
 * events. Loads, reloads and moves through the history all pass through start, which logs the URL
 * and announces the load; the end is reported only by finishLoad or failLoad. A static list of
 * living views lets a test find the one a factory made.
 */
#include "QZ_ScriptedWebView.h"

#include "QZ_BoundedWebView.h"
#include "QZ_WebViewFactory.h"

#include <QTimer>

namespace {
// Holds plain pointers without owning them: the constructor adds a view and the destructor removes
// it, so no entry outlives its view.
QList<QZ_ScriptedWebView *> &made()
{
    static QList<QZ_ScriptedWebView *> views;
    return views;
}
} // namespace

QZ_ScriptedWebView::QZ_ScriptedWebView() : mWidget(new QWidget)
{
    mWidget->setObjectName(QStringLiteral("QZ_ScriptedWebView"));
    made().append(this);
}

QZ_ScriptedWebView::~QZ_ScriptedWebView()
{
    made().removeAll(this);
    // If something else has already deleted the widget, the QPointer is null and the delete does
    // nothing.
    delete mWidget.data();
}

void QZ_ScriptedWebView::load(const QUrl &url)
{
    // A load after going back drops the forward entries: with A, B, C and the index on B, loading
    // D leaves A, B, D. On a fresh view the index is -1 and the size stays 0.
    mHistory.resize(mIndex + 1);
    mHistory.append(url);
    mIndex = mHistory.size() - 1;
    start(url);
}

void QZ_ScriptedWebView::loadHtml(const QString &html, const QUrl &baseUrl)
{
    mHtml.append(html);
    load(baseUrl);
}

void QZ_ScriptedWebView::reload()
{
    if (mIndex >= 0)
        start(url());
}

void QZ_ScriptedWebView::goBack()
{
    if (!canGoBack())
        return;
    // The index moves before start, because url() reads it.
    --mIndex;
    start(url());
}

void QZ_ScriptedWebView::goForward()
{
    if (!canGoForward())
        return;
    ++mIndex;
    start(url());
}

void QZ_ScriptedWebView::start(const QUrl &url)
{
    mLoads.append(url);
    if (mDelegate)
        mDelegate->webViewDidStartLoad();
}

void QZ_ScriptedWebView::evaluateJavaScript(const QString &script, std::function<void(const QVariant &)> result)
{
    mScripts.append(script);
    const QVariant answer = script == QLatin1String("document.title") ? QVariant(title()) : QVariant();
    // The answer is fixed at the time of the call, but delivered from the event loop, so the
    // callback does not run inside the caller. Destroying the widget cancels it.
    QTimer::singleShot(0, mWidget, [answer, result = std::move(result)] {
        if (result)
            result(answer);
    });
}

bool QZ_ScriptedWebView::tapLink(const QUrl &url)
{
    // Only a tap asks the delegate; load called directly does not. Without a delegate the link is
    // followed.
    if (mDelegate && !mDelegate->webViewShouldStartLoad(url, true))
        return false;
    load(url);
    return true;
}

void QZ_ScriptedWebView::finishLoad(const QString &pageTitle)
{
    // Stored before the delegate is told, so that title() already gives the new title inside its
    // callback.
    mTitles.insert(url(), pageTitle);
    if (mDelegate)
        mDelegate->webViewDidFinishLoad();
}

void QZ_ScriptedWebView::failLoad(const QString &error, int code)
{
    if (mDelegate)
        mDelegate->webViewDidFailLoadWithCode(code, error);
}

void QZ_ScriptedWebView::setBridgeReceiver(QZ_WebBridgeReceiver *receiver)
{
    // Clearing a receiver that was never set does not count as offering the bridge; once offered,
    // it stays so after the receiver is cleared.
    if (!mBridgeOffered && !receiver)
        return;
    mBridgeOffered = true;
    mReceiver = receiver;
}

bool QZ_ScriptedWebView::callNative(const QString &name, const QVariant &data, QZ_WebBridgeReceiver::Response response)
{
    if (!mReceiver || name.isEmpty())
        return false;
    mReceiver->webViewBridgeCall(name, data, std::move(response));
    return true;
}

void QZ_ScriptedWebView::runAlert(const QString &message)
{
    if (mDelegate)
        mDelegate->webViewRunJavaScriptAlert(url().host(), message);
}

void QZ_ScriptedWebView::installAsMaker()
{
    QZ_WebViewFactory::install([] { return std::make_unique<QZ_ScriptedWebView>(); });
}

QZ_ScriptedWebView *QZ_ScriptedWebView::last()
{
    return made().isEmpty() ? nullptr : made().last();
}

QZ_ScriptedWebView *QZ_ScriptedWebView::behind(QZ_WebView *view)
{
    // A bounded view is unwrapped first; a view of another kind, or null, then yields nullptr.
    if (auto *bounded = dynamic_cast<QZ_BoundedWebView *>(view))
        view = bounded->held();
    return dynamic_cast<QZ_ScriptedWebView *>(view);
}

void QZ_ScriptedWebView::pullDown(qreal points)
{
    if (mDelegate)
        mDelegate->webViewDidPullDown(points);
}
