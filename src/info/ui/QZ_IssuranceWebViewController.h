#pragma once

#include "QZ_BaseViewController.h"
#include "QZ_PageLoadIndicator.h"
#include "QZ_WebView.h"

#include <QColor>
#include <memory>

// The insurer's terms or notes page, as the application form opens it: a plain page over a pale
// green background, a busy indicator while it loads, and the loading stopped when the guardian
// leaves. The page loads whether or not the network looks reachable; only web addresses open.
//   auto *page = new QZ_IssuranceWebViewController;
//   page->setTitle("保险条款"); page->setWebUrl(termsUrl);   // then pushed
class QZ_IssuranceWebViewController : public QZ_BaseViewController, private QZ_WebViewDelegate {
    Q_OBJECT
public:

    explicit QZ_IssuranceWebViewController(QWidget *parent = nullptr);
    ~QZ_IssuranceWebViewController() override;

    QString webUrl() const { return mWebUrl; }
    void setWebUrl(const QString &url) { mWebUrl = url; }
    QZ_WebView *webView() const { return mWebView.get(); }
    QWidget *backView() const { return mBackView; }
    QWidget *netHud() const { return mNetHud.view(); }

protected:
    void viewDidLoad() override;
    void viewWillDisappear() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void webViewDidStartLoad() override;
    void webViewDidFinishLoad() override;
    void webViewDidFailLoad(const QString &error) override;
    void webViewRunJavaScriptAlert(const QString &host, const QString &message) override;
    bool webViewShouldAcceptCertificate(const QList<QByteArray> &chainDer, const QString &host) override;

    QString mWebUrl;
    QWidget *mBackView = nullptr;
    std::unique_ptr<QZ_WebView> mWebView;
    QZ_PageLoadIndicator mNetHud;
};
