#include "QZ_WebEngineView.h"

#include "QZ_WebEngineBridge.h"
#include "QZ_WebEnginePage.h"

#include <QChildEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QInputDevice>
#include <QMouseEvent>
#include <QScrollEvent>
#include <QScroller>
#include <QWebEngineDownloadRequest>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>
#include <QWheelEvent>

namespace {
// A mouse-wheel notch (120 eighths of a degree) as the distance a page scrolls for it.
constexpr qreal kNotchPoints = 40;
constexpr qreal kNotchAngle = 120;
// Wheel turns further apart than this are separate gestures.
constexpr qint64 kWheelGestureGapMsecs = 300;
// Blank pages closer together than this are a page that keeps sending itself there.
constexpr qint64 kBlankBounceGapMsecs = 2000;

// The module's domains mirror the engine's.
static_assert(int(QZ_WebLoadError::Domain::NoError) == QWebEngineLoadingInfo::NoErrorDomain);
static_assert(int(QZ_WebLoadError::Domain::Internal) == QWebEngineLoadingInfo::InternalErrorDomain);
static_assert(int(QZ_WebLoadError::Domain::Connection) == QWebEngineLoadingInfo::ConnectionErrorDomain);
static_assert(int(QZ_WebLoadError::Domain::Certificate) == QWebEngineLoadingInfo::CertificateErrorDomain);
static_assert(int(QZ_WebLoadError::Domain::Http) == QWebEngineLoadingInfo::HttpErrorDomain);
static_assert(int(QZ_WebLoadError::Domain::Ftp) == QWebEngineLoadingInfo::FtpErrorDomain);
static_assert(int(QZ_WebLoadError::Domain::Dns) == QWebEngineLoadingInfo::DnsErrorDomain);
static_assert(int(QZ_WebLoadError::Domain::HttpStatus) == QWebEngineLoadingInfo::HttpStatusCodeDomain);

bool isTouch(const QPointerEvent *event)
{
    return event->device() && event->device()->type() == QInputDevice::DeviceType::TouchScreen;
}
} // namespace

QZ_WebEngineView::QZ_WebEngineView()
    : mProfile(new QWebEngineProfile(this)), mView(new QWebEngineView), mViewObject(mView.data())
{
    connect(mProfile, &QWebEngineProfile::downloadRequested, this,
            [](QWebEngineDownloadRequest *download) { download->cancel(); });
    mPage = new QZ_WebEnginePage(mProfile, this);
    QWebEngineSettings *settings = mPage->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::ScreenCaptureEnabled, false);
    // A phone's page scrolls under the finger without a desktop scroll bar beside it.
    settings->setAttribute(QWebEngineSettings::ShowScrollBars, false);
    mView->setPage(mPage);
    mView->setObjectName(QStringLiteral("QZ_WebEngineView"));
    mView->installEventFilter(this);
    tuneScroller();

    connect(mPage, &QWebEnginePage::loadFinished, this, [this] { watchInput(); });
    // The engine reports each change with what it knows of a failure; a stopped load is one the
    // user or the page cancelled.
    connect(mPage, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo &info) {
        // The engine commits a blank page without asking the navigation filter, so a page sent to
        // one is taken back to where it was; the owner hears of neither. A page that sends itself
        // there again at once is left blank rather than bounced for ever.
        if (info.url() == QUrl(QStringLiteral("about:blank"))) {
            if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus && mPage->history()->canGoBack()
                && (!mLastBlankBounce.isValid() || mLastBlankBounce.elapsed() > kBlankBounceGapMsecs)) {
                mLastBlankBounce.start();
                mPage->history()->back();
            }
            return;
        }
        if (!mDelegate)
            return;
        switch (info.status()) {
        case QWebEngineLoadingInfo::LoadStartedStatus:
            mDelegate->webViewDidStartLoad();
            break;
        case QWebEngineLoadingInfo::LoadSucceededStatus:
            mDelegate->webViewDidFinishLoad();
            break;
        case QWebEngineLoadingInfo::LoadStoppedStatus:
            mDelegate->webViewDidFailLoadWithCode(QZ_WebLoadError::Cancelled, QStringLiteral("load failed"));
            break;
        case QWebEngineLoadingInfo::LoadFailedStatus:
            mDelegate->webViewDidFailLoadWithCode(
                QZ_WebLoadError::fromEngine(QZ_WebLoadError::Domain(info.errorDomain()), info.errorCode()),
                QStringLiteral("load failed"));
            break;
        }
    });
    // A renderer that dies (killed for its memory, crashed) leaves a blank page that never loads:
    // the owner hears of it as of any failed load. A normal exit is the engine's own tidying.
    connect(mPage, &QWebEnginePage::renderProcessTerminated, this,
            [this](QWebEnginePage::RenderProcessTerminationStatus status, int exitCode) {
                if (status == QWebEnginePage::NormalTerminationStatus)
                    return;
                qWarning() << "web page renderer ended, status" << status << "exit code" << exitCode;
                if (mDelegate)
                    mDelegate->webViewDidFailLoadWithCode(QZ_WebLoadError::Unknown,
                                                          QStringLiteral("the page's renderer ended"));
            });
}

