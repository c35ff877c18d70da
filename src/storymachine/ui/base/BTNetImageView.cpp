/*
 * Shows the picture of an address, taken from the shared cache if it is there and otherwise loaded
 * by a request that reports back to the view. setUrlPath() drops the old picture and request and
 * calls reload(), which tries the cache before sendRequest(). mRequest is set when a load starts
 * and let go when it finishes, fails or is cancelled, and reload() does nothing while it is set. A
 * picture that did not come from the cache may fade in beneath an overlay showing the old one, and
 * the delegate is told of the stages. The spinner shown during a load is drawn here too.
 */
#include "BTNetImageView.h"

#include "BTImageCategories.h"
#include "QZ_BaseViewController.h"
#include "QZ_WebImageCache.h"

#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QVariantAnimation>

namespace {
// True for addresses that reload() looks up in the cache but sends no request for.
bool isCacheOnly(const QString &url)
{
    return url.startsWith(QLatin1String("bundle://")) || url.startsWith(QLatin1String("documents://"));
}

// A widget has one graphics effect and owns it: an opacity effect already there is used again, and
// one of another type is replaced and deleted.
QGraphicsOpacityEffect *opacityOf(QWidget *view)
{
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(view->graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(view);
        view->setGraphicsEffect(effect);
    }
    return effect;
}
} // namespace

BTActivityIndicatorView::BTActivityIndicatorView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("BTActivityIndicatorView"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(20, 20);
    hide();
}

void BTActivityIndicatorView::startAnimating()
{
    if (!mTurn) {
        mTurn = new QVariantAnimation(this);
        mTurn->setStartValue(0);
        // Twelve steps in 1000 ms, about 83 ms each, repeated until stopped. Step 12 draws the
        // same as step 0, so the loop closes without a jump.
        mTurn->setEndValue(12);
        mTurn->setDuration(1000);
        mTurn->setLoopCount(-1);
        connect(mTurn, &QVariantAnimation::valueChanged, this, [this](const QVariant &step) {
            mStep = step.toInt();
            update();
        });
    }
    mTurn->start();
    show();
}

void BTActivityIndicatorView::stopAnimating()
{
    if (mTurn)
        mTurn->stop();
    hide();
}

bool BTActivityIndicatorView::isAnimating() const
{
    return mTurn && mTurn->state() == QAbstractAnimation::Running;
}

void BTActivityIndicatorView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(width() / 2.0, height() / 2.0);
    const double outer = qMin(width(), height()) / 2.0;
    for (int i = 0; i < 12; ++i) {
        QColor white(Qt::white);
        // The brightest stroke is the one just before mStep, and the strokes fade backwards from
        // it. At step 3, stroke 2 gives 11 and so an alpha of 1.0, while stroke 3 gives 0 and
        // 0.25. Adding 12 keeps the remainder from going negative.
        white.setAlphaF(float(0.25 + 0.75 * ((i - mStep + 12) % 12) / 11.0));
        painter.setPen(QPen(white, 2, Qt::SolidLine, Qt::RoundCap));
        // In a 20 by 20 view the outer radius is 10: the stroke runs from 5 to 9 above the centre,
        // and the round cap of the pen, 2 wide, fills the last point. Twelve turns of 30 degrees
        // make the circle.
        painter.drawLine(QPointF(0, -outer / 2), QPointF(0, -outer + 1));
        painter.rotate(30);
    }
}

BTNetImageView::BTNetImageView(const QRect &frame, QWidget *parent) : BTImageView(parent), mDefaultFrame(frame)
{
    setObjectName(QStringLiteral("BTNetImageView"));
    if (frame.isValid())
        setGeometry(frame);
}

BTNetImageView::~BTNetImageView()
{
    // Cleared first, so that nothing below can still call the delegate.
    mDelegate = nullptr;
    if (mRequest) {
        // Cut off before it is deleted, so that the request cannot call back into a view being
        // destroyed.
        mRequest->setDelegate(nullptr);
        delete mRequest;
    }
    // The overlay is a child of the parent widget, not of this view, so it would stay on the
    // screen.
    if (mFadeOverlay)
        delete mFadeOverlay;
}

