#pragma once

#include "QZ_Timer.h"
#include "QZ_WebView.h"

#include <memory>

// A page view whose loads end within a bound, on QZ_Timing's time: a load still going
// kLoadTimeoutMsecs after it started is stopped and fails as TimedOut, so a host that sends an
// endless body, or stops answering half-way, cannot keep the engine growing behind a screen whose
// busy view has long gone. The stop's own cancellation is not told again. Everything else passes
// between the view it holds and the owner's delegate unchanged.
class QZ_BoundedWebView : public QZ_WebView, private QZ_WebViewDelegate {
public:
    static constexpr qint64 kLoadTimeoutMsecs = 60000;

    explicit QZ_BoundedWebView(std::unique_ptr<QZ_WebView> view);
    ~QZ_BoundedWebView() override;

    // The view it holds, for whoever must reach the engine's own page (tests).
    QZ_WebView *held() const { return mView.get(); }

    QWidget *widget() override { return mView->widget(); }
    void setDelegate(QZ_WebViewDelegate *delegate) override { mDelegate = delegate; }
    void load(const QUrl &url) override { mView->load(url); }
    void loadHtml(const QString &html, const QUrl &baseUrl) override { mView->loadHtml(html, baseUrl); }
    void reload() override { mView->reload(); }
    void stop() override { mView->stop(); }
    bool canGoBack() const override { return mView->canGoBack(); }
    void goBack() override { mView->goBack(); }
    bool canGoForward() const override { return mView->canGoForward(); }
    void goForward() override { mView->goForward(); }
    QUrl url() const override { return mView->url(); }
    QString title() const override { return mView->title(); }
    void setPageLanguage(const QString &language) override { mView->setPageLanguage(language); }
    void evaluateJavaScript(const QString &script, std::function<void(const QVariant &)> result) override
    {
        mView->evaluateJavaScript(script, std::move(result));
    }
    void setBridgeReceiver(QZ_WebBridgeReceiver *receiver) override { mView->setBridgeReceiver(receiver); }
    void callPageHandler(const QString &name, const QVariant &data) override { mView->callPageHandler(name, data); }

private:
    void timedOut();

    void webViewDidStartLoad() override;
    void webViewDidFinishLoad() override;
    void webViewDidFailLoad(const QString &error) override;
    void webViewDidFailLoadWithCode(int code, const QString &error) override;
    bool webViewShouldStartLoad(const QUrl &url, bool linkTap) override;
    void webViewRunJavaScriptAlert(const QString &host, const QString &message) override;
    void webViewDidPullDown(qreal points) override;
    bool webViewShouldAcceptCertificate(const QList<QByteArray> &chainDer, const QString &host) override;

    std::unique_ptr<QZ_WebView> mView;
    QZ_WebViewDelegate *mDelegate = nullptr;
    QZ_Timer mTimeout;
    // The view was stopped at the bound: the cancellation it tells of is that time-out's.
    bool mStoppedAtBound = false;
};
