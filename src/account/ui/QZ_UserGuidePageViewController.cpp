/*
 * Shows a row of full-window pictures to swipe through, with an enter button on the last, and
 * calls mEnter after a fade. viewDidLoad() makes the pages without pictures or sizes;
 * layoutPages() supplies both on each appearance and resize, since the picture set depends on the
 * height. The page control keeps the current page: scrollViewDidEndDecelerating() writes it once a
 * swipe settles, and layoutPages() reads it to restore the scroll position. The enter button
 * starts the fade, and a timer of the same length ends in mEnter.
 */
#include "QZ_UserGuidePageViewController.h"

#include "QZ_Localizable.h"
#include "QZ_PageControl.h"
#include "QZ_PagedScrollArea.h"
#include "QZ_SystemConfig.h"
#include "QZ_Timing.h"
#include "QZ_ViewStyle.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollBar>
#include <cmath>

namespace {
constexpr int kShortHeight = 480;
constexpr int kTallHeight = 568;
constexpr int kPictureWidth = 320;
constexpr int kPageControlHeight = 30;
constexpr int kPageControlBottom = 20;

// The enter button on the last page, in the page's own points, for a picture of the given height.
QRect enterFrameOnPage(bool oversea, int pictureHeight)
{
    // The button is part of the picture's layout, so its place depends on both the picture set and
    // the height. A change to the pictures needs these rectangles checked.
    if (oversea)
        return pictureHeight == kShortHeight ? QRect(76, 330, 175, 50) : QRect(76, 410, 175, 50);
    return pictureHeight == kShortHeight ? QRect(81, 408, 156, 44) : QRect(81, 452, 156, 44);
}
} // namespace

QZ_UserGuidePageViewController::QZ_UserGuidePageViewController(std::function<void()> enter, QWidget *parent)
    : QZ_BaseViewController(parent), mEnter(std::move(enter))
{
    setObjectName(QStringLiteral("QZ_UserGuidePageViewController"));
}

void QZ_UserGuidePageViewController::viewDidLoad()
{
    QZ_BaseViewController::viewDidLoad();
    mMainScrollView = new QZ_PagedScrollArea(this);
    mMainScrollView->setObjectName(QStringLiteral("mainScrollView"));
    connect(mMainScrollView, &QZ_PagedScrollArea::pageSettled, this, [this] { scrollViewDidEndDecelerating(); });
    // Made while the screen appears: shown by hand, as it came after the screen's own show.
    mMainScrollView->show();
    mMainPageControl = new QZ_PageControl(this);
    mMainPageControl->setObjectName(QStringLiteral("mainPageControl"));
    // Made without a parent because the pages do not exist yet; setParent() below hands it to the
    // last page.
    mEnterButton = new QPushButton(QZ_Localizable::text("立即体验"));
    mEnterButton->setObjectName(QStringLiteral("enterButton"));
    mEnterButton->setCursor(Qt::PointingHandCursor);
    mEnterButton->setStyleSheet(QStringLiteral("QPushButton { border: 2px solid white; border-radius: 22px;"
                                               " color: white; background: rgba(255, 255, 255, 40); }"));
    mEnterButton->setFont(QZ_ViewStyle::boldSystemFont(17));
    connect(mEnterButton, &QPushButton::clicked, this, [this] { enterButtonAction(); });

    const bool oversea = QZ_SystemConfig::shareSystemConfig()->isOverseaType();
    mPageCount = oversea ? 2 : 3;
    // Even when hidden, the control goes on holding the current page for layoutPages().
    mMainPageControl->setHidden(oversea);
    for (int i = 0; i < mPageCount; ++i) {
        auto *page = new QLabel;
        page->setObjectName(QStringLiteral("guidePage_%1").arg(i));
        // Lets a picture fill its page whatever the window size, as the pixmap itself is not
        // resized.
        page->setScaledContents(true);
        mMainScrollView->addPage(page);
        mImageViewArray << page;
    }
    // The enter button stands on the last page and moves with it.
    mEnterButton->setParent(mImageViewArray.last());
    // setParent() hides a widget, so it has to be shown again.
    mEnterButton->show();
    mMainPageControl->setNumberOfPages(mPageCount);
}

void QZ_UserGuidePageViewController::viewWillAppear()
{
    layoutPages();
}

void QZ_UserGuidePageViewController::resizeEvent(QResizeEvent *event)
{
    QZ_BaseViewController::resizeEvent(event);
    // A resize can come before viewDidLoad(), when the scroll area and page control are still
    // null.
    if (isViewLoaded())
        layoutPages();
}

