/*
 * Shows one web page in a screen and runs the script bridge between that page and the application.
 * Setting an address leads to loadWebView, which creates the page component once, makes the bridge
 * and then asks for the page. The page's calls enter at webViewBridgeCall, are looked up by name
 * in mHandlers and go on to the bridge delegate and the screen's own callbacks. The bridge is made
 * again when the screen appears and dropped when it disappears or is left, so the handler table,
 * the flag and the page view's receiver and delegate have to change together.
 */
#include "BTWebViewController.h"

#include "QZ_DeploymentConfig.h"
#include "QZ_KeyWindow.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_ViewStyle.h"
#include "UIDeviceFloatVersion.h"
#include "KPScreen.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>

namespace {
// Only http and https addresses with a host pass. QUrl lowers the case of a scheme as it parses,
// so the plain comparison is enough. A bare host name parses as a path without a scheme and is
// refused.
bool isWebAddress(const QUrl &url)
{
    return url.isValid() && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"))
           && !url.host().isEmpty();
}

// Systems before 7 put the page below the bar unless the screen is an education page. A system
// that names no version is a current one.
bool belowSeven()
{
    // 6.1 gives true; 7.0 gives false, and so does 0.
    const float version = UIDeviceFloatVersion::floatVersion();
    return version > 0 && version < 7;
}
} // namespace

BTWebViewController::BTWebViewController(QWidget *parent) : BTBaseViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

BTWebViewController::~BTWebViewController()
{
    // The page component is a child widget, deleted by QWidget's destructor after this one has
    // run. The page view has to forget the screen first, or a late load event or page call could
    // reach an object already half destroyed.
    if (mTheWebView && mTheWebView->webView()) {
        mTheWebView->webView()->setBridgeReceiver(nullptr);
        mTheWebView->webView()->setDelegate(nullptr);
    }
    // The QPointer is null if the button was never made or has already been deleted with its
    // parent.
    if (mCloseWebBtn)
        mCloseWebBtn->deleteLater();
}

// ---- creation -----------------------------------------------------------------------------------

void BTWebViewController::init()
{
    // Unlike the other initialisers this one makes no page component and loads nothing.
    mIsShowMyRecordBtn = true;
    mIsShowRecordBtn = true;
}

void BTWebViewController::initWithUrl(const QString &url)
{
    setUrlStr(url);
    mIsShowMyRecordBtn = true;
    mIsShowRecordBtn = true;
}

void BTWebViewController::initWithUrlEducation(const QString &url, bool isEducation)
{
    // Set before the address, because loading creates and lays out the component, and
    // layoutWebView reads this flag.
    mIsEducation = isEducation;
    setUrlStr(url);
}

void BTWebViewController::initWithUrlAndColor(const QString &url, const QColor &color)
{
    setUrlStr(url);
    // The colour can follow the load, since it is read only when viewWillAppear dresses the bar.
    mBgColor = color;
}

void BTWebViewController::initWithUrlAndColorEducation(const QString &url, const QColor &color, bool isEducation)
{
    mIsEducation = isEducation;
    setUrlStr(url);
    mBgColor = color;
}

void BTWebViewController::initWithHtmlFile(const QString &path)
{
    // The component exists after this call, but its page view is null when no web engine could be
    // loaded, hence the test before loadHtml.
    initRealWebView();
    mJavascriptBridgeDelegate = this;
    enableJavascriptBridge();
    QFile file(path);
    if (mTheWebView->webView() && file.open(QIODevice::ReadOnly)) {
        // The page's relative addresses resolve in the application's bundle.
        const QUrl base = QUrl::fromLocalFile(QFileInfo(path).absolutePath() + QLatin1Char('/'));
        mTheWebView->webView()->loadHtml(QString::fromUtf8(file.readAll()), base);
    } else {
        qWarning() << "web page file not shown:" << file.errorString();
    }
    mIsShowMyRecordBtn = false;
    mIsShowRecordBtn = false;
}

// Setting the address also loads it. The text is kept even when loadWebView refuses it, so
// urlStr() does not prove that a page was requested.
void BTWebViewController::setUrlStr(const QString &url)
{
    mUrlStr = url;
    loadWebView(url);
}

// Only stores the title; the bar takes it at the next viewWillAppear.
void BTWebViewController::setTheTitle(const QString &title)
{
    if (title != mTheTitle)
        mTheTitle = title;
}

// The value is kept here as well, so that a component created later by initRealWebView starts with
// it.
void BTWebViewController::setShowToolBar(bool show)
{
    mShowToolBar = show;
    if (mTheWebView)
        mTheWebView->setNeedToShowToolBar(show);
}

