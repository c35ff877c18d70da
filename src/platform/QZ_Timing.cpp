/*
 * Keeps delays on one of two time lines: real time multiplied by a scale and handed to QTimer, or
 * a virtual instant with a list of pending shots. Under manual mode singleShot() only queues, and
 * advance() takes the earliest due shot, moves the clock and the animations to its instant and
 * runs it, until none is left in the span. The virtual state is a single object without a lock;
 * only the scale is atomic.
 */
#include "QZ_Timing.h"

#include "QZ_Clock.h"

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QtGlobal>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <vector>

namespace {
std::atomic<double> gScale{1.0};

struct Shot {
    qint64 due;
    quint64 order; // shots due at the same time fire in the order they were scheduled
    bool bound;    // false: no context was given, nothing can cancel it
    QPointer<const QObject> context;
    std::function<void()> action;
};

// Under manual mode Qt's animations ask this driver for the time, so they follow virtual time.
class VirtualAnimationDriver : public QAnimationDriver {
public:
    // Holds a reference to the virtual instant, so elapsed() follows each move without being told
    // of it.
    explicit VirtualAnimationDriver(const qint64 &now) : QAnimationDriver(QCoreApplication::instance()), mNow(now) {}
    qint64 elapsed() const override { return mNow - mStartedAt; }

protected:
    void start() override
    {
        mStartedAt = mNow;
        QAnimationDriver::start();
    }

private:
    const qint64 &mNow;
    qint64 mStartedAt = 0;
};

struct VirtualTime {
    bool manual = false;
    qint64 now = 0;
    quint64 nextOrder = 0;
    std::vector<Shot> shots;
    QPointer<VirtualAnimationDriver> animations;
};

VirtualTime &virtualTime()
{
    static VirtualTime time;
    return time;
}

void moveTo(qint64 instant)
{
    VirtualTime &time = virtualTime();
    // Qt starts an animation through two queued calls, one posting the other: an animation started
    // before this step runs from the time it was started once both have been delivered.
    for (int hop = 0; hop < 2; ++hop)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    if (instant > time.now) {
        // The clock gets the difference, not the instant, because virtual time counts from its own
        // 0: a step from 1000 to 1250 advances it by 250.
        QZ_Clock::advance(instant - time.now);
        time.now = instant;
    }
    if (time.animations && time.animations->isRunning())
        time.animations->advance();
}
} // namespace

double QZ_Timing::scale()
{
    return gScale.load();
}

void QZ_Timing::setScale(double factor)
{
    // Zero, a negative factor and NaN all fail the comparison and give 1.0.
    gScale.store(factor > 0 ? factor : 1.0);
}

int QZ_Timing::scaled(qint64 nominalMsecs)
{
    if (nominalMsecs <= 0)
        return 0;
    // At a scale of 0.001, 5000 ms becomes 5, while 20 ms rounds to 0 and is raised to 1. The
    // upper clamp keeps the cast to int in range.
    const double real = std::round(double(nominalMsecs) * gScale.load());
    return int(std::clamp(real, 1.0, double(std::numeric_limits<int>::max())));
}

void QZ_Timing::singleShot(qint64 msecs, const QObject *context, std::function<void()> action)
{
    msecs = std::max<qint64>(msecs, 0);
    VirtualTime &time = virtualTime();
    if (time.manual) {
        time.shots.push_back({time.now + msecs, time.nextOrder++, context != nullptr, context, std::move(action)});
        return;
    }
    QTimer::singleShot(scaled(msecs), context, std::move(action));
}

void QZ_Timing::setManual(bool manual)
{
    VirtualTime &time = virtualTime();
    time.manual = manual;
    // The virtual instant is kept, so a later manual phase goes on from where this one stopped.
    time.shots.clear();
    if (manual && !time.animations && QCoreApplication::instance()) {
        time.animations = new VirtualAnimationDriver(time.now);
        time.animations->install();
    } else if (!manual && time.animations) {
        time.animations->uninstall();
        delete time.animations;
    }
}

bool QZ_Timing::isManual()
{
    return virtualTime().manual;
}

void QZ_Timing::advance(qint64 msecs)
{
    VirtualTime &time = virtualTime();
    if (!time.manual) {
        qWarning("QZ_Timing::advance needs manual mode");
        return;
    }
    const qint64 end = time.now + std::max<qint64>(msecs, 0);
    for (;;) {
        // The search starts anew each round because an action may add shots. With 30 and 100
        // pending at instant 0, advance(100) runs 30; if that one schedules another 30 ms later,
        // 60 runs before 100.
        const auto next = std::min_element(time.shots.begin(), time.shots.end(), [](const Shot &a, const Shot &b) {
            return a.due != b.due ? a.due < b.due : a.order < b.order;
        });
        if (next == time.shots.end() || next->due > end)
            break;
        // Taken out of the list before it runs, since an action that schedules a shot may make the
        // vector reallocate.
        Shot shot = std::move(*next);
        time.shots.erase(next);
        moveTo(shot.due);
        // The context is looked at after moveTo(), whose queued calls may have destroyed it.
        if (!shot.bound || shot.context)
            shot.action();
    }
    moveTo(end);
}