QZ_BaseViewController *BTNetImageView::viewController() const
{
    // A screen that was set wins over the nearest one among the ancestors.
    if (mViewController)
        return mViewController;
    for (QWidget *up = parentWidget(); up; up = up->parentWidget())
        if (auto *screen = qobject_cast<QZ_BaseViewController *>(up))
            return screen;
    return nullptr;
}

void BTNetImageView::viewAppear(QZ_BaseViewController *screen)
{
    // Compared with the screen that was set, not with one found among the ancestors; other
    // screens' calls are ignored.
    if (screen && screen == mViewController)
        reload();
}

void BTNetImageView::viewDisappear(QZ_BaseViewController *screen)
{
    if (screen && screen == mViewController)
        stopLoading();
}

bool BTNetImageView::isLoaded() const
{
    // QImage copies that share their data have the same cacheKey(), so the default picture does
    // not count as loaded.
    return !image().isNull() && image().cacheKey() != mDefaultImage.cacheKey();
}

void BTNetImageView::setUrlPath(const QString &url)
{
    // The same address: its picture stays, and one on its way is not asked for again.
    if (!mUrlPath.isEmpty() && mUrlPath == url && (!image().isNull() || isLoading()))
        return;
    // Has to come before reload(), which returns at once while the old request is still held.
    unsetImage();
    mUrlPath = url;
    if (!url.isEmpty())
        reload();
    else
        setImage(mDefaultImage);
}

void BTNetImageView::setDefaultImage(const QImage &image)
{
    mDefaultImage = image;
    // With an address set, the new default waits until showDefaultIfEmpty() needs it.
    if (mUrlPath.isEmpty())
        setImage(image);
}

void BTNetImageView::reload()
{
    if (mRequest || mUrlPath.isEmpty())
        return;
    const QZ_WebImageCache cache = QZ_WebImageCache::shared();
    QImage cached = cache.image(mUrlPath);
    if (!cached.isNull()) {
        // Blurred on each showing, as requestDidFinishLoad() does with a picture that was loaded.
        if (mBlur)
            cached = BTCategories::applyMyBlurEffectAtFrame(cached, kBlurRegion);
        setStyleSheet(QStringLiteral("background: transparent;"));
        setImage(cached);
        // A cached picture is reported as shown only; netImageViewDidLoadImage() is kept for
        // pictures that come through a request.
        if (mDelegate)
            mDelegate->netImageViewFinishShowImage(this, cached);
        return;
    }
    if (isCacheOnly(mUrlPath)) {
        if (cache.contains(mUrlPath)) {
            const QImage stored = cache.image(mUrlPath);
            setImage(stored);
            if (mDelegate)
                mDelegate->netImageViewFinishShowImage(this, stored);
        }
        return;
    }
    // In click mode nothing is sent here: the request waits for a tap, handled in
    // mouseReleaseEvent().
    if (!mSendRequestOnClick)
        sendRequest();
    // The default picture stands in while the picture is on its way, or when none will come.
    showDefaultIfEmpty();
}

void BTNetImageView::showDefaultIfEmpty()
{
    // Fills an empty view only; a picture already showing is never replaced by the default.
    if (!mDefaultImage.isNull() && image().isNull())
        setImage(mDefaultImage);
}

bool BTNetImageView::sendRequest()
{
    auto *request = new BTTingImageRequest(mUrlPath, this, this);
    request->setCachePolicy(BTTingImageRequest::kCachePolicyMemoryAndDisk);
    request->setResponse(std::make_unique<BTURLImageResponse>());
    request->setSuffix(mSuffix);
    // Told before send(), while the delegate can still change the request.
    if (mDelegate)
        mDelegate->netImageViewWillSendARequest(this, request);
    const bool sent = request->send();
    if (!sent) {
        // requestDidStartLoad() may already have stored the request, and mRequest must not point
        // to it once it is deleted.
        if (mRequest == request)
            mRequest = nullptr;
        delete request;
    }
    return sent;
}

void BTNetImageView::stopLoading()
{
    // The request is not freed here: requestDidCancelLoad() lets go of it through failed().
    if (mRequest)
        mRequest->cancel();
}

