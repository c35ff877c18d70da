/*
 * Moves three overlapping cloud pictures between two sets of places computed from the widget's
 * size: opened, with the clouds outside the screen, and closed, with them over it. cloudClose and
 * cloudOpen both run through drift, which starts the sound, puts the clouds at the starting set
 * and animates them to the other. When the move ends, the delegate is told through the method
 * pointer drift was given. setOpenedPos and setClosedPos jump to a set without sound, motion or
 * report.
 */
#include "BTCloudView.h"

#include "BundleUtil.h"
#include "KPScreen.h"
#include "QZ_AudioFilePlayer.h"
#include "QZ_KeyWindow.h"
#include "QZ_LayoutIntent.h"

#include <QDir>
#include <QLabel>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QTransform>

#include <numbers>

namespace {
constexpr double kUpperAngle = 4.2411500823; // 243 degrees
} // namespace

BTCloudView::BTCloudView(QWidget *parent) : QWidget(parent)
{
    const QSize screen = QZ_KeyWindow::screenSize();
    setGeometry(0, 0, screen.width(), screen.height());
    // The widget covers the whole screen, so without this it would take the mouse events meant for
    // what lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // openedPlaces reads width(), so the geometry has to be set before this.
    const Places opened = openedPlaces();
    mUpCloud = cloudViewWithFrame(opened.up, kUpperAngle, this);
    mLeftCloud = cloudViewWithFrame(opened.left, std::numbers::pi / 2, this);
    mRightCloud = cloudViewWithFrame(opened.right, 0, this);
    setOpenedPos();
}

// Defined in the .cpp because deleting the unique_ptr's QZ_AudioFilePlayer needs the complete
// type, which the header only forward-declares. With the delegate cleared, no move ending during
// destruction is reported.
BTCloudView::~BTCloudView()
{
    mDelegate = nullptr;
}

QWidget *BTCloudView::cloudViewWithFrame(const QRect &frame, double angle, QWidget *parent)
{
    auto *cloud = new QWidget(parent);
    cloud->setGeometry(frame);
    // The clouds drift over each other.
    cloud->setProperty(QZ_LayoutIntent::kOverlayProperty, true);
    auto *picture = new QLabel(cloud);
    // The picture gets its size once and is not laid out again. Moving a cloud therefore relies on
    // the opened and closed places having the same width and height.
    picture->setGeometry(0, 0, frame.width(), frame.height());
    picture->setScaledContents(true);
    const QPixmap plain = BundleUtil::imageFromBundleImageNamed(QStringLiteral("miao_cloud.png"));
    // A turned pixmap grows to the bounding box of the rotated picture and is then scaled back
    // into the frame. An angle of exactly 0 skips the transformation.
    picture->setPixmap(angle == 0 ? plain
                                  : plain.transformed(QTransform().rotateRadians(angle), Qt::SmoothTransformation));
    return cloud;
}

BTCloudView::Places BTCloudView::openedPlaces() const
{
    const int w = width();
    const int s = qRound(KPScreen::transToKPSizeLandscape(500));
    const int t = qRound(KPScreen::transToKPSizePortrait(500));
    // Each cloud touches the screen's edge from outside. With a width of 1000 and s and t both
    // 500, the upper one is at (250, -500), the left at (-500, 300) and the right at (1000, 300).
    return {QRect((w - s) / 2, -t, s, t), QRect(-s, 3 * t / 5, s, t), QRect(w, 3 * t / 5, s, t)};
}

BTCloudView::Places BTCloudView::closedPlaces() const
{
    const int w = width();
    const int s = qRound(KPScreen::transToKPSizeLandscape(500));
    const int t = qRound(KPScreen::transToKPSizePortrait(500));
    // With the same numbers the upper cloud is at (250, -150), the left at (-200, 100) and the
    // right at (700, 100). They reach down to 350, in to 300 and in from 700, so the upper one
    // overlaps both sides.
    return {QRect((w - s) / 2, -3 * t / 10, s, t), QRect(-2 * s / 5, t / 5, s, t), QRect(w - 3 * s / 5, t / 5, s, t)};
}

void BTCloudView::place(const Places &places)
{
    mUpCloud->setGeometry(places.up);
    mLeftCloud->setGeometry(places.left);
    mRightCloud->setGeometry(places.right);
}

void BTCloudView::setOpenedPos()
{
    place(openedPlaces());
}

void BTCloudView::setClosedPos()
{
    place(closedPlaces());
}

void BTCloudView::drift(const Places &from, const Places &to, void (BTCloudViewDelegate::*told)())
{
    btPlayAudio();
    // The animations have no start value and take the current geometry, so this line fixes where
    // the move begins, wherever the clouds were.
    place(from);
    auto *group = new QParallelAnimationGroup(this);
    const QList<std::pair<QWidget *, QRect>> moves{{mUpCloud, to.up}, {mLeftCloud, to.left}, {mRightCloud, to.right}};
    for (const auto &[cloud, end] : moves) {
        auto *animation = new QPropertyAnimation(cloud, "geometry", group);
        animation->setDuration(kMoveMsecs);
        animation->setEasingCurve(QEasingCurve::InQuad);
        animation->setEndValue(end);
        group->addAnimation(animation);
    }
    // The delegate is looked up when the move ends, not when it starts, so clearing or replacing
    // it meanwhile takes effect.
    connect(group, &QParallelAnimationGroup::finished, this, [this, told] {
        if (mDelegate)
            (mDelegate->*told)();
    });
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void BTCloudView::cloudClose()
{
    drift(openedPlaces(), closedPlaces(), &BTCloudViewDelegate::onCloudClosed);
}

void BTCloudView::cloudOpen()
{
    drift(closedPlaces(), openedPlaces(), &BTCloudViewDelegate::onCloudOpened);
}

void BTCloudView::btPlayAudio()
{
    // The player is made at the first move and reused for later ones; until then stopAudio has
    // nothing to stop.
    if (!mAudioPlayer)
        mAudioPlayer = QZ_AudioFilePlayer::createAtFixedVolume(1.0f);
    mAudioPlayer->play(QDir(BundleUtil::getBundleDir()).filePath(kSound), false, {});
}

void BTCloudView::stopAudio()
{
    if (mAudioPlayer)
        mAudioPlayer->stop();
}
