#include "QZ_Timing.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace {
std::atomic<double> gScale{1.0};
}

double QZ_Timing::scale()
{
    return gScale.load();
}

void QZ_Timing::setScale(double factor)
{
    gScale.store(factor > 0 ? factor : 1.0);
}

int QZ_Timing::scaled(qint64 nominalMsecs)
{
    if (nominalMsecs <= 0)
        return 0;
    const double real = std::round(double(nominalMsecs) * gScale.load());
    return int(std::clamp(real, 1.0, double(std::numeric_limits<int>::max())));
}

void QZ_Timing::singleShot(qint64 nominalMsecs, const QObject *context, std::function<void()> action)
{
    QTimer::singleShot(scaled(nominalMsecs), context, std::move(action));
}

void QZ_Timing::start(QTimer &timer, qint64 nominalMsecs)
{
    timer.start(scaled(nominalMsecs));
}
