#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <functional>

class QWidget;

// Why a page did not load, in the codes the screens tell apart: the engine's error domain and
// code (Chromium's net error numbers) mapped onto the phone's URL-loading codes.
class QZ_WebLoadError {
public:
    // The engine's error domains, in its own order (the engine module checks they match).
    enum class Domain { NoError, Internal, Connection, Certificate, Http, Ftp, Dns, HttpStatus };
    enum Code {
        // The address cannot be shown (a scheme the view does not handle, a malformed address).
        CannotShowUrl = 101,
        Unknown = -1,
        Cancelled = -999,
        TimedOut = -1001,
        CannotFindHost = -1003,
        CannotConnectToHost = -1004,
        NotConnectedToInternet = -1009,
    };
    static int fromEngine(Domain domain, int engineCode);
};

// What a web view tells its owner. Called on the main thread.
class QZ_WebViewDelegate {
public:
    virtual ~QZ_WebViewDelegate() = default;

    virtual void webViewDidStartLoad() = 0;
    virtual void webViewDidFinishLoad() = 0;
    virtual void webViewDidFailLoad(const QString &error) = 0;
    // The same failure with its code (QZ_WebLoadError); owners that tell failures apart take it.
    virtual void webViewDidFailLoadWithCode(int code, const QString &error)
    {
        Q_UNUSED(code);
        webViewDidFailLoad(error);
    }
    // Asked before a navigation to an http(s) address; navigations to other schemes never reach
    // it, the view refuses them. linkTap: the user followed a link (not a script or redirect).
    virtual bool webViewShouldStartLoad(const QUrl &url, bool linkTap)
    {
        Q_UNUSED(url);
        Q_UNUSED(linkTap);
        return true;
    }
    // A page's script alert, with the host of the page that raised it (the dialog names it, so a
    // page cannot pass its words off as the application's); the view never blocks on it. Confirm
    // and prompt answer cancel.
    virtual void webViewRunJavaScriptAlert(const QString &host, const QString &message) = 0;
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

// The owner's end of a page's script bridge. A page calls a handler by name with its data and,
// when it waits for an answer, a response that the owner may call once.
class QZ_WebBridgeReceiver {
public:
    using Response = std::function<void(const QVariant &data)>;
    virtual ~QZ_WebBridgeReceiver() = default;
    // response is empty when the page wants no answer.
    virtual void webViewBridgeCall(const QString &name, const QVariant &data, Response response) = 0;
};

// The page view: one page with its history. Pages get no file access and no script bridge unless
// the owner offers one; windows a page opens load in place; permission and download requests are
// refused.
class QZ_WebView {
public:
    virtual ~QZ_WebView() = default;

    // The widget that shows the page, owned by the view until the owner reparents it.
    virtual QWidget *widget() = 0;
    virtual void setDelegate(QZ_WebViewDelegate *delegate) = 0;

    virtual void load(const QUrl &url) = 0;
    // Shows the text as a page of its own; baseUrl resolves its relative addresses (file
    // addresses stay refused).
    virtual void loadHtml(const QString &html, const QUrl &baseUrl) = 0;
    virtual void reload() = 0;
    virtual void stop() = 0;
    virtual bool canGoBack() const = 0;
    virtual void goBack() = 0;
    virtual bool canGoForward() const = 0;
    virtual void goForward() = 0;
    virtual QUrl url() const = 0;
    virtual QString title() const = 0;
    // The language pages are asked for ("Accept-Language") from the next load on: the one the
    // application shows, so a host that writes a page in it sends that edition.
    virtual void setPageLanguage(const QString &language) = 0;
    // Runs the script in the page; the result arrives later on the main loop.
    virtual void evaluateJavaScript(const QString &script, std::function<void(const QVariant &)> result) = 0;

    // Offers pages a script bridge from the next document on: "WebViewJavascriptBridge" with
    // callHandler(name, data, callback) and registerHandler(name, handler). Calls from the page
    // reach the receiver while one is set and are dropped while none is; a call without a name,
    // or with data over kBridgeDataLimit bytes of JSON, is dropped. Once offered, the bridge stays
    // in the view's pages; views never offered one give pages none.
    static constexpr int kBridgeDataLimit = 64 * 1024;
    virtual void setBridgeReceiver(QZ_WebBridgeReceiver *receiver) = 0;
    // Calls a handler of the page with the data; the call waits until the page has registered
    // the handler, in this document or a later one. Nothing without a bridge.
    virtual void callPageHandler(const QString &name, const QVariant &data) = 0;
};
