/*
 * Turns the linear 0 to 1 progress of a variant animation into a pop scale, kept for the target to
 * read when it repaints.
 */
#include "QZ_PopInAnimation.h"

#include <QEasingCurve>
#include <array>

QZ_PopInAnimation::QZ_PopInAnimation(double startScale, QObject *parent)
    : QVariantAnimation(parent), mStart(startScale), mScale(startScale)
{
    setStartValue(0.0);
    setEndValue(1.0);
    setDuration(kDefaultMsecs);
}

// With a start of 0.5, progress 0.25 is halfway from 0.15 to 0.35: t is 0.5, easing leaves it 0.5,
// and the scale is 0.5 + 0.8 × 0.5 = 0.9.
double QZ_PopInAnimation::scaleAt(double startScale, double progress)
{
    const std::array<double, 4> times{0.15, 0.35, 0.75, 1.0};
    const std::array<double, 4> values{startScale, 1.3, 0.7, 1.0};
    if (progress <= times[0])
        return values[0];
    static const QEasingCurve easeInOut(QEasingCurve::InOutQuad);
    for (size_t i = 1; i < times.size(); ++i) {
        if (progress <= times[i]) {
            const double t = (progress - times[i - 1]) / (times[i] - times[i - 1]);
            return values[i - 1] + (values[i] - values[i - 1]) * easeInOut.valueForProgress(t);
        }
    }
    return values.back();
}

void QZ_PopInAnimation::updateCurrentValue(const QVariant &value)
{
    mScale = scaleAt(mStart, value.toDouble());
}
