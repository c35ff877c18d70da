#include "QZ_RX27TimeBar.h"

#include "QZ_AppColors.h"
#include "QZ_RX27TimeRange.h"
#include "QZ_ViewStyle.h"

#include <QLabel>
#include <QPainter>

namespace {
constexpr int kLabelWidth = 50;
constexpr int kLabelHeight = 20;

QLabel *makeLabel(const char *name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignCenter);
    label->setFont(QZ_ViewStyle::systemFont(12));
    label->setStyleSheet(QStringLiteral("QLabel { background: %1; color: white; border-radius: 10px; }")
        .arg(QZ_AppColors::kHighlightBlue.name()));
    label->resize(kLabelWidth, kLabelHeight);
    return label;
}

int minutesOf(qreal m)
{
    const int hours = int(m / 60);
    return hours * 60 + int(m - 60 * hours);
}
} // namespace

QZ_RX27TimeBar::QZ_RX27TimeBar(QZ_RX27TimeRange *range, QWidget *parent)
    : QZ_RX27TouchTrack(parent), mRange(range), mStartLabel(makeLabel("mStartTimeLabel", this)),
      mEndLabel(makeLabel("mEndTimeLabel", this))
{
    setObjectName(QStringLiteral("mRangeTouchView"));
    connect(mRange, &QZ_RX27TimeRange::startChanged, this, &QZ_RX27TimeBar::showStart);
    connect(mRange, &QZ_RX27TimeRange::endChanged, this, &QZ_RX27TimeBar::showEnd);
    showStart();
    showEnd();
}

int QZ_RX27TimeBar::startCenterForMinutes(int minutes)
{
    return minutes * kLength / QZ_RX27TimeRange::kMinutesPerDay;
}

int QZ_RX27TimeBar::endCenterForMinutes(int minutes)
{
    return kLength - (QZ_RX27TimeRange::kMinutesPerDay - minutes) * kLength / QZ_RX27TimeRange::kMinutesPerDay;
}

// A knob being dragged stays under the finger; the range only names its time.
void QZ_RX27TimeBar::showStart()
{
    placeKnobs(Knob::Start);
    mStartLabel->setText(QZ_RX27TimeRange::displayText(mRange->start()));
    placeLabels();
    update();
}

void QZ_RX27TimeBar::showEnd()
{
    placeKnobs(Knob::End);
    mEndLabel->setText(QZ_RX27TimeRange::displayText(mRange->end()));
    placeLabels();
    update();
}

// A time picked on the panel, or loaded, may lie beyond the other knob's: the knob whose time
// changed then stops against the other one, so the bar never shows the period turned round. Its
// label still names the time, which saving refuses. A knob that stood aside goes back to its time
// once the other one moves again; a knob a drag left under the finger stays there.
void QZ_RX27TimeBar::placeKnobs(Knob changed)
{
    if (mDragged != Knob::None)
        return;
    if (mRange->start() && (changed == Knob::Start || mAside == Knob::Start))
        mStartCenter = startCenterForMinutes(*mRange->start());
    if (mRange->end() && (changed == Knob::End || mAside == Knob::End))
        mEndCenter = endCenterForMinutes(*mRange->end());
    mAside = Knob::None;
    if (mEndCenter - mStartCenter >= kKnobSize)
        return;
    if (changed == Knob::Start) {
        mStartCenter = qMax(0, mEndCenter - kKnobSize);
        mEndCenter = mStartCenter + kKnobSize;
    } else {
        mEndCenter = qMin(int(kLength), mStartCenter + kKnobSize);
        mStartCenter = mEndCenter - kKnobSize;
    }
    mAside = changed;
}

int QZ_RX27TimeBar::trackY() const
{
    return kLabelHeight + 8 + kKnobSize / 2;
}

// Each label stands over its knob; knobs closer than a label's width push their labels apart
// around their middle, so neither hides the other, and both stay on the bar.
void QZ_RX27TimeBar::placeLabels()
{
    int startLabel = origin() + mStartCenter;
    int endLabel = origin() + mEndCenter;
    if (endLabel - startLabel < kLabelWidth) {
        const int middle = qBound(kLabelWidth, (startLabel + endLabel) / 2, width() - kLabelWidth);
        startLabel = middle - kLabelWidth / 2;
        endLabel = startLabel + kLabelWidth;
    }
    mStartLabel->move(startLabel - kLabelWidth / 2, 0);
    mEndLabel->move(endLabel - kLabelWidth / 2, 0);
}

void QZ_RX27TimeBar::resizeEvent(QResizeEvent *)
{
    placeLabels();
}

void QZ_RX27TimeBar::trackBegan(qreal t, bool inside)
{
    mDragged = Knob::None;
    if (!inside)
        return;
    const qreal half = kKnobSize / 2.0;
    if (t > mStartCenter - half && t < mStartCenter + half)
        mDragged = Knob::Start;
    else if (t > mEndCenter - half && t < mEndCenter + half)
        mDragged = Knob::End;
}

void QZ_RX27TimeBar::trackMoved(qreal t, bool inside)
{
    if (!inside)
        return;
    const qreal half = kKnobSize / 2.0;
    const qreal day = QZ_RX27TimeRange::kMinutesPerDay;
    if (mDragged == Knob::Start && t < mEndCenter - half) {
        mStartCenter = int(t);
        const qreal m = t * day / kLength;
        mRange->setStart(m < kEndClampMinutes ? 0 : minutesOf(m));
        placeLabels();
        update();
    } else if (mDragged == Knob::End && t > mStartCenter + half) {
        mEndCenter = int(t);
        const qreal m = day - (kLength - t) * day / kLength;
        mRange->setEnd(m > day - kEndClampMinutes ? QZ_RX27TimeRange::kLastMinute : minutesOf(m));
        placeLabels();
        update();
    }
}

void QZ_RX27TimeBar::trackEnded(qreal, bool)
{
    mDragged = Knob::None;
}

void QZ_RX27TimeBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const int y = trackY();
    painter.setPen(QPen(QZ_AppColors::kTrack, 6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(origin(), y, origin() + kLength, y);
    painter.setPen(QPen(QZ_AppColors::kHighlightBlue, 6, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(origin() + mStartCenter, y, origin() + mEndCenter, y);
    painter.setPen(QPen(QZ_AppColors::kHighlightBlue, 1.5));
    painter.setBrush(Qt::white);
    const qreal r = kKnobSize / 2.0 - 1;
    painter.drawEllipse(QPointF(origin() + mStartCenter, y), r, r);
    painter.drawEllipse(QPointF(origin() + mEndCenter, y), r, r);
}