// ---- the page component -------------------------------------------------------------------------

void BTWebViewController::initRealWebView()
{
    // One component serves the screen for its whole life; later loads reuse it together with its
    // page history.
    if (mTheWebView)
        return;
    mTheWebView = new BTWebView(QRect(0, 0, width(), height()), this);
    mTheWebView->setBIsNeedToShowWaiting(true);
    mTheWebView->setNeedToShowToolBar(mShowToolBar);
    mTheWebView->setWebViewDelegate(this);
    // The policy is handed over once, at creation, so it has to be set before the first load;
    // setPolicy afterwards changes only the screen's copy.
    mTheWebView->setPolicy(mPolicy);
    layoutWebView();
    mTheWebView->show();
    // A child widget created later is stacked above earlier ones, so the label has to be lifted
    // back over the new component.
    errorLabel()->raise();
}

void BTWebViewController::layoutWebView()
{
    if (!mTheWebView)
        return;
    // The screen's view already starts below the bar: the page fills it.
    const int y = belowSeven() && !mIsEducation ? 44 : 0;
    // On a system before 7, a 480-point-high screen that is not an education page gets y = 44 and
    // a page 436 high; otherwise y = 0 and the page takes all 480. The qMax keeps the height from
    // going negative while the screen is still smaller than the bar.
    mTheWebView->setGeometry(0, y, width(), qMax(0, height() - y));
}

void BTWebViewController::resizeEvent(QResizeEvent *event)
{
    BTBaseViewController::resizeEvent(event);
    layoutWebView();
}

void BTWebViewController::loadWebView(const QString &url)
{
    // The component must exist before the bridge, which does nothing without it, and the bridge is
    // in place before the request so that the page's first calls find their handlers. Both are
    // made even when the address is then refused.
    initRealWebView();
    mJavascriptBridgeDelegate = this;
    enableJavascriptBridge();
    const QUrl address(url);
    if (!isWebAddress(address)) {
        qWarning() << "web page not loaded: not a web address";
        return;
    }
    mTheWebView->loadWebRequest(address);
}

void BTWebViewController::reload()
{
    if (mTheWebView)
        mTheWebView->reload();
}

// ---- the script bridge --------------------------------------------------------------------------

void BTWebViewController::enableJavascriptBridge()
{
    // Calling this again while a bridge exists changes nothing and sends no second greeting, so
    // loadWebView and viewWillAppear can both call it.
    if (mJavascriptBridge || !mTheWebView)
        return;
    QZ_WebView *page = mTheWebView->webView();
    if (!page)
        return;
    // The bridge stands between the page view and the component: the component hears the page
    // view again while the bridge exists. Payloads are never logged.
    page->setDelegate(mTheWebView);
    page->setBridgeReceiver(this);
    // The handlers are in the table before the greeting goes out, because the page may answer it
    // at once.
    registerHandlers();
    mJavascriptBridge = true;
    page->callPageHandler(QStringLiteral("VoviveviAPI"), QVariantMap{{QStringLiteral("command"), kInitFinished}});
}

void BTWebViewController::disableJavascriptBridge()
{
    // Repeated calls are harmless: a way back drops the bridge itself, and viewWillDisappear may
    // then ask again.
    if (!mJavascriptBridge)
        return;
    mJavascriptBridge = false;
    mHandlers.clear();
    if (QZ_WebView *page = mTheWebView ? mTheWebView->webView() : nullptr) {
        page->setBridgeReceiver(nullptr);
        // Until the next bridge the page view reports to nobody.
        page->setDelegate(nullptr);
    }
}

