/*
 * Shows either a web page or a bundled text, chosen once in viewDidLoad from the values the opener
 * set. For a web page the screen is the view's delegate: load callbacks drive the indicator, fill
 * in a missing title and add the close button when there is history. layoutPage places whichever
 * views exist and runs again after each change of size. The show type decides about the navigation
 * bar, the share button and the mask, and a bar hidden on appearing is brought back on
 * disappearing.
 */
#include "QZ_WebViewController.h"

#include "QZ_AnalyticsService.h"
#include "QZ_CommonViewMethod.h"
#include "QZ_Localizable.h"
#include "QZ_NavigationController.h"
#include "QZ_Notifier.h"
#include "QZ_Reachability.h"
#include "QZ_ShareService.h"
#include "QZ_SystemConfig.h"
#include "QZ_TlsSetup.h"
#include "QZ_ViewStyle.h"
#include "QZ_WebAddress.h"
#include "QZ_WebLog.h"
#include "QZ_WebViewFactory.h"

#include <QDebug>
#include <QFile>
#include <QIcon>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextDocument>

namespace {
constexpr int kTextMargin = 15;

// A bundled text is named by a plain resource name: no folders, no way out of the bundle.
bool isPlainResourceName(const QString &name)
{
    // The first character may not be a dot and a slash is not allowed at all: "help.v2.txt"
    // passes, while "../a" and "a/b" fail.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]*$"));
    return plain.match(name).hasMatch();
}

// Returns an empty string for a refused name as well as for a file that can't be opened, so the
// text view is then simply blank.
QString bundledText(const QString &name)
{
    if (!isPlainResourceName(name)) {
        qWarning() << "bundled text refused, not a plain name:" << name;
        return {};
    }
    QFile file(QStringLiteral(":/bundle/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}
} // namespace

QZ_WebViewController::QZ_WebViewController(QWidget *parent) : QZ_BaseViewController(parent)
{
    setObjectName(QStringLiteral("QZ_WebViewController"));
}

QZ_WebViewController::~QZ_WebViewController()
{
    // The web view is a member and is destroyed after this body has run. Clearing the delegate
    // keeps its late callbacks from reaching a screen that is already being taken apart.
    if (mWebview_)
        mWebview_->setDelegate(nullptr);
}

int QZ_WebViewController::effectiveShowType() const
{
    // The setter stores what it is given, so code that depends on the type must ask here. A stored
    // 7 or -1 comes out as 0.
    return mShowType_ >= ShowPlain && mShowType_ <= ShowBottomMask ? mShowType_ : ShowPlain;
}

void QZ_WebViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    setTitle(mWebTitle_);
    setStyleSheet(QStringLiteral("QZ_WebViewController { background: white; }"));
    // An address takes precedence: if both are set, the local file is ignored.
    if (!mWebUrl_.isEmpty())
        loadPage();
    else if (!mLocalFile_.isEmpty())
        loadLocalFile();
    if (effectiveShowType() == ShowShare)
        createNaviRightImageBtnWithSelectedImageWithSelector(QStringLiteral("qz_share.png"), QString(),
                                                             [this] { shareAction(); });
}

void QZ_WebViewController::loadPage()
{
    mWebview_ = QZ_WebViewFactory::create();
    if (!mWebview_)
        return;
    // The delegate is set before load, so the start of the first load is already reported to this
    // screen.
    mWebview_->setDelegate(this);
    QWidget *page = mWebview_->widget();
    page->setParent(this);
    page->setStyleSheet(QStringLiteral("background: white;"));
    page->show();
    layoutPage();

    QString refusal;
    const QUrl url = QZ_WebAddress::pageUrl(mWebUrl_, &refusal);
    // A refused address is logged without an alert, and the user sees the empty white page. A
    // missing network, checked next, does raise an alert.
    if (!url.isValid()) {
        qWarning() << "web page not loaded:" << refusal;
        return;
    }
    if (!QZ_Reachability::shared()->isReachable()) {
        QZ_Notifier::instance().showAlert(QZ_Localizable::text("温馨提示"), QZ_Localizable::text("网络连接不可用,请检查设置"),
                                          {QZ_Localizable::text("确定")});
        return;
    }
    mWebview_->load(url);
}

void QZ_WebViewController::loadLocalFile()
{
    mTextview_ = new QPlainTextEdit(this);
    mTextview_->setObjectName(QStringLiteral("mTextview"));
    mTextview_->setReadOnly(true);
    mTextview_->setStyleSheet(QStringLiteral("QPlainTextEdit { background: white; border: none; }"));
    // A phone draws no scroll bar: the text moves under the finger alone.
    mTextview_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mTextview_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mTextview_->setFont(QZ_ViewStyle::systemFont(14));
    // The text keeps the page margin of the other screens instead of running along the glass's edge.
    mTextview_->document()->setDocumentMargin(kTextMargin);
    mTextview_->setPlainText(bundledText(mLocalFile_));
    mTextview_->show();
    layoutPage();
}

void QZ_WebViewController::viewWillAppear()
{
    QZ_BaseViewController::viewWillAppear();
    if (QZ_NavigationController *navi = navigationController()) {
        const bool hide = effectiveShowType() == ShowFullScreen;
        // The bar is touched only if this screen wants it hidden or had hidden it before. Other
        // show types leave the bar in the state they found it.
        if (hide || mBarHiddenByUs)
            navi->setNavigationBarHidden(hide);
        mBarHiddenByUs = hide;
    }
    layoutPage();
    if (effectiveShowType() == ShowBottomMask)
        addBottomMask();
    const QString code = pageViewCode();
    if (!code.isEmpty())
        QZ_AnalyticsService::shared().beginLogPageView(code);
}

void QZ_WebViewController::viewWillDisappear()
{
    QZ_BaseViewController::viewWillDisappear();
    // Undoes only this screen's own hiding, so the next screen gets its bar back. Resetting the
    // flag makes a second call harmless, and viewWillAppear hides the bar again on return.
    if (mBarHiddenByUs) {
        if (QZ_NavigationController *navi = navigationController())
            navi->setNavigationBarHidden(false);
        mBarHiddenByUs = false;
    }
    const QString code = pageViewCode();
    if (!code.isEmpty())
        QZ_AnalyticsService::shared().endLogPageView(code);
}

void QZ_WebViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseViewController::resizeEvent(event);
    layoutPage();
}

// The screen's own area is the page area: the navigation controller gives it the bar's room
// when the bar is hidden.
void QZ_WebViewController::layoutPage()
{
    // Resizing can happen before viewDidLoad has made any view, hence the test before each one.
    if (mWebview_)
        mWebview_->widget()->setGeometry(rect());
    if (mTextview_)
        mTextview_->setGeometry(rect());
    if (mBottomMask) {
        // On a height of 640 the mask starts at 640 - 73 = 567. It is raised because the page view
        // fills the whole area and could cover it.
        mBottomMask->setGeometry(0, height() - kBottomMaskHeight, width(), kBottomMaskHeight);
        mBottomMask->raise();
    }
}

void QZ_WebViewController::addBottomMask()
{
    // viewWillAppear calls this on each appearance, so the mask is built the first time and reused
    // later. It has no click handler: the button is there to take the touch.
    if (!mBottomMask) {
        mBottomMask = new QPushButton(this);
        mBottomMask->setObjectName(QStringLiteral("bottomMask"));
        mBottomMask->setFocusPolicy(Qt::NoFocus);
        mBottomMask->setStyleSheet(QStringLiteral("QPushButton { border: none; border-image: url(:/images/qzmain_mm_maskbottom.svg); }"));
    }
    mBottomMask->show();
    layoutPage();
}

// Gives the analytics code for the title now shown, or an empty string for pages that are not
// logged. The comparison uses localized words, so the opener must pass the title in the
// application's current language.
QString QZ_WebViewController::pageViewCode() const
{
    const QString shown = title();
    if (shown.isEmpty())
        return {};
    if (shown == QZ_Localizable::text("使用说明"))
        return QStringLiteral("EX");
    if (shown == QZ_Localizable::text("意见反馈"))
        return QStringLiteral("FB");
    if (shown == QZ_Localizable::text("公告"))
        return QStringLiteral("N");
    return {};
}

void QZ_WebViewController::naviBackBtnAction()
{
    if (mWebview_ && mWebview_->canGoBack()) {
        mWebview_->goBack();
        return;
    }
    QZ_BaseViewController::naviBackBtnAction();
}

void QZ_WebViewController::closeAction()
{
    // Calls the base version by name. The override above would walk back through the page history
    // instead of leaving the screen.
    QZ_BaseViewController::naviBackBtnAction();
}

void QZ_WebViewController::shareAction()
{
    const QString appKey = QZ_SystemConfig::shareSystemConfig()->getUmengAppKey();
    const std::optional<QStringList> platforms = QZ_CommonViewMethod::getSharePlatformArray();
    // A screen showing a local file has no web view and therefore nothing to share. Each missing
    // condition ends the action silently.
    if (appKey.isEmpty() || effectiveShowType() != ShowShare || !platforms || platforms->isEmpty() || !mWebview_)
        return;
    // The title arrives later through a callback, and the screen may be gone by then. The guarded
    // pointer detects that, while the key and the platforms are captured as copies.
    QPointer<QZ_WebViewController> alive(this);
    mWebview_->evaluateJavaScript(QStringLiteral("document.title"), [alive, appKey, platforms](const QVariant &value) {
        if (!alive)
            return;
        const QString pageTitle = value.toString();
        const QString product = QZ_Localizable::text("露维塔");
        const QString link = alive->mWebUrl_;
        const QVariantMap content{
            {QStringLiteral("title"), product},
            {QStringLiteral("wechatMessageType"), 0},
            {QStringLiteral("qqMessageType"), 0},
            {QStringLiteral("wechatSessionUrl"), link},
            {QStringLiteral("qqUrl"), link},
            {QStringLiteral("qzoneUrl"), link},
            {QStringLiteral("wechatTimelineTitle"), QStringLiteral("%1").arg(pageTitle)},
            {QStringLiteral("wechatTimelineUrl"), link},
            {QStringLiteral("sinaText"), QStringLiteral("%1 %2 %3").arg(product, pageTitle, link)},
        };
        QZ_ShareService::shared()->presentSnsIconSheetView(alive, appKey, pageTitle, QStringLiteral("icon.png"),
                                                           *platforms, content);
    });
}

void QZ_WebViewController::webViewDidStartLoad()
{
    mLoadIndicator.show(this);
}

void QZ_WebViewController::webViewDidFinishLoad()
{
    mLoadIndicator.drop();
    // Only the shown title is set, and mWebTitle_ stays empty. After following a link, the next
    // finished load therefore replaces the title again.
    if (mWebTitle_.isEmpty() && mWebview_) {
        QPointer<QZ_WebViewController> alive(this);
        mWebview_->evaluateJavaScript(QStringLiteral("document.title"), [alive](const QVariant &value) {
            // Tested again because the opener may have set a title while the script was running.
            if (alive && alive->mWebTitle_.isEmpty())
                alive->setTitle(value.toString());
        });
    }
    // The first page has no history, so the button comes with a later load. The pointer test keeps
    // it to one button, even in the case where addCloseButton leaves it hidden.
    if (mWebview_ && mWebview_->canGoBack() && !mCloseBtn_)
        addCloseButton();
}

void QZ_WebViewController::webViewDidFailLoad(const QString &error)
{
    qCDebug(lcWeb) << "web page load failed:" << error;
    // A failed load must drop the indicator too, since webViewDidFinishLoad is the only other
    // place that does.
    mLoadIndicator.drop();
}

void QZ_WebViewController::addCloseButton()
{
    QList<QWidget *> items = leftBarItems();
    mCloseBtn_ = new QPushButton;
    mCloseBtn_->setObjectName(QStringLiteral("mCloseBtn"));
    mCloseBtn_->setFocusPolicy(Qt::NoFocus);
    const QPixmap picture = QZ_ViewStyle::image(QStringLiteral("qz_close.png"));
    mCloseBtn_->setIcon(QIcon(picture));
    mCloseBtn_->setIconSize(picture.size());
    mCloseBtn_->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
    connect(mCloseBtn_, &QPushButton::clicked, this, [this] { closeAction(); });
    if (items.isEmpty()) {
        // No custom item to widen: the button is kept but never shown.
        mCloseBtn_->setParent(this);
        mCloseBtn_->hide();
        return;
    }
    QWidget *last = items.last();
    // For an item 60 wide: it grows to 75, its own button is cut to 75 - 44 = 31, and the close
    // button covers 31 to 75.
    const int widened = last->width() + kCloseWidening;
    last->setFixedSize(widened, last->height());
    // The item's own button ends where the close button begins, so a tap reaches one of them.
    for (QWidget *button : last->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly))
        button->resize(widened - kCloseButtonSize, button->height());
    // Done after the loop above, which would otherwise find the close button among the item's
    // children and resize it. A widget given a new parent is hidden, so show has to follow.
    mCloseBtn_->setParent(last);
    mCloseBtn_->setGeometry(widened - kCloseButtonSize, 0, kCloseButtonSize, kCloseButtonSize);
    mCloseBtn_->show();
    mCloseBtn_->raise();
    // The items are handed over again so that the bar lays itself out with the new width.
    setLeftBarItems(items, leftBarSpacer());
}

void QZ_WebViewController::webViewRunJavaScriptAlert(const QString &host, const QString &message)
{
    QZ_Notifier::showPageAlert(host, message);
}

bool QZ_WebViewController::webViewShouldAcceptCertificate(const QList<QByteArray> &chainDer, const QString &host)
{
    // The decision rests entirely with QZ_TlsSetup; the screen adds no exception of its own and
    // asks the user nothing.
    return QZ_TlsSetup::isChainTrusted(chainDer, host);
}
