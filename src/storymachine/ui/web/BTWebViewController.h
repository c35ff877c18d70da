#pragma once

#include "BTBaseViewController.h"
#include "BTWebView.h"

#include <QColor>
#include <QHash>
#include <QPointer>
#include <QPushButton>
#include <QVariantMap>
#include <functional>
#include <optional>

class QLabel;

// The bridge delegate hears the page's handler calls; std::nullopt for a call it does not take.
class HybridConduitDelegate {
public:
    using Response = QZ_WebBridgeReceiver::Response;
    virtual ~HybridConduitDelegate() = default;
    virtual std::optional<bool> javascriptBridgeDidCallBackWithJson(const QVariant &data)
    {
        Q_UNUSED(data)
        return std::nullopt;
    }
    virtual std::optional<bool> javascriptBridgeDidCallBackForStatics(const QVariant &data)
    {
        Q_UNUSED(data)
        return std::nullopt;
    }
    virtual std::optional<bool> voviveviJavascriptBridgeDidCallBack(const QVariant &data, Response response)
    {
        Q_UNUSED(data)
        Q_UNUSED(response)
        return std::nullopt;
    }
};

// Size: one screen because the page, the bridge's four handlers and the two ways back all follow the one web
// view and its history; the initialisers are most of the rest.
// The module's page screen: one address in a BTWebView, loaded from the initialiser, with a script
// bridge of four handlers ("CallNativeAPI", "CallStaticsAPI", "copyWeiChatNumber", "VoviveviAPI")
// that lives while the screen shows and greets the page with {"command": "init_finished"} each
// time it is made. Without the tool bar the back arrow walks the page history before it leaves
// and "关闭" leaves at once; with it, the bar's back button leaves and the tool bar walks.
class BTWebViewController : public BTBaseViewController,
                            public BTWebViewDelegate,
                            public HybridConduitDelegate,
                            private QZ_WebBridgeReceiver {
    Q_OBJECT
public:
    using Response = QZ_WebBridgeReceiver::Response;
    static inline const QString kInitFinished = QStringLiteral("init_finished");
    static inline const QStringList kHandlerNames{QStringLiteral("CallNativeAPI"), QStringLiteral("CallStaticsAPI"),
                                                  QStringLiteral("copyWeiChatNumber"), QStringLiteral("VoviveviAPI")};

    explicit BTWebViewController(QWidget *parent = nullptr);
    ~BTWebViewController() override;

    // Initialisers: each starts from the plain screen and loads at once.
    virtual void init();
    void initWithUrl(const QString &url);
    void initWithUrlEducation(const QString &url, bool isEducation);
    void initWithUrlAndColor(const QString &url, const QColor &color);
    void initWithUrlAndColorEducation(const QString &url, const QColor &color, bool isEducation);
    void initWithHtmlFile(const QString &path);

    bool isShowMyRecordBtn() const { return mIsShowMyRecordBtn; }
    bool isShowRecordBtn() const { return mIsShowRecordBtn; }
    bool showToolBar() const { return mShowToolBar; }
    void setShowToolBar(bool show);
    bool showLeftBack() const { return mShowLeftBack; }
    void setShowLeftBack(bool show) { mShowLeftBack = show; }
    bool isEducation() const { return mIsEducation; }
    void setIsEducation(bool education) { mIsEducation = education; }
    QString urlStr() const { return mUrlStr; }
    void setUrlStr(const QString &url);
    // Not owned.
    HybridConduitDelegate *javascriptBridgeDelegate() const { return mJavascriptBridgeDelegate; }
    void setJavascriptBridgeDelegate(HybridConduitDelegate *delegate) { mJavascriptBridgeDelegate = delegate; }
    QPushButton *closeWebBtn() const { return mCloseWebBtn; }
    BTWebView *theWebView() const { return mTheWebView; }
    bool hasJavascriptBridge() const { return mJavascriptBridge; }
    quint64 policy() const { return mPolicy; }
    void setPolicy(quint64 policy) { mPolicy = policy; }
    QVariantMap infoRightButton() const { return mInfoRightButton; }
    void setInfoRightButton(const QVariantMap &info) { mInfoRightButton = info; }
    QString theTitle() const { return mTheTitle; }
    void setTheTitle(const QString &title);
    QColor bgColor() const { return mBgColor; }
    void setBgColor(const QColor &color) { mBgColor = color; }

    void loadWebView(const QString &url);
    void initRealWebView();
    void reload();
    void enableJavascriptBridge();
    void disableJavascriptBridge();
    void popViewController();
    bool webScanLogic();
    void closeWeb();
    void dismissController();
    void setCloseWebBtnEnable(bool enable);
    QLabel *errorLabel();
    void showError(const QString &text);
    void navRightButtonDidClick(QPushButton *button);

    void webDidFinishLoad(QZ_WebView *webView) override;

    // The bridge's demonstration, called by nothing: two test buttons over the page, a test text
    // to the page, a greeting to the page's "testJavascriptHandler", and a test purchase page.
    void renderWebView();
    void renderButtons(QWidget *view);
    void sendMessage();
    void callHandler();
    void loadExamplePage(QWidget *view);
    static QString urlAddKpFrom(const QString &url) { return url; }

protected:
    void viewDidLoad() override;
    void viewWillAppear() override;
    void viewWillDisappear() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void webViewBridgeCall(const QString &name, const QVariant &data, Response response) override;
    void registerHandlers();
    void layoutWebView();

    bool mIsShowMyRecordBtn = false;
    bool mIsShowRecordBtn = false;
    bool mShowToolBar = false;
    bool mShowLeftBack = false;
    bool mIsEducation = false;
    QString mUrlStr;
    HybridConduitDelegate *mJavascriptBridgeDelegate = nullptr;
    QPointer<QPushButton> mCloseWebBtn;
    BTWebView *mTheWebView = nullptr;
    bool mJavascriptBridge = false;
    QHash<QString, std::function<void(const QVariant &, Response)>> mHandlers;
    quint64 mPolicy = 0;
    QVariantMap mInfoRightButton;
    QLabel *mErrorLabel = nullptr;
    QString mTheTitle;
    QColor mBgColor;
};
