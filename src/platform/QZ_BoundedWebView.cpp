/*
 * Sits between a web view and its owner as the view's delegate, and puts a time limit on each
 * load. A start report arms the timer; a finish or failure report disarms it; if it fires first,
 * the view is stopped and the owner hears a time-out.
 */
#include "QZ_BoundedWebView.h"

#include <QDebug>

QZ_BoundedWebView::QZ_BoundedWebView(std::unique_ptr<QZ_WebView> view) : mView(std::move(view))
{
    mTimeout.setSingleShot(true);
    QObject::connect(&mTimeout, &QZ_Timer::timeout, &mTimeout, [this] { timedOut(); });
    mView->setDelegate(this);
}

QZ_BoundedWebView::~QZ_BoundedWebView()
{
    // The view goes first, so nothing it tells on its way out reaches a half-gone bound.
    mView->setDelegate(nullptr);
    mView.reset();
}

void QZ_BoundedWebView::timedOut()
{
    qWarning() << "web page stopped, not loaded within" << kLoadTimeoutMsecs / 1000 << "s";
    // Set before stop(), so a cancellation reported from inside that call is already recognised as
    // the time-out's own.
    mStoppedAtBound = true;
    mView->stop();
    if (mDelegate)
        mDelegate->webViewDidFailLoadWithCode(QZ_WebLoadError::TimedOut, QStringLiteral("the page did not load in time"));
}

void QZ_BoundedWebView::webViewDidStartLoad()
{
    mStoppedAtBound = false;
    mTimeout.start(kLoadTimeoutMsecs);
    if (mDelegate)
        mDelegate->webViewDidStartLoad();
}

void QZ_BoundedWebView::webViewDidFinishLoad()
{
    mTimeout.stop();
    if (mDelegate)
        mDelegate->webViewDidFinishLoad();
}

void QZ_BoundedWebView::webViewDidFailLoad(const QString &error)
{
    mTimeout.stop();
    if (mDelegate)
        mDelegate->webViewDidFailLoad(error);
}

void QZ_BoundedWebView::webViewDidFailLoadWithCode(int code, const QString &error)
{
    mTimeout.stop();
    // Only the cancellation caused by the time-out is swallowed. One from the owner's own stop()
    // finds the flag false and is passed on.
    if (code == QZ_WebLoadError::Cancelled && mStoppedAtBound)
        return;
    if (mDelegate)
        mDelegate->webViewDidFailLoadWithCode(code, error);
}

bool QZ_BoundedWebView::webViewShouldStartLoad(const QUrl &url, bool linkTap)
{
    return !mDelegate || mDelegate->webViewShouldStartLoad(url, linkTap);
}

void QZ_BoundedWebView::webViewRunJavaScriptAlert(const QString &host, const QString &message)
{
    if (mDelegate)
        mDelegate->webViewRunJavaScriptAlert(host, message);
}

void QZ_BoundedWebView::webViewDidPullDown(qreal points)
{
    if (mDelegate)
        mDelegate->webViewDidPullDown(points);
}

bool QZ_BoundedWebView::webViewShouldAcceptCertificate(const QList<QByteArray> &chainDer, const QString &host)
{
    // Without a delegate the certificate is refused, whereas a navigation without one is allowed.
    return mDelegate && mDelegate->webViewShouldAcceptCertificate(chainDer, host);
}