void BTWebViewController::registerHandlers()
{
    mHandlers.clear();
    auto *self = static_cast<HybridConduitDelegate *>(this);
    // The delegate is read at each call and not captured here, so setJavascriptBridgeDelegate
    // takes effect without registering again.
    mHandlers.insert(QStringLiteral("CallNativeAPI"), [this, self](const QVariant &data, Response) {
        if (HybridConduitDelegate *delegate = mJavascriptBridgeDelegate) {
            const std::optional<bool> handled = delegate->javascriptBridgeDidCallBackWithJson(data);
            // Only an explicit false from the delegate ends the call here; true and std::nullopt
            // both go on to the screen's own callback.
            if (handled && !*handled)
                return;
        }
        self->javascriptBridgeDidCallBackWithJson(data);
    });
    mHandlers.insert(QStringLiteral("CallStaticsAPI"), [this, self](const QVariant &data, Response) {
        if (HybridConduitDelegate *delegate = mJavascriptBridgeDelegate) {
            const std::optional<bool> handled = delegate->javascriptBridgeDidCallBackForStatics(data);
            if (handled && !*handled)
                return;
        }
        self->javascriptBridgeDidCallBackForStatics(data);
    });
    mHandlers.insert(QStringLiteral("copyWeiChatNumber"), [this, self](const QVariant &data, Response) {
        HybridConduitDelegate *delegate = mJavascriptBridgeDelegate;
        // When the delegate is the screen itself it is passed over here, so the call below is the
        // only one it gets.
        if (delegate && delegate != self)
            delegate->javascriptBridgeDidCallBackWithJson(data);
        self->javascriptBridgeDidCallBackWithJson(data);
    });
    mHandlers.insert(QStringLiteral("VoviveviAPI"), [this, self](const QVariant &data, Response response) {
        // The delegate's answer is not consulted for this name, and the response is copied so that
        // both callbacks hold one.
        if (HybridConduitDelegate *delegate = mJavascriptBridgeDelegate)
            delegate->voviveviJavascriptBridgeDidCallBack(data, response);
        self->voviveviJavascriptBridgeDidCallBack(data, response);
    });
}

void BTWebViewController::webViewBridgeCall(const QString &name, const QVariant &data, Response response)
{
    // Names the screen does not handle fall to the bridge's default handler, which ignores them.
    const auto handler = mHandlers.constFind(name);
    // After disableJavascriptBridge the table is empty, so a late call finds nothing and is
    // dropped.
    if (handler != mHandlers.constEnd())
        handler.value()(data, std::move(response));
}

// ---- navigation ---------------------------------------------------------------------------------

void BTWebViewController::viewDidLoad()
{
    BTBaseViewController::viewDidLoad();
    // The module's title operations put the screen's own back button on the bar.
    setNaviItemLeftNull();
    errorLabel();
}

void BTWebViewController::viewWillAppear()
{
    BTBaseViewController::viewWillAppear();
    // viewWillDisappear cleared the delegate and the bridge, so a returning screen restores both.
    // This also puts the screen back in place of a delegate set from outside.
    if (mTheWebView) {
        mJavascriptBridgeDelegate = this;
        enableJavascriptBridge();
    }
    if (!mInfoRightButton.isEmpty()) {
        QString title = mInfoRightButton.value(QStringLiteral("btitle")).toString();
        if (title.isEmpty())
            title = QZ_Localizable::text("分享");
        // No action is passed because the click handler needs the button itself, which is known
        // only once this call has returned.
        QPushButton *button = setRightButtonWithTitle(title, nullptr);
        connect(button, &QPushButton::clicked, this, [this, button] { navRightButtonDidClick(button); });
    }
    // A default-constructed QColor is invalid, so a screen that was given no colour keeps the
    // ordinary bar and title.
    if (mBgColor.isValid()) {
        QPixmap background(320, 44);
        background.fill(mBgColor);
        setNavBarBackgroundWithImage(background);
        setNewNavBarTitle(mTheTitle);
    } else {
        setNavBarTitle(mTheTitle);
    }
    // The downward arrow wins over the tool bar setting. With the tool bar and no downward arrow
    // neither branch runs, and the back button placed in viewDidLoad stays.
    if (mShowLeftBack) {
        setLeftItemButtonWithImgName(QStringLiteral("nav_back_downward.png"), QRect(0, 9, 50, 28),
                                     [this] { dismissController(); });
    } else if (!mShowToolBar) {
        QPushButton *back = setLeftItemButtonWithImgName(
            QStringLiteral("nav_back_arrow_2.png"), QRect(qRound(KPScreen::transToKPSize(1)), 6, 32, 32),
            [this] { popViewController(); });
        back->setObjectName(QStringLiteral("BTWebBackArrow"));
        mCloseWebBtn = setLeftButtonTwoWithTitle(QZ_Localizable::text("关闭"), QRect(30, 10, 50, 28),
                                                 [this] { closeWeb(); });
        mCloseWebBtn->setObjectName(QStringLiteral("BTWebCloseButton"));
        // Hidden until webDidFinishLoad finds a page to go back to; before that the arrow alone
        // leaves the screen.
        mCloseWebBtn->hide();
    }
}

// With the bridge gone the page view has no delegate, so loads that finish while the screen is
// away are not reported to the component.
void BTWebViewController::viewWillDisappear()
{
    BTBaseViewController::viewWillDisappear();
    disableJavascriptBridge();
    mJavascriptBridgeDelegate = nullptr;
}

