/*
 * Draws the interval slider from labels and turns mouse events into a stop number. The track's
 * geometry is the base for the mark, the filled part and the hit test, while QZ_ContLocInterval
 * converts between stops and positions. A drag places the mark freely and keeps the nearest stop;
 * the release snaps it through setStop() and then emits the signal.
 */
#include "QZ_ContLocIntervalSlider.h"

#include "QZ_AppColors.h"
#include "QZ_ContLocInterval.h"
#include "QZ_Localizable.h"
#include "QZ_LayoutIntent.h"
#include "QZ_TouchScrolling.h"
#include "QZ_ViewStyle.h"

#include <QLabel>
#include <QMouseEvent>

namespace {
constexpr int kTrackHeight = 6;
constexpr int kMarkSize = 15;
constexpr int kTrackSide = 30;
} // namespace

QZ_ContLocIntervalSlider::QZ_ContLocIntervalSlider(int width, QWidget *parent) : QWidget(parent)
{
    resize(width, kLabelHeight + 8 + kMarkSize + 8);
    // A drag moves the mark, never the page the slider sits in.
    QZ_TouchScrolling::keepOwnDrag(this);
    const int trackWidth = width - 2 * kTrackSide;
    // Centres the track on the mark's height: 20 + 8 + (15 - 6) / 2 gives 32, with the mark
    // reaching from 28 to 43.
    const int trackTop = kLabelHeight + 8 + (kMarkSize - kTrackHeight) / 2;
    mTrack = new QLabel(this);
    static_cast<QLabel *>(mTrack)->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzcontloc_sep.png")));
    static_cast<QLabel *>(mTrack)->setScaledContents(true);
    mTrack->setGeometry(kTrackSide, trackTop, trackWidth, kTrackHeight);
    // Left-aligned and clipped: only the part up to the mark shows.
    mFilled = new QLabel(this);
    // Scaled to the full track width once, so that resizing the label uncovers the picture instead
    // of squeezing it.
    mFilled->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzcontloc_sep_h.png")).scaled(trackWidth, kTrackHeight));
    mFilled->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    mFilled->setGeometry(kTrackSide, trackTop, 0, kTrackHeight);
    mMark = new QLabel(this);
    mMark->setObjectName(QStringLiteral("intervalMark"));
    mMark->setProperty(QZ_LayoutIntent::kOverlayProperty, true); // the knob rides on the track
    mMark->setPixmap(QZ_ViewStyle::image(QStringLiteral("qzcontloc_mark.png")));
    mMark->setScaledContents(true);
    mMark->resize(kMarkSize, kMarkSize);

    const QStringList stops = QZ_ContLocInterval::stops();
    for (int i = 0; i < stops.size(); ++i) {
        auto *label = new QLabel(stops.at(i) + QZ_Localizable::text("分钟"), this);
        label->setFont(QZ_ViewStyle::systemFont(12));
        label->setStyleSheet(QStringLiteral("color: %1;").arg(QZ_AppColors::kActionBlue.name()));
        label->setAlignment(Qt::AlignCenter);
        // A stop position is the mark's left edge, so half a mark is added to put the label over
        // its middle.
        const double centre = kTrackSide + QZ_ContLocInterval::stopPosition(i, trackWidth) + kMarkSize / 2.0;
        label->setGeometry(int(centre) - 30, 0, 60, kLabelHeight);
    }
    // Needs the track, the filled part and the mark, so it comes after all three.
    setStop(0);
}

QRect QZ_ContLocIntervalSlider::trackRect() const
{
    return mTrack->geometry();
}

void QZ_ContLocIntervalSlider::setStop(int stop)
{
    mStop = std::clamp(stop, 0, QZ_ContLocInterval::kStopCount - 1);
    placeMark(QZ_ContLocInterval::stopPosition(mStop, mTrack->width()));
}

void QZ_ContLocIntervalSlider::placeMark(double x)
{
    const QRect track = mTrack->geometry();
    mMark->move(track.left() + int(x), kLabelHeight + 8);
    // The filled part ends under the middle of the mark: at x = 100 it is 107 wide.
    mFilled->resize(int(x + kMarkSize / 2.0), kTrackHeight);
}

bool QZ_ContLocIntervalSlider::insideTrack(const QPointF &point) const
{
    // The track's own coordinates, its height taken as the mark's so a finger need not be exact.
    const QRect track = mTrack->geometry();
    const double x = point.x() - track.left();
    const double y = point.y() - (kLabelHeight + 8);
    return x >= 0 && x <= track.width() - 10 && y >= 0 && y <= kMarkSize;
}

void QZ_ContLocIntervalSlider::mousePressEvent(QMouseEvent *event)
{
    // An ignored press would pass to the parent, and the moves and release with it. The press
    // itself moves nothing.
    event->accept();
}

void QZ_ContLocIntervalSlider::mouseMoveEvent(QMouseEvent *event)
{
    if (!insideTrack(event->position()))
        return;
    const double x = event->position().x() - mTrack->geometry().left();
    placeMark(x);
    // Only kept here; listeners hear of it at the release.
    mStop = QZ_ContLocInterval::nearestStop(x, mTrack->width());
}

void QZ_ContLocIntervalSlider::mouseReleaseEvent(QMouseEvent *event)
{
    if (insideTrack(event->position()))
        mStop = QZ_ContLocInterval::nearestStop(event->position().x() - mTrack->geometry().left(), mTrack->width());
    // A drag that ended outside the track leaves the mark between stops: it snaps as well.
    setStop(mStop);
    emit stopChosen(mStop);
}
