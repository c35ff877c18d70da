// The home tab's ad banner: the news service's ad list, the paging picture strip with its page
// control and 5 s steps, taps that open an ad's page, and the slide out of the way while a
// function page scrolls.
#include "QZ_MainViewController.h"

#include "QZ_AccountOperation.h"
#include "QZ_AccountRequest.h"
#include "QZ_Localizable.h"
#include "QZ_NewsWebHost.h"
#include "QZ_PageControl.h"
#include "QZ_PageSwipe.h"
#include "QZ_Reachability.h"
#include "QZ_ScreenFactoryTable.h"
#include "QZ_SystemConfig.h"
#include "QZ_Timer.h"
#include "QZ_ViewStyle.h"
#include "QZ_WebImageLoader.h"
#include "QZ_WebImageView.h"

#include <QJsonArray>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

namespace {
const QString kDefaultAdPicture = QStringLiteral("qzmain_addefault.jpg");
constexpr int kAdPageControlHeight = 20;
// Far shorter than the 5 s between steps, so a slide has ended before the next step reads the
// scroll bar.
constexpr int kAdScrollMsecs = 300;

bool isOversea()
{
    return QZ_SystemConfig::shareSystemConfig()->isOverseaType();
}
} // namespace

// Builds the strip, its page control, the step timer and the swipe handling once; the picture
// buttons come later from fillAdViews, which needs all of these to exist.
void QZ_MainViewController::initAdViews()
{
    mAdScrollView_ = new QScrollArea(mTopView_);
    mAdScrollView_->setObjectName(QStringLiteral("mAdScrollView"));
    mAdScrollView_->setFrameShape(QFrame::NoFrame);
    mAdScrollView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    mAdScrollView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The content keeps the width layoutAdViews gives it, several pictures wide, instead of being
    // fitted to the viewport.
    mAdScrollView_->setWidgetResizable(false);
    mAdScrollView_->setWidget(new QWidget);
    mAdPageControl_ = new QZ_PageControl(mTopView_);
    mAdPageControl_->setObjectName(QStringLiteral("mAdPageControl"));
    mAdPageControl_->hide();
    // Owned by the tab, so the steps end with it.
    mAdTimer = new QZ_Timer(this);
    // Each step arms the next one itself, so a touch can push the next step back simply by
    // starting the timer again.
    mAdTimer->setSingleShot(true);
    connect(mAdTimer, &QZ_Timer::timeout, this, [this] { timerScrollAdView(); });
    // By hand: the automatic steps count their 5 s anew from the last touch and wait while a
    // drag holds the strip.
    mAdSwipe = new QZ_PageSwipe(mAdScrollView_);
    const auto restartSteps = [this] {
        if (mAdButtons.size() > 1)
            mAdTimer->start(kAdStepMsecs);
    };
    connect(mAdSwipe, &QZ_PageSwipe::touched, this, restartSteps);
    connect(mAdSwipe, &QZ_PageSwipe::settled, this, [this, restartSteps] {
        adScrollViewDidEndDecelerating();
        restartSteps();
    });
}

// Pictures lie side by side, one banner width each: at width 400, three buttons sit at 0, 400 and
// 800 in a content 1200 wide. With no buttons the content still gets one full width.
void QZ_MainViewController::layoutAdViews()
{
    const int width = mTopView_->width();
    const int height = mTopView_->height();
    mAdScrollView_->setGeometry(0, 0, width, height);
    for (int i = 0; i < mAdButtons.size(); ++i)
        mAdButtons.at(i)->setGeometry(i * width, 0, width, height);
    mAdScrollView_->widget()->resize(qMax(int(mAdButtons.size()), 1) * width, height);
    mAdPageControl_->setGeometry(0, height - kAdPageControlHeight, width, kAdPageControlHeight);
    mAdPageControl_->raise();
    // Every layout pass starts the strip at its first picture.
    mAdScrollView_->horizontalScrollBar()->setValue(0);
}

bool QZ_MainViewController::isAdTimerActive() const
{
    return mAdTimer && mAdTimer->isActive();
}