void BTNetImageView::unsetImage()
{
    // Breaks off a running fade. Deleted animations do not emit finished(), so the old picture is
    // no longer reported as loaded, and dropping the effect keeps the view from staying half
    // transparent.
    if (mFadeOverlay) {
        for (QAbstractAnimation *fade : findChildren<QAbstractAnimation *>(QStringLiteral("BTFade")))
            delete fade;
        delete mFadeOverlay;
        setGraphicsEffect(nullptr);
    }
    if (mActivityIndicatorView)
        mActivityIndicatorView->stopAnimating();
    stopLoading();
    // Comes after the cancelling, since failed() can put the default picture in.
    setImage(QImage());
}

void BTNetImageView::setSendRequestOnClick(bool onClick)
{
    if (mSendRequestOnClick == onClick)
        return;
    mSendRequestOnClick = onClick;
    // Outside click mode, presses pass through to whatever lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents, !onClick);
}

void BTNetImageView::setAutoDisplayActivityIndicator(bool display)
{
    if (mAutoDisplayActivityIndicator == display)
        return;
    mAutoDisplayActivityIndicator = display;
    if (display) {
        activityIndicatorView()->setParent(this);
    } else if (mActivityIndicatorView) {
        delete mActivityIndicatorView;
    }
}

BTActivityIndicatorView *BTNetImageView::activityIndicatorView()
{
    if (!mActivityIndicatorView) {
        mActivityIndicatorView = new BTActivityIndicatorView(this);
        // Centred for the size the view has when the spinner is made: in a view of 100 by 60 the
        // 20 by 20 spinner goes to 40, 20.
        QRect centred = mActivityIndicatorView->geometry();
        centred.moveCenter(rect().center());
        mActivityIndicatorView->setGeometry(centred);
    }
    return mActivityIndicatorView;
}

void BTNetImageView::imageViewDidStartLoad()
{
    if (mAutoDisplayActivityIndicator)
        activityIndicatorView()->startAnimating();
}

void BTNetImageView::imageViewDidLoadImage(const QImage &)
{
    setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    if (mAutoDisplayActivityIndicator)
        activityIndicatorView()->stopAnimating();
}

void BTNetImageView::imageViewDidFailLoadWithError(const std::optional<BTImageError> &)
{
    if (mAutoDisplayActivityIndicator)
        activityIndicatorView()->stopAnimating();
}

void BTNetImageView::mousePressEvent(QMouseEvent *event)
{
    mPressed = event->button() == Qt::LeftButton;
    // Accepted, so that the press does not go on to the parent and the release comes here.
    event->accept();
}

void BTNetImageView::mouseReleaseEvent(QMouseEvent *event)
{
    const bool inside = mPressed && rect().contains(event->position().toPoint());
    mPressed = false;
    event->accept();
    // The default picture does not count as loaded, so a tap after a failed load tries again; a
    // tap during a load does nothing.
    if (inside && !isLoading() && !isLoaded())
        sendRequest();
}

void BTNetImageView::requestDidStartLoad(BTTingImageRequest *request)
{
    // Stored here and not in sendRequest(), so a request that ends without having started leaves
    // mRequest null; the two endings below handle that case.
    mRequest = request;
    imageViewDidStartLoad();
    if (mDelegate)
        mDelegate->netImageViewDidStartLoad(this);
}

void BTNetImageView::releaseRequest()
{
    if (!mRequest)
        return;
    // The request may be the one calling: it goes once it has returned.
    mRequest->setDelegate(nullptr);
    mRequest->deleteLater();
    mRequest = nullptr;
}

void BTNetImageView::requestDidFinishLoad(BTTingImageRequest *request)
{
    // While a request is held, an answer from another one is ignored.
    if (mRequest && request != mRequest)
        return;
    mIsFinish = true;
    const bool fromCache = request->respondedFromCache();
    QImage picture = request->response() ? request->response()->image() : QImage();
    // releaseRequest() does nothing when no request is held, so one that never started is cut off
    // and freed here.
    if (!mRequest) {
        request->setDelegate(nullptr);
        request->deleteLater();
    }
    // Let go before the delegate hears of the picture, so that it may set a new address and start
    // another request from its call.
    releaseRequest();
    if (mBlur)
        picture = BTCategories::applyMyBlurEffectAtFrame(picture, kBlurRegion);
    // A fade needs a parent to hold the overlay, and pictures from the cache appear at once.
    if (!parentWidget() || fromCache) {
        setImage(picture);
        if (mDelegate)
            mDelegate->netImageViewFinishShowImage(this, picture);
        imageViewDidLoadImage(picture);
        if (mDelegate)
            mDelegate->netImageViewDidLoadImage(this, picture);
    } else if (mNeedAnimation) {
        // fadeIn() makes both delegate calls itself: shown at the start of the fade, loaded at its
        // end.
        fadeIn(picture);
    } else {
        setImage(picture);
        imageViewDidLoadImage(picture);
        // The delegate hears of the loading first and the showing second here, the reverse of the
        // other two branches.
        if (mDelegate) {
            mDelegate->netImageViewDidLoadImage(this, picture);
            mDelegate->netImageViewFinishShowImage(this, picture);
        }
    }
}

