/*
 * Runs the position source while it has users and passes on valid fixes.
 */
#include "QZ_PhonePosition.h"

void QZ_PhonePosition::want()
{
    if (mUsers++ == 0)
        startUpdates();
}

void QZ_PhonePosition::release()
{
    if (mUsers > 0 && --mUsers == 0)
        stopUpdates();
}

void QZ_PhonePosition::report(const QGeoCoordinate &position)
{
    if (!position.isValid())
        return;
    // Stored before the signal, so slots calling lastPosition() see this fix.
    mLast = position;
    emit positionUpdated(position);
}
