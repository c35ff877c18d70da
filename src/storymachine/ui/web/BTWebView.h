#pragma once

#include "BTActionSheetView.h"
#include "BTWebToolBar.h"
#include "QZ_WebView.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class BTWebView;

// The page component's owner hears of finished loads.
class BTWebViewDelegate {
public:
    virtual ~BTWebViewDelegate() = default;
    virtual void webDidFinishLoad(QZ_WebView *webView) { Q_UNUSED(webView) }
};

// The story module's page component: the page view with a waiting view while a page loads, an
// optional 49-point tool bar (back, forward, refresh) below it, one alert at a time for a page
// that cannot be reached, "iosRerozoduFinish()" run after every finished load, and blank pages
// refused. A load still going at the page view's bound ends as timed out, which alerts nothing. A
// page's script alerts wait in the notifier's bounded queue as every page's do.
class BTWebView : public QWidget, public QZ_WebViewDelegate, public BTWebToolbarDelegate, public BTActionSheetViewDelegate {
    Q_OBJECT
public:
    static constexpr int kToolBarHeight = 49;

    explicit BTWebView(const QRect &frame, QWidget *parent = nullptr);
    ~BTWebView() override;

    // The page view; nullptr when no web engine could be loaded.
    QZ_WebView *webView() const { return mWebView.get(); }

    void loadWebRequest(const QUrl &url);
    void reload();
    void showWaiting();
    void hideWaiting();
    void loadingHidden() { hideWaiting(); }
    void showWebToolbar();
    void syncWebToolbarStatus();
    void refreshWebToolbarStatus();
    void willResignActive();

    bool bIsNeedToShowWaiting() const { return mIsNeedToShowWaiting; }
    void setBIsNeedToShowWaiting(bool show) { mIsNeedToShowWaiting = show; }
    bool needToShowToolBar() const { return mNeedToShowToolBar; }
    void setNeedToShowToolBar(bool show) { mNeedToShowToolBar = show; }
    bool isForward() const { return mIsForward; }
    bool isMoneyWeb() const { return mIsMoneyWeb; }
    void setIsMoneyWeb(bool money) { mIsMoneyWeb = money; }
    quint64 policy() const { return mPolicy; }
    void setPolicy(quint64 policy) { mPolicy = policy; }
    // Not owned.
    void setWebViewDelegate(BTWebViewDelegate *delegate) { mWebViewDelegate = delegate; }
    BTWebViewDelegate *webViewDelegate() const { return mWebViewDelegate; }

    QWidget *loadingView() const { return mLoadingView; }
    BTWebToolBar *webToolBar() const { return mWebToolBarView; }
    bool isShowingAlert() const { return mIsShowingAlert; }

    void webToolbarGoBack() override;
    void webToolbarGoForward() override;
    void webToolbarRefresh() override;
    void webToolbarMore() override;
    void btActionSheetClickedButtonAtIndex(BTActionSheetView *sheet, qint64 index) override;
    void alertViewClickedButtonAtIndex(int index);

    // The page view's delegate.
    void webViewDidStartLoad() override;
    void webViewDidFinishLoad() override;
    void webViewDidFailLoad(const QString &error) override;
    void webViewDidFailLoadWithCode(int code, const QString &error) override;
    bool webViewShouldStartLoad(const QUrl &url, bool linkTap) override;
    void webViewRunJavaScriptAlert(const QString &host, const QString &message) override;
    bool webViewShouldAcceptCertificate(const QList<QByteArray> &chainDer, const QString &host) override;

    // The alert's message for a failure's code; empty for codes that alert nothing.
    static QString failureMessage(int code);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutPage();

    std::unique_ptr<QZ_WebView> mWebView;
    bool mIsShowingAlert = false;
    bool mIsNeedToShowWaiting = true;
    QPointer<QWidget> mLoadingView;
    BTWebToolBar *mWebToolBarView = nullptr;
    bool mNeedToShowToolBar = false;
    bool mIsForward = false;
    bool mIsMoneyWeb = false;
    bool mLoading = false;
    quint64 mPolicy = 0;
    BTWebViewDelegate *mWebViewDelegate = nullptr;
};