// Asks for the ad list, except in oversea mode or without a network, where the banner keeps what
// it shows.
void QZ_MainViewController::httpCall_getAd()
{
    if (isOversea() || !QZ_Reachability::shared()->isReachable())
        return;
    // Deleting the earlier request also drops its connection, so a late answer cannot overwrite
    // the newer list. Deleting null does nothing.
    delete mAdRequest.data();
    mAdRequest = new QZ_AccountRequest(QZ_AccountOperation::adList(QZ_NewsWebHost::url()), this);
    // The banner stays quiet about failures; only a renewed key asks the user to try again.
    mAdRequest->setFeedback(QZ_AccountRequest::KeyRenewedAlert);
    connect(mAdRequest, &QZ_HttpJob::finished, this, [this](QZ_HttpJob *job) {
        auto *request = static_cast<QZ_AccountRequest *>(job);
        // Deferred because the request is the sender of the signal being handled.
        request->deleteLater();
        const QZ_HttpJob::StatusCode code = request->status().code;
        // These three codes mean the service did reply, so the banner is refilled even after a
        // refusal or a malformed reply; other codes only empty the list.
        const bool answered = code == QZ_HttpJob::StatusCode::Success || code == QZ_HttpJob::StatusCode::ServiceError
                              || code == QZ_HttpJob::StatusCode::MalformedReply;
        if (answered)
            getAd_requestFinished(request);
        else
            httpCall_requestFailed(request);
    });
    mAdRequest->start();
}

// The list is emptied first, so an unsuccessful reply leads to the default picture. Entries that
// are not objects are skipped, which keeps list positions and button tags in step.
void QZ_MainViewController::getAd_requestFinished(QZ_AccountRequest *request)
{
    mAdInfoArr_.clear();
    // The key renewal and its alert are the request's own; other refusals show nothing.
    if (request->isSuccess()) {
        const QJsonValue result = request->replyObject().value(QStringLiteral("result"));
        for (const QJsonValue &ad : result.toArray()) {
            if (ad.isObject())
                mAdInfoArr_ << ad.toObject().toVariantMap();
        }
    }
    fillAdViews();
}

void QZ_MainViewController::httpCall_requestFailed(QZ_AccountRequest *)
{
    mAdInfoArr_.clear();
}

// Rebuilds the strip from the list, with at least one button: no ads, or oversea mode, gives the
// default picture alone, disabled when oversea. It ends by resetting the page control and the
// timer, which runs only with two or more ads.
void QZ_MainViewController::fillAdViews()
{
    // The buttons of an earlier fill go: only one set answers taps.
    qDeleteAll(mAdButtons);
    mAdButtons.clear();
    const bool oversea = isOversea();
    const int count = oversea ? 0 : int(mAdInfoArr_.size());
    QWidget *strip = mAdScrollView_->widget();
    const QPixmap placeholder = QZ_ViewStyle::image(kDefaultAdPicture);
    for (int i = 0; i < qMax(count, 1); ++i) {
        auto *button = new QPushButton(strip);
        button->setObjectName(QStringLiteral("adButton_%1").arg(i));
        button->setFlat(true);
        button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; }"));
        const int tag = count > 0 ? i : kDefaultAdTag;
        button->setProperty("tag", tag);
        const QString url = count > 0 ? mAdInfoArr_.at(i).toMap().value(QStringLiteral("imgUrl")).toString() : QString();
        QZ_WebImageView::setBackgroundImageWithURL(button, url, placeholder);
        button->setEnabled(!oversea);
        connect(button, &QPushButton::clicked, this, [this, button] { adBtnAction(button); });
        // The buttons cover the strip and are new with each fill, so each has to be handed to the
        // swipe handler again.
        mAdSwipe->watch(button);
        // A child added to a parent that is already visible stays hidden until shown.
        button->show();
        mAdButtons << button;
    }
    layoutAdViews();
    mAdPageControl_->setHidden(count <= 1);
    mAdPageControl_->setNumberOfPages(count);
    mAdPageControl_->setCurrentPage(0);
    mAdTimer->stop();
    if (count > 1)
        mAdTimer->start(kAdStepMsecs);
}

// Moves the strip one picture on and wraps at the end: with three pictures of width 400 the
// offsets run 0, 400, 800, then 1200 reaches the content width and becomes 0. With nothing to
// scroll it returns without arming the timer again.
void QZ_MainViewController::timerScrollAdView()
{
    const int width = mAdScrollView_->width();
    const int contentWidth = mAdScrollView_->widget()->width();
    if (width <= 0 || contentWidth <= width)
        return;
    // During a drag the step is skipped, not cancelled: the timer waits another full interval.
    if (mAdSwipe->isDragging()) {
        mAdTimer->start(kAdStepMsecs);
        return;
    }
    QScrollBar *bar = mAdScrollView_->horizontalScrollBar();
    int x = bar->value() + width;
    if (x >= contentWidth)
        x = 0;
    auto *scroll = new QPropertyAnimation(bar, "value", mAdScrollView_);
    scroll->setDuration(kAdScrollMsecs);
    scroll->setEndValue(x);
    scroll->start(QAbstractAnimation::DeleteWhenStopped);
    // The page control switches as the slide begins, using the target offset, because the bar's
    // own value is still the old one.
    mAdPageControl_->setCurrentPage(x / width);
    mAdTimer->start(kAdStepMsecs);
}

