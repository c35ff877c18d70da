#pragma once

#include "QZ_BaseViewController.h"
#include "QZ_PageLoadIndicator.h"
#include "QZ_WebView.h"

#include <QPointer>
#include <QUrl>
#include <memory>

// What the news and discovery tabs share: a tab root without a back button whose whole area is
// one page of the news web host, a busy indicator while it loads (gone after 60 s at most), the
// network alert, and every tapped link pushed as a page screen (tab bar hidden) instead of
// replacing the tab's page. Only http and https links open.
class QZ_InfoTabWebScreen : public QZ_BaseViewController, protected QZ_WebViewDelegate {
    Q_OBJECT
public:

    explicit QZ_InfoTabWebScreen(QWidget *parent = nullptr);
    ~QZ_InfoTabWebScreen() override;

    QZ_WebView *mShowWebView() const { return mShowWebView_.get(); }
    QWidget *mNetHud() const { return mLoadIndicator.view(); }

protected:
    void viewDidLoad() override;
    void viewDidDisappear() override;
    void resizeEvent(QResizeEvent *event) override;

    // The tapped link's page screen: its title and show type.
    virtual QString linkTitle(const QUrl &url) const = 0;
    virtual int linkShowType() const = 0;

    // Loads the address when the network is reachable, else shows the network alert; true when
    // it loaded.
    bool loadWhenReachable(const QString &address);
    static void showNetworkAlert();

    void webViewDidStartLoad() override;
    void webViewDidFinishLoad() override;
    void webViewDidFailLoad(const QString &error) override;
    bool webViewShouldStartLoad(const QUrl &url, bool linkTap) override;
    void webViewRunJavaScriptAlert(const QString &host, const QString &message) override;
    bool webViewShouldAcceptCertificate(const QList<QByteArray> &chainDer, const QString &host) override;

private:
    void openLink(const QUrl &url);

    std::unique_ptr<QZ_WebView> mShowWebView_;
    QZ_PageLoadIndicator mLoadIndicator;
};