void BTNetImageView::fadeIn(const QImage &image)
{
    // The old picture lies just above the view while the new one comes up underneath.
    auto *overlay = new QLabel(parentWidget());
    overlay->setObjectName(QStringLiteral("BTFadeOverlay"));
    overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    overlay->setScaledContents(true);
    overlay->setGeometry(geometry());
    if (!this->image().isNull())
        overlay->setPixmap(QPixmap::fromImage(this->image()));
    // A parent's child widgets are listed from bottom to top, and the new overlay is last. Put
    // under the first widget above this view, it turns A, view, B, overlay into A, view, overlay,
    // B. With nothing above the view it is already in place.
    const QObjectList siblings = parentWidget()->children();
    const qsizetype at = siblings.indexOf(this);
    for (qsizetype i = at + 1; i < siblings.size(); ++i)
        if (auto *above = qobject_cast<QWidget *>(siblings.at(i)); above && above != overlay) {
            overlay->stackUnder(above);
            break;
        }
    // A child added to a parent that is already showing stays hidden until shown; a hidden view
    // keeps its overlay hidden too.
    overlay->setVisible(isVisible());
    mFadeOverlay = overlay;

    QGraphicsOpacityEffect *own = opacityOf(this);
    // Transparent before the new picture is set, so that it does not flash up at full strength.
    own->setOpacity(0);
    setImage(image);
    if (mDelegate)
        mDelegate->netImageViewFinishShowImage(this, image);

    auto *fade = new QParallelAnimationGroup(this);
    // unsetImage() finds the running fade by this name.
    fade->setObjectName(QStringLiteral("BTFade"));
    auto *up = new QPropertyAnimation(own, "opacity", fade);
    up->setStartValue(0.0);
    up->setEndValue(1.0);
    up->setDuration(kFadeMsecs);
    auto *down = new QPropertyAnimation(opacityOf(overlay), "opacity", fade);
    down->setStartValue(1.0);
    down->setEndValue(0.0);
    down->setDuration(kFadeMsecs);
    fade->addAnimation(up);
    fade->addAnimation(down);
    // The view is the context object, so this does not run once the view is gone; the captured
    // picture is the one reported as loaded.
    connect(fade, &QAbstractAnimation::finished, this, [this, fade, image] {
        // The animation is the sender of this signal, so it is deleted only after the handler has
        // returned.
        fade->deleteLater();
        if (mFadeOverlay)
            mFadeOverlay->deleteLater();
        mFadeOverlay = nullptr;
        // Drawn plainly again once it stands at full opacity.
        setGraphicsEffect(nullptr);
        imageViewDidLoadImage(image);
        if (mDelegate)
            mDelegate->netImageViewDidLoadImage(this, image);
    });
    fade->start();
}

void BTNetImageView::failed(BTTingImageRequest *request, const std::optional<BTImageError> &error)
{
    // The same rules as in requestDidFinishLoad(): strange requests are ignored, and one that
    // never started is freed here.
    if (mRequest && request != mRequest)
        return;
    if (!mRequest) {
        request->setDelegate(nullptr);
        request->deleteLater();
    }
    releaseRequest();
    imageViewDidFailLoadWithError(error);
    // After the request has been let go, the default fills the view only if no picture is showing.
    showDefaultIfEmpty();
    if (mDelegate)
        mDelegate->netImageViewDidFailLoadWithError(this, error);
}

void BTNetImageView::requestDidFailLoadWithError(BTTingImageRequest *request, const BTImageError &error)
{
    failed(request, error);
}

void BTNetImageView::requestDidCancelLoad(BTTingImageRequest *request)
{
    // A cancelled load takes the same path as a failed one; the missing error is what tells the
    // hook and the delegate the difference.
    failed(request, std::nullopt);
}
