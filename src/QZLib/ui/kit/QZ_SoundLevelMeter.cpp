/*
 * Turns a sound level into a column of rounded boxes. The level and the silent flag are the whole
 * state: the setters store a change and ask for a repaint, and painting reads both. Since level()
 * gives 0 while silent, a level set meanwhile is kept and shows once silence ends.
 */
#include "QZ_SoundLevelMeter.h"

#include <QPainter>

QZ_SoundLevelMeter::QZ_SoundLevelMeter(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QZ_SoundLevelMeter::setLevel(float level)
{
    const float held = qBound(0.0f, level, 1.0f);
    if (held == mLevel)
        return;
    const int lit = litSegments();
    mLevel = held;
    // Most levels light the segments they lit before: nothing to paint.
    if (litSegments() != lit)
        update();
}

int QZ_SoundLevelMeter::litSegments() const
{
    // Rounded to the nearest segment: 0.3 gives 2.4 and lights 2, 0.32 gives 2.56 and lights 3.
    return qRound(level() * kSegments);
}

void QZ_SoundLevelMeter::setSilent(bool silent)
{
    if (silent == mSilent)
        return;
    mSilent = silent;
    update();
}

void QZ_SoundLevelMeter::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal gap = 2;
    // The gaps come off before the split: a height of 94 less 14 leaves 80, so 10 for each
    // segment.
    const qreal segment = (height() - gap * (kSegments - 1)) / kSegments;
    const int lit = litSegments();
    for (int i = 0; i < kSegments; ++i) {
        const QRectF box(0.5, height() - (i + 1) * segment - i * gap + 0.5, width() - 1, segment - 1);
        if (mSilent) {
            painter.setPen(QColor(255, 255, 255, 110));
            painter.setBrush(Qt::NoBrush);
        } else {
            painter.setPen(Qt::NoPen);
            // The loudest quarter warns in amber.
            const QColor on = i >= kSegments * 3 / 4 ? QColor(255, 196, 60) : QColor(96, 214, 120);
            painter.setBrush(i < lit ? on : QColor(255, 255, 255, 60));
        }
        painter.drawRoundedRect(box, 1, 1);
    }
}