// Each press goes back one page while there is history. The bridge is dropped only when the screen
// is really left, since the earlier page still needs it.
void BTWebViewController::popViewController()
{
    if (webScanLogic())
        return;
    disableJavascriptBridge();
    if (QZ_NavigationController *navigation = navigationController())
        navigation->popViewController();
}

// Returns true when it has used up the press by going back a page, false when the caller should
// leave the screen.
bool BTWebViewController::webScanLogic()
{
    QZ_WebView *page = mTheWebView ? mTheWebView->webView() : nullptr;
    if (!page || !page->canGoBack())
        return false;
    page->goBack();
    return true;
}

void BTWebViewController::closeWeb()
{
    disableJavascriptBridge();
    if (QZ_NavigationController *navigation = navigationController())
        navigation->popViewController();
}

void BTWebViewController::dismissController()
{
    disableJavascriptBridge();
    if (QZ_NavigationController *navigation = navigationController())
        navigation->dismissViewController();
}

void BTWebViewController::setCloseWebBtnEnable(bool enable)
{
    if (mCloseWebBtn)
        mCloseWebBtn->setVisible(enable);
}

// The component reports here after a load, and the history may have grown or shrunk since the last
// one, so the button is shown or hidden each time.
void BTWebViewController::webDidFinishLoad(QZ_WebView *webView)
{
    setCloseWebBtnEnable(webView && webView->canGoBack());
}

// Made on first use and kept, since either viewDidLoad or initRealWebView may need it first.
QLabel *BTWebViewController::errorLabel()
{
    if (mErrorLabel)
        return mErrorLabel;
    const QSize screen = QZ_KeyWindow::screenSize();
    mErrorLabel = new QLabel(this);
    mErrorLabel->setObjectName(QStringLiteral("BTWebErrorLabel"));
    // On a 320 by 568 screen the label is 250 wide and its top is at (568 - 150) / 2 - 50 = 159,
    // which is 50 above the centred position.
    mErrorLabel->setGeometry(35, (screen.height() - 150) / 2 - 50, screen.width() - 70, 150);
    mErrorLabel->setAlignment(Qt::AlignCenter);
    mErrorLabel->setWordWrap(true);
    mErrorLabel->setFont(QZ_ViewStyle::systemFont(20));
    mErrorLabel->setStyleSheet(QStringLiteral("color: rgb(85, 85, 85); background: transparent;"));
    mErrorLabel->hide();
    return mErrorLabel;
}

void BTWebViewController::showError(const QString &text)
{
    QLabel *label = errorLabel();
    label->setText(text);
    label->show();
    label->raise();
}

void BTWebViewController::navRightButtonDidClick(QPushButton *button)
{
    // Sharing is not offered: the title is only told apart.
    if (button && button->text() == QZ_Localizable::text("分享"))
        return;
}

// ---- the bridge's demonstration -----------------------------------------------------------------

void BTWebViewController::renderWebView()
{
    if (mTheWebView && mTheWebView->webView())
        renderButtons(mTheWebView->webView()->widget());
}

void BTWebViewController::renderButtons(QWidget *view)
{
    if (!view)
        return;
    auto *messageButton = new QPushButton(QStringLiteral("Send message"), view);
    messageButton->setGeometry(10, 414, 100, 35);
    // The buttons belong to the given view, but the connection has the screen as its context, so
    // it ends if the screen is destroyed first.
    connect(messageButton, &QPushButton::clicked, this, [this] { sendMessage(); });
    auto *callButton = new QPushButton(QStringLiteral("Call handler"), view);
    callButton->setGeometry(110, 414, 100, 35);
    connect(callButton, &QPushButton::clicked, this, [this] { callHandler(); });
    messageButton->show();
    callButton->show();
}

void BTWebViewController::sendMessage()
{
    if (mTheWebView && mTheWebView->webView())
        mTheWebView->webView()->callPageHandler(QStringLiteral("messageHandler"),
                                                QStringLiteral("A string sent from the application to the page"));
}

void BTWebViewController::callHandler()
{
    if (mTheWebView && mTheWebView->webView())
        mTheWebView->webView()->callPageHandler(QStringLiteral("testJavascriptHandler"),
                                                QVariantMap{{QStringLiteral("greetingFromApp"), QStringLiteral("Hi there, page!")}});
}

// Needs an existing component and does nothing without one. It bypasses setUrlStr, so urlStr()
// keeps the earlier address.
void BTWebViewController::loadExamplePage(QWidget *view)
{
    Q_UNUSED(view)
    const QUrl example(QZ_DeploymentConfig::shared().partnerPage(QStringLiteral("storyBridgeExample")));
    if (mTheWebView && isWebAddress(example))
        mTheWebView->loadWebRequest(example);
}