QZ_WebEngineView::~QZ_WebEngineView()
{
    // The page must go before its profile, and the view with the page.
    mPage->setDelegate(nullptr);
    if (mWatched)
        mWatched->removeEventFilter(this);
    if (mView)
        mView->removeEventFilter(this);
    delete mView.data();
    delete mPage;
}

QWidget *QZ_WebEngineView::widget()
{
    return mView;
}

void QZ_WebEngineView::setDelegate(QZ_WebViewDelegate *delegate)
{
    mDelegate = delegate;
    mPage->setDelegate(delegate);
}

void QZ_WebEngineView::load(const QUrl &url)
{
    mPage->load(url);
}

void QZ_WebEngineView::loadHtml(const QString &html, const QUrl &baseUrl)
{
    mPage->allowNextHtml();
    mPage->setHtml(html, baseUrl);
}

void QZ_WebEngineView::reload()
{
    mPage->triggerAction(QWebEnginePage::Reload);
}

void QZ_WebEngineView::stop()
{
    mPage->triggerAction(QWebEnginePage::Stop);
}

bool QZ_WebEngineView::canGoBack() const
{
    return mPage->history()->canGoBack();
}

void QZ_WebEngineView::goBack()
{
    mPage->history()->back();
}

bool QZ_WebEngineView::canGoForward() const
{
    return mPage->history()->canGoForward();
}

void QZ_WebEngineView::goForward()
{
    mPage->history()->forward();
}

QUrl QZ_WebEngineView::url() const
{
    return mPage->url();
}

void QZ_WebEngineView::setPageLanguage(const QString &language)
{
    mProfile->setHttpAcceptLanguage(language);
}

QString QZ_WebEngineView::title() const
{
    return mPage->title();
}

void QZ_WebEngineView::evaluateJavaScript(const QString &script, std::function<void(const QVariant &)> result)
{
    mPage->runJavaScript(script, [result = std::move(result)](const QVariant &value) {
        if (result)
            result(value);
    });
}

void QZ_WebEngineView::setBridgeReceiver(QZ_WebBridgeReceiver *receiver)
{
    if (!mBridge && !receiver)
        return;
    if (!mBridge)
        mBridge = new QZ_WebEngineBridge(mPage);
    mBridge->setReceiver(receiver);
}

void QZ_WebEngineView::callPageHandler(const QString &name, const QVariant &data)
{
    if (mBridge)
        mBridge->callPageHandler(name, data);
}

bool QZ_WebEngineView::atTop() const
{
    return mPage->scrollPosition().y() <= 0;
}

void QZ_WebEngineView::pulled(qreal points)
{
    mPull = points;
    if (mDelegate)
        mDelegate->webViewDidPullDown(points);
}

void QZ_WebEngineView::endPull()
{
    if (mPull > 0)
        pulled(0);
}

// A pull adds up the steps of one gesture past the top: the pixels a touchpad reports, or the
// distance of each mouse-wheel notch; a step down, or a page not at its top, ends it.
void QZ_WebEngineView::wheelPull(const QWheelEvent *wheel)
{
    const bool apart = wheel->timestamp() - mLastWheelAt > quint64(kWheelGestureGapMsecs);
    mLastWheelAt = wheel->timestamp();
    switch (wheel->phase()) {
    case Qt::ScrollBegin:
        endPull();
        break;
    case Qt::ScrollEnd:
    case Qt::ScrollMomentum: // the hand has let go
        endPull();
        return;
    case Qt::NoScrollPhase:
        if (apart)
            endPull();
        break;
    default:
        break;
    }
    const qreal step = !wheel->pixelDelta().isNull() ? wheel->pixelDelta().y()
                                                     : wheel->angleDelta().y() * kNotchPoints / kNotchAngle;
    if (step <= 0 || !atTop()) {
        endPull();
        return;
    }
    pulled(mPull + step);
}

void QZ_WebEngineView::dragPull(qreal y)
{
    if (!mDragging)
        return;
    const qreal down = y - mDragFromY;
    if (down > 0 && atTop())
        pulled(down);
}

void QZ_WebEngineView::watchInput()
{
    QObject *proxy = mView ? mView->focusProxy() : nullptr;
    if (!proxy || proxy == mWatched)
        return;
    if (mWatched)
        mWatched->removeEventFilter(this);
    mWatched = proxy;
    proxy->installEventFilter(this);
}

