#pragma once

#include "QZ_BaseViewController.h"
#include "QZ_PageLoadIndicator.h"
#include "QZ_WebView.h"

#include <QPointer>
#include <QPushButton>
#include <memory>

class QPlainTextEdit;

// The application's page screen: a web page by address, or else a text file of the application,
// read-only. The opener sets the address, title, file and show type before showing it:
// 0 plain, 1 navigation bar hidden, 2 share button, 3 a 73-point mask over the page's bottom
// that swallows touches; any other value is 0. Links stay in the page; the back button walks the
// page history first, and a close button appears once there is one.
class QZ_WebViewController : public QZ_BaseViewController, private QZ_WebViewDelegate {
    Q_OBJECT
public:
    enum ShowType { ShowPlain = 0, ShowFullScreen = 1, ShowShare = 2, ShowBottomMask = 3 };
    static constexpr int kBottomMaskHeight = 73;
    static constexpr int kCloseButtonSize = 44;
    static constexpr int kCloseWidening = 15;

    explicit QZ_WebViewController(QWidget *parent = nullptr);
    ~QZ_WebViewController() override;

    int mShowType() const { return mShowType_; }
    void setMShowType(int showType) { mShowType_ = showType; }
    QString mWebUrl() const { return mWebUrl_; }
    void setMWebUrl(const QString &url) { mWebUrl_ = url; }
    QString mWebTitle() const { return mWebTitle_; }
    void setMWebTitle(const QString &title) { mWebTitle_ = title; }
    QString mLocalFile() const { return mLocalFile_; }
    void setMLocalFile(const QString &name) { mLocalFile_ = name; }

    QZ_WebView *mWebview() const { return mWebview_.get(); }
    QPlainTextEdit *mTextview() const { return mTextview_; }
    QPushButton *mCloseBtn() const { return mCloseBtn_; }
    QPushButton *bottomMask() const { return mBottomMask; }

    void naviBackBtnAction() override;
    void closeAction();
    void shareAction();

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void loadPage();
    void loadLocalFile();
    void layoutPage();
    void addBottomMask();
    void addCloseButton();
    QString pageViewCode() const;
    int effectiveShowType() const;

    void webViewDidStartLoad() override;
    void webViewDidFinishLoad() override;
    void webViewDidFailLoad(const QString &error) override;
    void webViewRunJavaScriptAlert(const QString &host, const QString &message) override;
    bool webViewShouldAcceptCertificate(const QList<QByteArray> &chainDer, const QString &host) override;

    int mShowType_ = ShowPlain;
    QString mWebUrl_;
    QString mWebTitle_;
    QString mLocalFile_;
    std::unique_ptr<QZ_WebView> mWebview_;
    QPlainTextEdit *mTextview_ = nullptr;
    QZ_PageLoadIndicator mLoadIndicator;
    QPushButton *mCloseBtn_ = nullptr;
    QPointer<QPushButton> mBottomMask;
    bool mBarHiddenByUs = false;
};
