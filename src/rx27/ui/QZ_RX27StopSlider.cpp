/*
 * Draws a track with labelled stops and lets a knob be dragged along it. mKnob is the distance
 * from the track's start and moves freely during a drag, while mSelectedIndex changes only in
 * setSelectedIndex, where a release snaps the knob to a stop.
 */
#include "QZ_RX27StopSlider.h"

#include "QZ_AppColors.h"
#include "QZ_ViewStyle.h"

#include <QPainter>
#include <algorithm>

namespace {
constexpr int kTrackY = 14;
constexpr int kKnobRadius = 11;
} // namespace

QZ_RX27StopSlider::QZ_RX27StopSlider(const QStringList &stops, QWidget *parent) : QZ_RX27TouchTrack(parent), mStops(stops) {}

int QZ_RX27StopSlider::stopDistance() const
{
    // One stop or none would mean dividing by zero or less, so the whole length is used instead.
    return mStops.size() > 1 ? kLength / int(mStops.size() - 1) : kLength;
}

bool QZ_RX27StopSlider::selectValue(int value)
{
    for (int i = 0; i < mStops.size(); ++i) {
        if (mStops.at(i).toInt() == value) {
            setSelectedIndex(i);
            return true;
        }
    }
    return false;
}

void QZ_RX27StopSlider::setSelectedIndex(int index)
{
    const int bounded = std::clamp(index, 0, std::max(0, int(mStops.size()) - 1));
    // The knob is placed before the check for an unchanged index: a short drag that falls back to
    // the same stop must still snap, though it emits no signal.
    mKnob = bounded * stopDistance();
    update();
    if (bounded == mSelectedIndex)
        return;
    mSelectedIndex = bounded;
    emit selectedIndexChanged(bounded);
}

void QZ_RX27StopSlider::follow(qreal t)
{
    mKnob = std::clamp<qreal>(t, 0, kLength);
    update();
}

void QZ_RX27StopSlider::trackMoved(qreal t, bool inside)
{
    // Outside the track's touch area the knob waits at its last position.
    if (inside)
        follow(t);
}

void QZ_RX27StopSlider::trackEnded(qreal t, bool inside)
{
    if (inside)
        follow(t);
    const int step = stopDistance();
    // Rounds to the nearest stop: with a step of 50, a knob at 130 gives index 2 with 30 left
    // over, more than 25, so 3. Exactly halfway, at 125, it stays at 2.
    int index = int(mKnob / step);
    if (mKnob - index * step > step / 2.0)
        ++index;
    setSelectedIndex(index);
}

void QZ_RX27StopSlider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QZ_AppColors::kTrack, 8, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(origin(), kTrackY, origin() + kLength, kTrackY);
    painter.setPen(QPen(QZ_AppColors::kHighlightBlue, 8, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(origin(), kTrackY), QPointF(origin() + mKnob, kTrackY));
    painter.setFont(QZ_ViewStyle::systemFont(12));
    for (int i = 0; i < mStops.size(); ++i) {
        const int x = origin() + i * stopDistance();
        painter.setPen(i == mSelectedIndex ? QZ_AppColors::kHighlightBlue : QColor(120, 120, 120));
        painter.drawText(QRect(x - 20, kTrackY + 16, 40, 20), Qt::AlignCenter, mStops.at(i));
    }
    painter.setPen(QPen(QZ_AppColors::kHighlightBlue, 1.5));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(origin() + mKnob, kTrackY), kKnobRadius, kKnobRadius);
}