// The page itself never goes past its ends (a pull past the top is the hand's, as a finger's is).
void QZ_WebEngineView::tuneScroller()
{
    QScroller *scroller = QScroller::scroller(mView.data());
    QScrollerProperties properties = scroller->scrollerProperties();
    for (const auto policy : {QScrollerProperties::VerticalOvershootPolicy, QScrollerProperties::HorizontalOvershootPolicy})
        properties.setScrollMetric(policy, QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    scroller->setScrollerProperties(properties);
    connect(scroller, &QScroller::stateChanged, this, [this](QScroller::State state) {
        if (state == QScroller::Dragging)
            mMouseScrolled = true;
    });
    // The engine tells the page's size some time after it is drawn: a gesture begun before then
    // learns the range it may scroll when the size arrives, not at its next press.
    connect(mPage, &QWebEnginePage::contentsSizeChanged, scroller, [scroller] {
        if (scroller->state() != QScroller::Inactive)
            scroller->resendPrepareEvent();
    });
}

// The gesture asks where the page stands and moves it.
bool QZ_WebEngineView::scrollEvent(QEvent *event)
{
    if (event->type() == QEvent::ScrollPrepare) {
        auto *prepare = static_cast<QScrollPrepareEvent *>(event);
        const QSizeF view = mView->size();
        const QSizeF content = mPage->contentsSize();
        prepare->setViewportSize(view);
        prepare->setContentPosRange(QRectF(0, 0, qMax(0.0, content.width() - view.width()),
                                           qMax(0.0, content.height() - view.height())));
        prepare->setContentPos(mPage->scrollPosition());
        prepare->accept();
        return true;
    }
    if (event->type() == QEvent::Scroll) {
        const auto *scroll = static_cast<QScrollEvent *>(event);
        const QPointF to = scroll->contentPos();
        mPage->runJavaScript(QStringLiteral("window.scrollTo(%1, %2);").arg(to.x()).arg(to.y()));
        return true;
    }
    return false;
}

// A left mouse button on the page: its press waits until the pointer moves (a drag, which the
// scroller takes) or lets go where it was (a tap, which the page gets whole).
bool QZ_WebEngineView::mouseScroll(QMouseEvent *event)
{
    if (mReplaying || isTouch(event) || event->source() != Qt::MouseEventNotSynthesized)
        return false;
    QScroller *scroller = QScroller::scroller(mView.data());
    const QPointF at = mView->mapFromGlobal(event->globalPosition());
    switch (event->type()) {
    case QEvent::MouseButtonDblClick:
        // A second tap is a tap again (the press it comes with is held back as one).
        return event->button() == Qt::LeftButton;
    case QEvent::MouseButtonPress:
        if (event->button() != Qt::LeftButton)
            return false;
        mHeldPress = std::make_unique<QMouseEvent>(QEvent::MouseButtonPress, event->position(), event->scenePosition(),
                                                   event->globalPosition(), event->button(), event->buttons(),
                                                   event->modifiers());
        mMouseScrolled = false;
        mDragging = true;
        mDragFromY = event->position().y();
        scroller->handleInput(QScroller::InputPress, at, event->timestamp());
        return true;
    case QEvent::MouseMove:
        if (!mHeldPress)
            return false;
        scroller->handleInput(QScroller::InputMove, at, event->timestamp());
        dragPull(event->position().y());
        return true;
    case QEvent::MouseButtonRelease: {
        if (!mHeldPress || event->button() != Qt::LeftButton)
            return false;
        scroller->handleInput(QScroller::InputRelease, at, event->timestamp());
        mDragging = false;
        endPull();
        const std::unique_ptr<QMouseEvent> press = std::move(mHeldPress);
        if (mMouseScrolled)
            return true;
        // A tap: the page gets the press it was kept from, then this release.
        QObject *input = mWatched.data();
        mReplaying = true;
        QCoreApplication::sendEvent(input, press.get());
        QMouseEvent release(QEvent::MouseButtonRelease, event->position(), event->scenePosition(),
                            event->globalPosition(), event->button(), event->buttons(), event->modifiers());
        if (mWatched)
            QCoreApplication::sendEvent(input, &release);
        mReplaying = false;
        return true;
    }
    default:
        return false;
    }
}

// The engine never scrolls above 0, so a pull at the top is seen on the input that reaches it.
bool QZ_WebEngineView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == mViewObject) {
        if (scrollEvent(event))
            return true;
        // The engine sets its input widget as the view's focus proxy some time after adding it.
        watchInput();
        return false;
    }
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove
         || type == QEvent::MouseButtonRelease)
        && mouseScroll(static_cast<QMouseEvent *>(event)))
        return true;
    switch (event->type()) {
    case QEvent::Wheel:
        wheelPull(static_cast<QWheelEvent *>(event));
        break;
    // A finger drags the page in the engine; the mouse drags it on the scroll gesture.
    case QEvent::TouchBegin:
    case QEvent::MouseButtonPress:
        if (auto *press = static_cast<QPointerEvent *>(event); isTouch(press) && press->pointCount() > 0) {
            mDragging = true;
            mDragFromY = press->point(0).position().y();
        }
        break;
    case QEvent::TouchUpdate:
    case QEvent::MouseMove:
        if (auto *move = static_cast<QPointerEvent *>(event); isTouch(move) && move->pointCount() > 0)
            dragPull(move->point(0).position().y());
        break;
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::MouseButtonRelease:
        if (isTouch(static_cast<QPointerEvent *>(event))) {
            mDragging = false;
            endPull();
        }
        break;
    default:
        break;
    }
    return false;
}

// The entry the application looks up when it shows its first page.
extern "C" Q_DECL_EXPORT QZ_WebView *qz_createWebEngineView()
{
    return new QZ_WebEngineView;
}