void QZ_UserGuidePageViewController::layoutPages()
{
    mMainScrollView->setGeometry(rect());
    mMainPageControl->setGeometry(0, height() - kPageControlBottom - kPageControlHeight, width(), kPageControlHeight);
    mMainPageControl->raise();
    const int pageWidth = mMainScrollView->width();
    const int pageHeight = mMainScrollView->height();

    // A 480-point window takes the short pictures; every other height the tall ones, which are
    // drawn for 568 points and scale to the page.
    const bool oversea = QZ_SystemConfig::shareSystemConfig()->isOverseaType();
    const int pictureHeight = pageHeight == kShortHeight ? kShortHeight : kTallHeight;
    // The %1 stays in the pattern and is filled per page, counting from 1: the first tall picture
    // is "qz_userguide1_1136.jpg", or "qz_userguide1_1136_en.png" for the oversea type.
    const QString pattern = QStringLiteral("qz_userguide%1_") + (pictureHeight == kShortHeight ? QStringLiteral("960")
                                                                                               : QStringLiteral("1136"))
                            + (oversea ? QStringLiteral("_en.png") : QStringLiteral(".jpg"));
    mPictureNames.clear();
    for (int i = 0; i < mImageViewArray.size(); ++i) {
        const QString name = pattern.arg(i + 1);
        mPictureNames << name;
        mImageViewArray.at(i)->setPixmap(QZ_ViewStyle::image(name));
    }
    QRect frame = enterFrameOnPage(oversea, pictureHeight);
    // At 480 or 568 points the rectangle is used as it is. Otherwise it scales with the stretched
    // tall picture: a 640 by 1136 page doubles (81, 452, 156, 44) to (162, 904, 312, 88).
    if (pageHeight != kShortHeight && pageHeight != kTallHeight) {
        const qreal sx = qreal(pageWidth) / kPictureWidth;
        const qreal sy = qreal(pageHeight) / kTallHeight;
        frame = QRect(qRound(frame.x() * sx), qRound(frame.y() * sy), qRound(frame.width() * sx),
                      qRound(frame.height() * sy));
    }
    mEnterButton->setGeometry(frame);
    mEnterButton->raise();
    // After a resize the old offset no longer falls on a page boundary, so the view is brought
    // back to the page it was on.
    mMainScrollView->scrollToPage(mMainPageControl->currentPage());
}

void QZ_UserGuidePageViewController::scrollViewDidEndDecelerating()
{
    const qreal width = mMainScrollView->width();
    // Guards the division below when the area has no width yet.
    if (width <= 0)
        return;
    const qreal offset = mMainScrollView->horizontalScrollBar()->value();
    // Rounds to the nearest page. With a width of 320, an offset of 300 gives floor(0.44) + 1 = 1
    // and an offset of 100 gives floor(-0.19) + 1 = 0. A plain cast would cut -0.19 to 0 and
    // answer page 1, so the floor is needed.
    mMainPageControl->setCurrentPage(int(std::floor((offset - width / 2) / width)) + 1);
}

void QZ_UserGuidePageViewController::enterButtonAction()
{
    // The flag is not cleared again, so further clicks during the fade neither start a second one
    // nor call mEnter twice.
    if (mEntering)
        return;
    mEntering = true;
    transitionWithTypeWithSubtypeForView(QStringLiteral("rippleEffect"), QStringLiteral("fromLeft"), this);
}

void QZ_UserGuidePageViewController::transitionWithTypeWithSubtypeForView(const QString &type, const QString &subtype,
                                                                          QWidget *view)
{
    // The desktop has no layer transitions of these names: every type fades the view over the
    // same half second.
    Q_UNUSED(type)
    Q_UNUSED(subtype)
    auto *effect = new QGraphicsOpacityEffect(view);
    // The view takes ownership of the effect and deletes any effect it had before.
    view->setGraphicsEffect(effect);
    auto *animation = new QPropertyAnimation(effect, "opacity", view);
    animation->setObjectName(kAnimationKey);
    animation->setDuration(int(kTransitionMsecs));
    animation->setStartValue(1.0);
    // The view stays at this opacity after the fade; nothing here sets it back.
    animation->setEndValue(0.2);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    // The timer, not the end of the animation, leads on to mEnter, so both have to keep using the
    // same duration.
    QZ_Timing::singleShot(kTransitionMsecs, this, [this] { afteraAimationWithView(); });
}

void QZ_UserGuidePageViewController::afteraAimationWithView()
{
    // An empty callback is allowed, and the screen then just stays faded.
    if (mEnter)
        mEnter();
}