// Brings the page control in line after a swipe by hand: offset 800 at width 400 is page 2,
// counted from 0.
void QZ_MainViewController::adScrollViewDidEndDecelerating()
{
    const int width = mAdScrollView_->width();
    if (width > 0)
        mAdPageControl_->setCurrentPage(mAdScrollView_->horizontalScrollBar()->value() / width);
}

void QZ_MainViewController::adBtnAction(QAbstractButton *button)
{
    const int tag = button ? button->property("tag").toInt() : -1;
    // The default picture is tappable only while the list is empty, so its tag falls outside the
    // range and the tap opens nothing.
    if (tag < 0 || tag >= mAdInfoArr_.size())
        return;
    const QVariantMap ad = mAdInfoArr_.at(tag).toMap();
    QString title = ad.value(QStringLiteral("title")).toString();
    if (title.isEmpty())
        title = QZ_Localizable::text("活动详情");
    // Only a web address opens: an ad never reaches a file or another scheme.
    const QString link = ad.value(QStringLiteral("link")).toString();
    if (link.isEmpty() || !QZ_WebImageLoader::isLoadable(link))
        return;
    pushScreen(QZ_ScreenFactoryTable::shared().createWebPage(QZ_WebPage{link, title, 2, {}, {}}), true);
}

// Scrolling down into a page hides the banner; pulling it more than 50 below its top brings it
// back, and smaller pulls usually change nothing.
void QZ_MainViewController::scrollViewDidScroll(QScrollArea *page, int offset)
{
    if (!page)
        return;
    if (offset > 0) {
        hideAdViewToTop();
    } else if (offset < -kAdPullDistance) {
        // Only offsets from -50 to 0 get this far, so the test can succeed only for a page whose
        // content is more than 50 shorter than its view. With content 340 in a view of 400 the
        // limit is -10: offset 0 hides the banner, -20 does not.
        resetAdViewFrameToTop();
    } else if (page->widget()
               && offset > page->widget()->height() - page->height() + kAdPullDistance) {
        hideAdViewToTop();
    }
}

void QZ_MainViewController::hideAdViewToTop()
{
    // Pages report their offset continually while scrolling; once the banner has moved above the
    // top edge, further reports start no new slide.
    if (mTopView_->y() < 0)
        return;
    slideBanner(true);
}

void QZ_MainViewController::resetAdViewFrameToTop()
{
    if (mTopView_->y() >= 0)
        return;
    slideBanner(false);
}

// Moves the banner, device area, pager, its background and the separator together, so no gaps open
// between them. No start values are set, so each view starts from where it is now. The group owns
// the single animations and deletes itself at the end.
void QZ_MainViewController::slideBanner(bool hide)
{
    mAdHidden = hide;
    const BannerFrames frames = bannerFrames(hide);
    auto *slide = new QParallelAnimationGroup(this);
    const QList<std::pair<QWidget *, QRect>> moves{{mTopView_, frames.top},
                                                   {mMidView_, frames.mid},
                                                   {mShortcutScrollview_, frames.pager},
                                                   {mShortcutBgImgview, frames.pager},
                                                   {mShortcutTopSepView, frames.separator}};
    for (const auto &[view, frame] : moves) {
        auto *move = new QPropertyAnimation(view, "geometry", slide);
        move->setDuration(int(kAdSlideMsecs));
        move->setEndValue(frame);
        slide->addAnimation(move);
    }
    // The pages are fitted only after the slide, when the pager has its final height.
    connect(slide, &QAbstractAnimation::finished, this, [this, hide] { fitPagesToPager(hide); });
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

// Lays the pages out for the pager's new size. With the banner hidden, content no taller than its
// view grows: 300 in a view of 400 becomes 401. This also lifts the limit in scrollViewDidScroll
// to 51, so such a page at rest no longer counts as scrolled past its end.
void QZ_MainViewController::fitPagesToPager(bool growShortPages)
{
    layoutPages();
    if (!growShortPages)
        return;
    // A page that cannot scroll gets one point to scroll, so it can still be pulled back down.
    for (QScrollArea *page : std::as_const(mShortcutViewArr_)) {
        QWidget *content = page->widget();
        if (content && content->height() <= page->height())
            content->resize(content->width(), page->height() + 1);
    }
}
