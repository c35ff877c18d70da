/*
 * Runs each start either on a QTimer or as a chain of QZ_Timing shots, chosen by the mode at the
 * moment of start().
 */
#include "QZ_Timer.h"

#include "QZ_Timing.h"

#include <algorithm>

QZ_Timer::QZ_Timer(QObject *parent) : QObject(parent)
{
    connect(&mReal, &QTimer::timeout, this, &QZ_Timer::timeout);
}

void QZ_Timer::setSingleShot(bool singleShot)
{
    mSingleShot = singleShot;
    mReal.setSingleShot(singleShot);
}

void QZ_Timer::start(qint64 msecs)
{
    stop();
    mInterval = std::max<qint64>(msecs, 0);
    if (QZ_Timing::isManual()) {
        mVirtualActive = true;
        armVirtual();
    } else {
        mReal.start(QZ_Timing::scaled(mInterval));
    }
}

void QZ_Timer::stop()
{
    mReal.stop();
    mVirtualActive = false;
    ++mVirtualRun;
}

bool QZ_Timer::isActive() const
{
    return mReal.isActive() || mVirtualActive;
}

void QZ_Timer::armVirtual()
{
    QZ_Timing::singleShot(mInterval, this, [this, run = mVirtualRun] {
        if (run != mVirtualRun)
            return;
        // The state is settled before the signal, so a slot may call stop() or start(): the next
        // shot, if already armed, then finds another run number.
        if (mSingleShot)
            mVirtualActive = false;
        else
            armVirtual();
        emit timeout();
    });
}
