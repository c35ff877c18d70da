/*
 * Draws a track with evenly spaced stops and turns the place where a touch ends into the index of
 * a choice. A release goes through touchEndedAt(), which finds the stop and lets
 * setSelectedIndex() set the index and the thumb together, so that painting finds them in
 * agreement.
 */
#include "QZLL_SitIntervalSlider.h"

#include "QZ_AppColors.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kTrackY = 20;
constexpr int kThumbRadius = 10;
const QColor kEmpty(0xdd, 0xdd, 0xdd);
} // namespace

QZLL_SitIntervalSlider::QZLL_SitIntervalSlider(const QStringList &choices, QWidget *parent)
    : QWidget(parent), mChoices(choices)
{
    setMinimumSize(sizeHint());
}

int QZLL_SitIntervalSlider::step() const
{
    // Six choices give 286 / 5 = 57, which puts the last stop at 285. A single choice takes the
    // full width, which avoids a division by zero.
    return mChoices.size() > 1 ? kTrackWidth / int(mChoices.size() - 1) : kTrackWidth;
}

void QZLL_SitIntervalSlider::setSelectedIndex(int index)
{
    mSelectedIndex = qBound(0, index, int(mChoices.size()) - 1);
    mThumb = mSelectedIndex * step();
    update();
}

void QZLL_SitIntervalSlider::touchEndedAt(std::optional<int> fromTrackStart)
{
    if (fromTrackStart)
        mThumb = qBound(0, *fromTrackStart, kTrackWidth);
    // A touch at 90 gives index 1 with 33 left over; that is more than 28.5, so it goes on to
    // index 2 and the thumb lands at 114. At 85 only 28 are left over and index 1 stays.
    int index = mThumb / step();
    if (mThumb - index * step() > step() / 2.0)
        ++index;
    setSelectedIndex(index);
    // Sent after every touch, even if the index is the same as before.
    emit selectionChanged(mSelectedIndex);
}

void QZLL_SitIntervalSlider::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint at = event->position().toPoint();
    // The position is negative to the left of the track; touchEndedAt() brings it back to 0.
    touchEndedAt(rect().contains(at) ? std::optional<int>(at.x() - kTrackStart) : std::nullopt);
}

void QZLL_SitIntervalSlider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(kEmpty, 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(kTrackStart, kTrackY, kTrackStart + kTrackWidth, kTrackY);
    painter.setPen(QPen(QZ_AppColors::kActionBlue, 4, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(kTrackStart, kTrackY, kTrackStart + mThumb, kTrackY);
    painter.setPen(QZ_AppColors::kHintText);
    for (int i = 0; i < mChoices.size(); ++i) {
        const int x = kTrackStart + i * step();
        painter.drawText(QRect(x - 20, kTrackY + 14, 40, 20), Qt::AlignCenter, mChoices.at(i));
    }
    painter.setPen(QPen(QZ_AppColors::kActionBlue, 1));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPoint(kTrackStart + mThumb, kTrackY), kThumbRadius, kThumbRadius);
}
