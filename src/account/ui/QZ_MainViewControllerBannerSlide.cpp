// The home tab's banner slide: out of the way while a function page scrolls, back when a page is
// pulled down.
#include "QZ_MainViewController.h"

#include "QZ_HomeAdBanner.h"

#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QScrollArea>

// Three bands decide the banner's fate. A scroll below the top hides it, a pull beyond
// kAdPullDistance brings it back, and a smaller pull leaves it as it is. The last branch sees only
// offsets from -kAdPullDistance to 0, so it can hold only for content more than kAdPullDistance
// shorter than its page.
void QZ_MainViewController::scrollViewDidScroll(QScrollArea *page, int offset)
{
    if (!page)
        return;
    if (offset > 0) {
        hideAdViewToTop();
    } else if (offset < -kAdPullDistance) {
        resetAdViewFrameToTop();
    } else if (page->widget()
               && offset > page->widget()->height() - page->height() + kAdPullDistance) {
        hideAdViewToTop();
    }
}

void QZ_MainViewController::hideAdViewToTop()
{
    // The banner's own y is the state that is tested: below 0 means it is already out of the way,
    // so repeated scroll reports start no further slide.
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

void QZ_MainViewController::slideBanner(bool hide)
{
    // Holds the state the slide is heading for, not the one on screen while it runs.
    mAdHidden = hide;
    const BannerFrames frames = bannerFrames(hide);
    auto *slide = new QParallelAnimationGroup(this);
    const QList<std::pair<QWidget *, QRect>> moves{{mTopView_, frames.top},
                                                   {mMidView_, frames.mid},
                                                   {mShortcutScrollview_, frames.pager},
                                                   {mShortcutBgImgview, frames.pager},
                                                   {mShortcutTopSepView, frames.separator}};
    for (const auto &[view, frame] : moves) {
        // With no start value set, each move begins at the view's present geometry. The group owns
        // the moves, so they go with it when it stops.
        auto *move = new QPropertyAnimation(view, "geometry", slide);
        move->setDuration(int(kAdSlideMsecs));
        move->setEndValue(frame);
        slide->addAnimation(move);
    }
    // Pages are fitted only once the slide has ended, because their heights are compared with the
    // pager's final size.
    connect(slide, &QAbstractAnimation::finished, this, [this, hide] { fitPagesToPager(hide); });
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void QZ_MainViewController::fitPagesToPager(bool growShortPages)
{
    updateShortcutScroll();
    if (!growShortPages)
        return;
    // A page that cannot scroll gets one point to scroll, so it can still be pulled back down.
    for (QScrollArea *page : std::as_const(mShortcutViewArr_)) {
        QWidget *content = page->widget();
        // A 300 point content in a 420 point page becomes 421. Content already taller than its
        // page keeps its height.
        if (content && content->height() <= page->height())
            content->resize(content->width(), page->height() + 1);
    }
}
