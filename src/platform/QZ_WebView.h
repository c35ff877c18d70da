#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>

class QWidget;

// What a web view tells its owner. Called on the main thread.
class QZ_WebViewDelegate {
public:
    virtual ~QZ_WebViewDelegate() = default;

    virtual void webViewDidStartLoad() = 0;
    virtual void webViewDidFinishLoad() = 0;
    virtual void webViewDidFailLoad(const QString &error) = 0;
    // Asked before a navigation to an http(s) address; navigations to other schemes never reach
    // it, the view refuses them. linkTap: the user followed a link (not a script or redirect).
    virtual bool webViewShouldStartLoad(const QUrl &url, bool linkTap)
    {
        Q_UNUSED(url);
        Q_UNUSED(linkTap);
        return true;
    }
    // A page's script alert; the view never blocks on it. Confirm and prompt answer cancel.
    virtual void webViewRunJavaScriptAlert(const QString &message) = 0;
    // The page, already scrolled to its top, is pulled down by this many points (a drag's
    // distance, reported as it grows; a wheel turn up counts its angle in eighths of a degree).
    virtual void webViewDidPullDown(qreal points) { Q_UNUSED(points); }
    // A certificate the system's store does not trust: the chain (DER, leaf first) for the host.
    // Refused unless the owner's trust says otherwise.
    virtual bool webViewShouldAcceptCertificate(const QList<QByteArray> &chainDer, const QString &host)
    {
        Q_UNUSED(chainDer);
        Q_UNUSED(host);
        return false;
    }
};

// The page view: one page with its history. Pages get no script bridge and no file access;
// windows a page opens load in place; permission and download requests are refused.
class QZ_WebView {
public:
    virtual ~QZ_WebView() = default;

    // The widget that shows the page, owned by the view until the owner reparents it.
    virtual QWidget *widget() = 0;
    virtual void setDelegate(QZ_WebViewDelegate *delegate) = 0;

    virtual void load(const QUrl &url) = 0;
    virtual void reload() = 0;
    virtual void stop() = 0;
    virtual bool canGoBack() const = 0;
    virtual void goBack() = 0;
    virtual bool canGoForward() const = 0;
    virtual void goForward() = 0;
    virtual QUrl url() const = 0;
    virtual QString title() const = 0;
    // Runs the script in the page; the result arrives later on the main loop.
    virtual void evaluateJavaScript(const QString &script, std::function<void(const QVariant &)> result) = 0;
};
